// The settings file and the settings window's handlers.
#include "gui/MainWindow.h"

#include "core/settings/BuiltinHosts.h"
#include "core/settings/SettingsFile.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/WholeNumberLineEdit.h"
#include "gui/VersionCheck.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

// ---- Settings file ----------------------------------------------------------

TSettings TForm1::Settings() const
{
    TSettings s;
    s.RandomP = RandomP->isChecked();
    s.Enabled = Enable->isChecked();
    s.Host = edt_hostname->text();
    s.HostCycle = HostCycle->isChecked();
    s.PingInterval = Pingtime->Value();
    s.LogToFile = LogToFile->isChecked();
    s.LogFile = LogFile->text();
    // Apply by its access key leaves no field, so a value still being typed
    // is saved as the field would show it.
    s.TimeOut = TimeOut->ShownValue();
    s.ErrorChoice = Error_choice->isChecked();
    s.DisableError = Disable_error->isChecked();
    s.RestoreOnError = Restore_on_error->isChecked();
    s.RandomHosts = random_hosts->isChecked();
    s.RandomMax = MaxInterval->Value();
    s.StartMinimized = SMinimized->isChecked();
    s.StartupWav = {Startup_lbl->isChecked(), Startup_Wav->text()};
    s.SuccessWav = {Success_lbl->isChecked(), Success_Wav->text()};
    s.ErrorWav = {Error_lbl->isChecked(), Error_Wav->text()};
    for (int i = 0; i < HostList->count(); ++i)
        s.Hosts << HostList->item(i)->text();
    return s;
}

void TForm1::ApplySettings(const TSettings& s)
{
    RandomP->setChecked(s.RandomP);
    Enable->setChecked(s.Enabled);
    edt_hostname->setText(s.Host);
    HostCycle->setChecked(s.HostCycle);
    Pingtime->setText(QString::number(s.PingInterval));
    LogToFile->setChecked(s.LogToFile);
    LogFile->setText(s.LogFile);
    TimeOut->setText(QString::number(s.TimeOut));
    Error_choice->setChecked(s.ErrorChoice);
    (s.DisableError ? Disable_error : Quit_error)->setChecked(true);
    Restore_on_error->setChecked(s.RestoreOnError);
    random_hosts->setChecked(s.RandomHosts);
    MaxInterval->setText(QString::number(s.RandomMax));
    SMinimized->setChecked(s.StartMinimized);
    Startup_lbl->setChecked(s.StartupWav.On);
    Startup_Wav->setText(s.StartupWav.Path);
    Success_lbl->setChecked(s.SuccessWav.On);
    Success_Wav->setText(s.SuccessWav.Path);
    Error_lbl->setChecked(s.ErrorWav.On);
    Error_Wav->setText(s.ErrorWav.Path);
    HostList->clear();
    HostList->addItems(s.Hosts);
}

void TForm1::SaveSettings() { SettingsFile::WriteAtomically(SettingsPath(), SettingsFile::SaveBytes(Settings())); }

void TForm1::WriteDefaultSettings()
{
    SettingsFile::WriteAtomically(SettingsPath(), SettingsFile::DefaultBytes(WindowsDir));
    edt_hostname->setText(BuiltinHosts::DefaultHost);
    Pingtime->setText(QStringLiteral("10"));
    Enable->setChecked(true);
}

void TForm1::LoadSettings(const QByteArray& bytes)
{
    TSettings s = Settings();
    s.Hosts.clear();
    SettingsError = SettingsFile::Load(bytes, s);
    // The switches' handlers enable the path fields as the values arrive.
    ApplySettings(s);
    if (!SettingsError)
        ResetStatusWindow();
}

// ---- Settings window --------------------------------------------------------

void TForm1::Apply_btnClick()
{
    SaveSettings();
    SettingsChanged = false;
    if (TimeOut->Value() <= 0)
        TimeOut->setText(QStringLiteral("1"));
    ping.TimeOut = static_cast<int32_t>(TimeOut->ShownValue() * 1000);
    TimerTimer();
    Timer.stop();
    Timer.start();
}

void TForm1::HostCycleClick() { edt_hostname->setEnabled(!HostCycle->isChecked()); }

void TForm1::Add_btnClick()
{
    if (!NewHostList->text().isEmpty())
        HostList->addItem(NewHostList->text());
    NewHostList->clear();
    NewHostList->setFocus();
}

void TForm1::Delete_btnClick()
{
    if (HostList->count() == 0)
        return;
    const int current = HostList->currentRow();
    delete HostList->takeItem(current < 0 ? 0 : current);
}

void TForm1::Timer1Timer()
{
    Apply_btn->setEnabled(SettingsChanged);
    if (UpdateCheck)
        UpdateCheck->CompleteIfFetched();
    setEnabled(true);
}
