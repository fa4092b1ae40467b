#include "app/KeepwireApp.h"

#include "gui/MessageBoxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

TKeepwire::TKeepwire(IcmpPlatform& platform)
{
    Dialogs::SetApplicationTitle(QStringLiteral("Keepwire"));
    Form1 = std::make_unique<TForm1>(platform);
    Guarded([this] { Form1->FormCreate(); });
    Form2 = std::make_unique<TForm2>(*Form1);
    Form3 = std::make_unique<TForm3>(*Form1);
    Form1->Attach(Form2.get(), Form3.get());
    Guarded([this] { Form3->FormCreate(); });
    QCoreApplication::instance()->installEventFilter(this);
}

bool TKeepwire::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
        return false;
    Form1->SessionEnd();
    return true;
}

bool TKeepwire::Start()
{
    if (Form1->Terminated)
        return false;
    // Placed before the first show, so a window first shown from the tray is
    // centred as well.
    Form1->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        Form1->move(screen->availableGeometry().center() - Form1->rect().center());
    if (Form1->SMinimized->isChecked()) {
        // With nowhere to hide, the window stays reachable as a minimized one.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            Form1->showMinimized();
        if (!Form1->AppMinimized)
            Guarded([this] { Form1->AppEventsMinimize(); });
        return true;
    }
    Form1->show();
    return true;
}
