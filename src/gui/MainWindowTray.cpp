// Minimize to the tray and back, the flash, the sound cues and the
// latest-version check.
#include "gui/MainWindow.h"

#include "audio/CuePlayer.h"
#include "gui/MessageBoxes.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/VersionCheck.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>

#include <cstdio>

// ---- Tray -------------------------------------------------------------------

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized() && !AppMinimized)
        Dispatch([this] { AppEventsMinimize(); });
    else if (!isMinimized() && AppMinimized && isVisible()) {
        // Un-minimized by the desktop (no tray host to hide into).
        AppMinimized = false;
        Dispatch([this] { AppEventsRestore(); });
    }
}

void TForm1::AppEventsMinimize()
{
    AppMinimized = true;
    PageControl2->setCurrentWidget(TabSheet3);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        hide();  // no task-bar entry while in the tray
    } else if (!NoTrayReported) {
        NoTrayReported = true;
        std::fprintf(stderr, "keepwire: no system tray is running; the window stays minimized instead\n");
    }
    if (!Form3)
        return;
    Form3->RxTrayIcon1->show();
    if (Enable->isChecked()) {
        Form3->RxTrayIcon1->setToolTip(QStringLiteral("Keepwire - Active"));
        Form3->RxTrayIcon1->setIcon(Form3->Icon);
        Form3->Active1->setChecked(true);
    } else {
        Form3->RxTrayIcon1->setToolTip(QStringLiteral("Keepwire - Inactive"));
        Form3->RxTrayIcon1->setIcon(Form3->RedIcon);
        Form3->Active1->setChecked(false);
    }
}

void TForm1::AppEventsRestore()
{
    if (Form3)
        Form3->RxTrayIcon1->hide();
}

void TForm1::RestoreApplication()
{
    if (!AppMinimized)
        return;
    AppMinimized = false;
    showNormal();
    raise();
    activateWindow();
    AppEventsRestore();
}

void TForm1::SetTrayPicture(QIcon TForm3::*picture)
{
    if (Form3)
        Form3->RxTrayIcon1->setIcon(Form3->*picture);
}

void TForm1::Timer2Timer()
{
    SetTrayPicture(&TForm3::Icon);
    Timer2.stop();
}

bool TForm1::PingingActive() const { return Enable->isChecked(); }
void TForm1::SetPingingActive(bool active) { Enable->setChecked(active); }

void TForm1::ShowPage(Page page)
{
    PageControl2->setCurrentWidget(page == Page::Main ? TabSheet3 : page == Page::Options ? TabSheet5 : TabSheet6);
}

TTrayOwner::Cue TForm1::Cues(int index) const
{
    const QCheckBox* switches[] = {Startup_lbl, Success_lbl, Error_lbl};
    const TLowerCaseEdit* paths[] = {Startup_Wav, Success_Wav, Error_Wav};
    return {switches[index]->isChecked(), paths[index]->text()};
}

void TForm1::PlayCue(const QString& path) { MediaPlayer1->PlayCue(path); }
void TForm1::ShowErrorDialog(const QString& text) { Dialogs::ShowErrorDialog(text); }
void TForm1::Dispatch(const std::function<void()>& handler) { Guarded(handler); }

// ---- Sound cues -------------------------------------------------------------

void TForm1::Startup_lblClick()
{
    Startup_Wav->setEnabled(Startup_lbl->isChecked());
    SettingsChanged = true;
}

void TForm1::Success_lblClick()
{
    Success_Wav->setEnabled(Success_lbl->isChecked());
    SettingsChanged = true;
}

void TForm1::Error_lblClick()
{
    Error_Wav->setEnabled(Error_lbl->isChecked());
    SettingsChanged = true;
}

void TForm1::PickWave(TLowerCaseEdit* field)
{
    // A browse that was cancelled leaves the dialog elsewhere; it opens on
    // the file picked last all the same.
    if (!LastPicked.isEmpty()) {
        OpenDialog1->setDirectory(QFileInfo(LastPicked).path());
        OpenDialog1->selectFile(LastPicked);
    }
    if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty()) {
        LastPicked = OpenDialog1->selectedFiles().constFirst();
        field->setText(LastPicked);
    }
    SettingsChanged = true;
}

void TForm1::SpeedButton1Click() { PickWave(Startup_Wav); }
void TForm1::SpeedButton2Click() { PickWave(Success_Wav); }
void TForm1::SpeedButton3Click() { PickWave(Error_Wav); }

// ---- Latest version ---------------------------------------------------------

void TForm1::Check_btnClick()
{
    if (UpdateCheck)
        UpdateCheck->Check_btnClick();
}
