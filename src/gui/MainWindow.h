// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: five pages of settings and status, built from and read
// back into Settings. Its controls hand every change to the ping cycle, and
// its buttons forward to it.
#pragma once

#include "core/ping/PingView.h"
#include "core/settings/Settings.h"
#include "core/update/VersionCheck.h"
#include "core/update/VersionView.h"
#include "gui/DesktopMinimizing.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class LowerCaseLineEdit;
class PingController;
class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class SettingsStore;
class StatusWindow;
class UpdateProgressDialog;
class VersionCheck;
class WholeNumberLineEdit;

class MainWindow : public QWidget, private VersionView {
    Q_OBJECT
public:
    enum class Page { Main, Options, About };

    MainWindow(PingController& controller, const SettingsStore& store);
    ~MainWindow() override;

    // Start-up: the settings read, and what the window makes of them.
    void showSettings(const Settings& settings);
    void resetStatusWindow();
    // The file was damaged: the program ends before it runs.
    void endBeforeStart();
    bool endedBeforeStart() const { return m_settingsDamaged; }
    // The settings as the controls hold them.
    Settings settings() const;
    // Link notices are kept apart from Settings: they have no place in its file.
    void showLinkNotices(bool on);
    bool linkNotices() const;

    // What the ping cycle shows.
    void showStatusLine(const QString& line, PingView::LineKind kind);
    void showCounters(int64_t sentCount, int64_t failuresInARow);
    void showHost(const QString& host);
    void showIntervalEntry(const QString& minutes);
    void showRandomMaxEntry(const QString& minutes);
    // As a click on the "A&ctive" box.
    void setActive(bool active);

    // The buttons and fields.
    void applySettings();
    void clearLog();
    void addHost();
    void deleteHost();
    void checkForLatestVersion();
    void browseStartupCue();
    void browseSuccessCue();
    void browseErrorCue();
    // The one picker the three share, made when first needed.
    QFileDialog& cueFileDialog();
    // Every tick of the 100 ms poll: Apply's state, a finished version check.
    void pollApply();

    // The tray.
    bool isInTray() const { return m_inTray; }
    void showPage(Page page);
    // Started minimized: into the tray, or minimized where there is none.
    void startMinimized();
    // A tray exists from now on: minimizing hides into it, and a window
    // minimized while there was none goes there now.
    void setTrayAvailable();
    bool trayAvailable() const { return m_trayAvailable; }
    // Whether the desktop says when the window is minimized and restored;
    // where it does not, a minimize it was asked for waits for the tray.
    void setDesktopMinimizing(DesktopMinimizing minimizing) { m_desktopMinimizing = minimizing; }
    // Hidden into the tray, the Main page selected.
    void goToTray();
    // Back from the tray, when the window went there.
    void restoreFromTray();
    // Shown, raised and activated, from the tray or from wherever it is.
    void bringToFront();
    // Saves, writes the closing line and ends the program.
    void closeWindow();
    // The session is ending (log-off, shut-down): the program ends at once,
    // without the close handling.
    void endSession();

    bool settingsChanged() const { return m_settingsChanged; }
    void setSettingsChanged(bool changed) { m_settingsChanged = changed; }
    // Tells the event loop to end with this exit code; tests record it.
    void setEndApplication(std::function<void(int exitCode)> end) { m_endApplication = std::move(end); }
    void endApplication(int exitCode) { m_endApplication(exitCode); }

    // The controls, for the program's tests.
    QTabWidget* pages() const { return m_pages; }
    QWidget* optionsPage() const { return m_optionsPage; }
    QWidget* aboutPage() const { return m_aboutPage; }
    QLineEdit* hostEdit() const { return m_hostEdit; }
    QCheckBox* hostCycleCheckBox() const { return m_hostCycleCheckBox; }
    WholeNumberLineEdit* intervalEdit() const { return m_intervalEdit; }
    QCheckBox* activeCheckBox() const { return m_activeCheckBox; }
    QCheckBox* randomIntervalCheckBox() const { return m_randomIntervalCheckBox; }
    QLabel* sentCountLabel() const { return m_sentCountLabel; }
    QLabel* failuresInARowLabel() const { return m_failuresInARowLabel; }
    StatusWindow* statusWindow() const { return m_statusWindow; }
    QCheckBox* logToFileCheckBox() const { return m_logToFileCheckBox; }
    QPushButton* clearLogButton() const { return m_clearLogButton; }
    QLineEdit* logFileEdit() const { return m_logFileEdit; }
    WholeNumberLineEdit* timeOutEdit() const { return m_timeOutEdit; }
    QCheckBox* tenFailuresCheckBox() const { return m_tenFailuresCheckBox; }
    QRadioButton* quitRadio() const { return m_quitRadio; }
    WholeNumberLineEdit* randomMaxEdit() const { return m_randomMaxEdit; }
    QCheckBox* startupCueCheckBox() const { return m_startupCueCheckBox; }
    QCheckBox* linkNoticesCheckBox() const { return m_linkNoticesCheckBox; }
    LowerCaseLineEdit* startupCuePathEdit() const { return m_startupCuePathEdit; }
    LowerCaseLineEdit* successCuePathEdit() const { return m_successCuePathEdit; }
    LowerCaseLineEdit* errorCuePathEdit() const { return m_errorCuePathEdit; }
    QLineEdit* latestVersionEdit() const { return m_latestVersionEdit; }
    QLineEdit* newHostEdit() const { return m_newHostEdit; }
    QListWidget* hostList() const { return m_hostList; }
    QPushButton* deleteHostButton() const { return m_deleteHostButton; }
    QLabel* versionLabel() const { return m_versionLabel; }
    QPushButton* applyButton() const { return m_applyButton; }
    QCheckBox* startAtLoginCheckBox() const { return m_startAtLoginCheckBox; }
    QPushButton* exitButton() const { return m_exitButton; }
    const QTimer& applyPollTimer() const { return m_applyPollTimer; }
    VersionCheck& versionCheck() const { return *m_versionCheck; }
    // Tests check with a fetcher of their own, linked in, that shows here.
    void setVersionCheck(std::unique_ptr<VersionCheck> check) { m_versionCheck = std::move(check); }
    VersionView& versionView() { return *this; }

signals:
    // Minimized into the tray, and back.
    void wentToTray();
    void leftTray();
    // Pinging switched on or off, whoever did it.
    void activeChanged(bool active);
    // The link notices box, at every change.
    void linkNoticesChanged(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // VersionView
    void showCheckStarted(const QString& status) override;
    void showCheckStatus(const QString& status) override;
    void showLatestVersion(const QString& text) override;
    void closeCheck() override;
    void showCheckFailed(const QString& error) override;

    void buildMainPage();
    void buildSettingsPage();
    void buildOptionsPage();
    void buildHostsPage();
    void buildAboutPage();
    void connectControls();
    void handSettingsOver();
    void markChanged() { m_settingsChanged = true; }
    void tellNoTray();
    void saveAndWriteClosingLine();
    void browseCue(LowerCaseLineEdit* pathEdit);

    PingController& m_controller;
    const SettingsStore& m_store;

    QTabWidget* m_pages;
    QWidget* m_mainPage;
    QWidget* m_settingsPage;
    QWidget* m_optionsPage;
    QWidget* m_hostsPage;
    QWidget* m_aboutPage;

    QLineEdit* m_hostEdit;
    QCheckBox* m_hostCycleCheckBox;
    WholeNumberLineEdit* m_intervalEdit;
    QCheckBox* m_activeCheckBox;
    QCheckBox* m_randomIntervalCheckBox;
    QLabel* m_sentCountLabel;
    QLabel* m_failuresInARowLabel;
    StatusWindow* m_statusWindow;
    QCheckBox* m_logToFileCheckBox;
    QPushButton* m_clearLogButton;

    QLineEdit* m_logFileEdit;
    WholeNumberLineEdit* m_timeOutEdit;
    QCheckBox* m_tenFailuresCheckBox;
    QRadioButton* m_disableRadio;
    QRadioButton* m_quitRadio;
    QCheckBox* m_restoreOnFailureCheckBox;
    QCheckBox* m_randomHostsCheckBox;
    WholeNumberLineEdit* m_randomMaxEdit;
    QCheckBox* m_startMinimizedCheckBox;
    QCheckBox* m_startAtLoginCheckBox;

    QCheckBox* m_startupCueCheckBox;
    QCheckBox* m_successCueCheckBox;
    QCheckBox* m_errorCueCheckBox;
    LowerCaseLineEdit* m_startupCuePathEdit;
    LowerCaseLineEdit* m_successCuePathEdit;
    LowerCaseLineEdit* m_errorCuePathEdit;
    QToolButton* m_browseStartupCueButton;
    QToolButton* m_browseSuccessCueButton;
    QToolButton* m_browseErrorCueButton;
    QCheckBox* m_linkNoticesCheckBox;
    QPushButton* m_checkButton;
    QLineEdit* m_latestVersionEdit;

    QLineEdit* m_newHostEdit;
    QPushButton* m_addHostButton;
    QListWidget* m_hostList;
    QPushButton* m_deleteHostButton;

    QLabel* m_programIconLabel;
    QLabel* m_productNameLabel;
    QLabel* m_versionLabel;

    QPushButton* m_applyButton;
    QPushButton* m_exitButton;

    QTimer m_applyPollTimer;
    QFileDialog* m_cueFileDialog = nullptr;
    QString m_lastPickedCue;
    std::unique_ptr<UpdateProgressDialog> m_updateDialog;
    std::unique_ptr<VersionCheck> m_versionCheck;

    bool m_inTray = false;
    bool m_closing = false;
    bool m_settingsDamaged = false;
    bool m_settingsChanged = false;
    bool m_noTrayReported = false;
    bool m_trayAvailable = false;
    bool m_minimizedWithoutTray = false;
    DesktopMinimizing m_desktopMinimizing = DesktopMinimizing::Reported;
    std::function<void(int exitCode)> m_endApplication;
};
