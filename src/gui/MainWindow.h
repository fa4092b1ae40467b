// The main window: the settings live in its controls, and its handlers run
// the ping cycle, report each outcome and keep the settings file.
#pragma once

#include "core/icmp/IcmpPinger.h"
#include "core/ping/PingRules.h"
#include "gui/StatusWindow.h"
#include "gui/TrayIcon.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TCuePlayer;
class TForm2;
class TLowerCaseEdit;
class TNumericEdit;
class TVersionCheck;
struct TSettings;

class TForm1 : public QWidget, public TTrayOwner {
    Q_OBJECT
public:
    explicit TForm1(IcmpPlatform& platform);
    ~TForm1() override;

    // Start-up
    void FormCreate();
    // The other two windows, created after this one.
    void Attach(TForm2* form2, TForm3* form3);
    // Start-up found the settings damaged: the program ends before it runs.
    bool Terminated = false;
    // Tells the event loop to end with this exit code; tests record it.
    std::function<void(int exitCode)> EndApplication = [](int exitCode) { QCoreApplication::exit(exitCode); };

    // Shutdown
    void FormClose();
    void Exit_btnClick();
    // The session is ending (log-off, shut-down): the program ends at once,
    // without the close handling.
    void SessionEnd();

    // The ping cycle
    void TimerTimer() override;
    void DoPing();
    void PingAndReport();
    void PingSucceeded();
    void PingFailed();
    void EnableClick();

    // Status window and log
    void AppendLogFile();
    void ClearLog_btnClick();
    void ResetStatusWindow();

    // Settings file
    void SaveSettings();
    void WriteDefaultSettings();
    // Reads the settings file's bytes into the controls; sets SettingsError.
    void LoadSettings(const QByteArray& bytes);
    QString SettingsPath() const;

    // Settings window
    void Apply_btnClick();
    void HostCycleClick();
    void Add_btnClick();
    void Delete_btnClick();
    void Timer1Timer();

    // Tray and application events
    void AppEventsMinimize();
    void AppEventsRestore() override;
    void RestoreApplication() override;
    void Timer2Timer();
    bool AppMinimized = false;

    // Sound cues
    void Startup_lblClick();
    void Success_lblClick();
    void Error_lblClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // Latest version
    void Check_btnClick() override;

    // TTrayOwner
    bool PingingActive() const override;
    void SetPingingActive(bool active) override;
    void ShowPage(Page page) override;
    void CloseMainWindow() override;
    void EndProcess(int exitCode) override;
    Cue Cues(int index) const override;
    void PlayCue(const QString& path) override;
    void ShowErrorDialog(const QString& text) override;
    void Dispatch(const std::function<void()>& handler) override;

    // The settings as the controls hold them, and back.
    TSettings Settings() const;
    void ApplySettings(const TSettings& s);

    // Controls
    QTabWidget* PageControl2;
    QWidget* TabSheet3;  // Main
    QWidget* TabSheet4;  // Settings
    QWidget* TabSheet5;  // Options
    QWidget* TabSheet1;  // Hosts
    QWidget* TabSheet6;  // About
    QLineEdit* edt_hostname;
    QCheckBox* HostCycle;
    TNumericEdit* Pingtime;
    QCheckBox* Enable;
    QCheckBox* RandomP;
    QLabel* SentPings;
    QLabel* FailedPings;
    TStatusWindow* mem_out;
    QCheckBox* LogToFile;
    QPushButton* ClearLog_btn;
    QLineEdit* LogFile;
    TNumericEdit* TimeOut;
    QCheckBox* Error_choice;
    QRadioButton* Disable_error;
    QRadioButton* Quit_error;
    QCheckBox* Restore_on_error;
    QCheckBox* random_hosts;
    TNumericEdit* MaxInterval;
    QCheckBox* SMinimized;
    QCheckBox* Startup_lbl;
    QCheckBox* Success_lbl;
    QCheckBox* Error_lbl;
    TLowerCaseEdit* Startup_Wav;
    TLowerCaseEdit* Success_Wav;
    TLowerCaseEdit* Error_Wav;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QPushButton* Check_btn;
    QLineEdit* LatestVer;
    QLineEdit* NewHostList;
    QPushButton* Add_btn;
    QListWidget* HostList;
    QPushButton* Delete_btn;
    QLabel* ProgramIcon;
    QLabel* Version;
    QLabel* ProductName;
    QPushButton* Apply_btn;
    QPushButton* Exit_btn;

    // Timers: the ping cycle, the Apply poll, the tray flash.
    QTimer Timer;
    QTimer Timer1;
    QTimer Timer2;

    // Run state
    Ticmp ping;
    int HostIndex = 1;
    QString AppVersion;
    bool SettingsChanged = false;
    bool SettingsError = false;
    QString WindowsDir;

    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMainPage();
    void BuildSettingsPage();
    void BuildOptionsPage();
    void BuildHostsPage();
    void BuildAboutPage();
    void Connect();
    void PickWave(TLowerCaseEdit* field);
    static void KeptCopy(const QString& kept);
    void PlayCueIfPresent(const QCheckBox* cue, const TLowerCaseEdit* path);
    void Increment(QLabel* counter);
    void SetTrayPicture(QIcon TForm3::*picture);

    PingCycle::TRandom Random;
    std::unique_ptr<TCuePlayer> MediaPlayer1;
    QFileDialog* OpenDialog1;
    QString LastPicked;
    std::unique_ptr<TVersionCheck> UpdateCheck;
    bool Closing = false;
    bool NoTrayReported = false;
};
