#include "gui/TrayIcon.h"

#include "core/cues/CueRules.h"
#include "gui/TrayPictures.h"

#include <QAction>

TForm3::TForm3(TTrayOwner& owner, QObject* parent)
    : QObject(parent), Icon(TrayPictures::Normal()), GreenIcon(TrayPictures::Green()),
      RedIcon(TrayPictures::Red()), RxTrayIcon1(new QSystemTrayIcon(this)), PopupMenu1(&Menu), Owner(owner)
{
    setObjectName(QStringLiteral("Form3"));
    auto item = [this](const QString& caption, void (TForm3::*handler)()) {
        QAction* action = Menu.addAction(caption);
        connect(action, &QAction::triggered, this, [this, handler] { Owner.Dispatch([this, handler] { (this->*handler)(); }); });
        return action;
    };
    Active1 = item(QStringLiteral("&Active"), &TForm3::Active1Click);
    Active1->setCheckable(true);
    Menu.addSeparator();
    Ping1 = item(QStringLiteral("&Ping"), &TForm3::Ping1Click);
    Settings1 = item(QStringLiteral("&Restore"), &TForm3::Settings1Click);
    Checkforlatestversion1 = item(QStringLiteral("Check for latest version"), &TForm3::Checkforlatestversion1Click);
    About1 = item(QStringLiteral("A&bout"), &TForm3::About1Click);
    Menu.addSeparator();
    Exit1 = item(QStringLiteral("E&xit"), &TForm3::Exit1Click);

    RxTrayIcon1->setToolTip(QStringLiteral("Keepwire"));
    RxTrayIcon1->setIcon(Icon);
    RxTrayIcon1->setContextMenu(&Menu);
    connect(RxTrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A double click arrives as a click first; it adds nothing.
        if (reason == QSystemTrayIcon::Trigger)
            Owner.Dispatch([this] { RxTrayIcon1Click(); });
    });
}

void TForm3::FormCreate()
{
    CueCheck::AtStartup(
        [this](int i) {
            const TTrayOwner::Cue cue = Owner.Cues(i);
            return CueCheck::Cue{cue.On, cue.Path};
        },
        [this](const QString& text) { Owner.ShowErrorDialog(text); },
        [this](const QString& path) { Owner.PlayCue(path); });
}

void TForm3::RxTrayIcon1Click()
{
    Owner.AppEventsRestore();
    Owner.RestoreApplication();
}

void TForm3::Settings1Click() { Owner.RestoreApplication(); }

void TForm3::About1Click()
{
    Owner.ShowPage(TTrayOwner::Page::About);
    Owner.AppEventsRestore();
    Owner.RestoreApplication();
}

void TForm3::Checkforlatestversion1Click()
{
    Owner.ShowPage(TTrayOwner::Page::Options);
    Owner.AppEventsRestore();
    Owner.RestoreApplication();
    Owner.Check_btnClick();
}

void TForm3::Active1Click()
{
    if (Owner.PingingActive()) {
        RxTrayIcon1->setToolTip(QStringLiteral("Keepwire - Inactive"));
        Owner.SetPingingActive(false);
        Active1->setChecked(false);
        RxTrayIcon1->setIcon(RedIcon);
    } else {
        RxTrayIcon1->setToolTip(QStringLiteral("Keepwire - Active"));
        Owner.SetPingingActive(true);
        Active1->setChecked(true);
        RxTrayIcon1->setIcon(Icon);
    }
}

void TForm3::Ping1Click() { Owner.TimerTimer(); }

void TForm3::Exit1Click()
{
    Owner.CloseMainWindow();
    RxTrayIcon1->hide();
    Owner.EndProcess(1);
}
