// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: six pages of settings and status over one FormState,
// which holds what the window shows whether its pages are made yet or not.
// Its controls hand every change to the ping cycle, and its buttons forward
// to it.
#pragma once

#include "core/ping/PingView.h"
#include "core/settings/Settings.h"
#include "core/update/VersionCheck.h"
#include "core/update/VersionView.h"
#include "gui/FormBinder.h"
#include "gui/FormState.h"
#include "gui/PresenceWindow.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <utility>

class LowerCaseLineEdit;
class PingController;
class QCheckBox;
class QFileDialog;
class QFocusFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class SettingsStore;
class StatusWindow;
class UpdateProgressDialog;
class VersionCheck;
class WholeNumberLineEdit;

class MainWindow : public QWidget, public PingView, private VersionView, private PresenceWindow {
    Q_OBJECT
public:
    enum class Page { Main, Options, About };
    // The pages made when first selected or first needed.
    enum class LatePage { Options, Hosts, About, Notices };

    MainWindow(PingController& controller, const SettingsStore& store);
    ~MainWindow() override;

    // Start-up: the settings read, and what the window makes of them.
    void showSettings(const Settings& settings);
    void resetStatusWindow();
    // The file was damaged: the program ends before it runs.
    void endBeforeStart();
    bool endedBeforeStart() const { return m_settingsDamaged; }
    // The settings as the controls hold them.
    Settings settings() const { return m_form.settings(); }
    // The window's values kept in keepwire.conf, as read at start; the
    // Notices page's are handed over as at Apply.
    void showConf(const ConfFile::Values& conf);

    // PingView: what the ping cycle shows.
    void showStatusLine(const QString& line, PingView::LineKind kind) override;
    void showCounters(int64_t sentCount, int64_t failuresInARow) override;
    void showHost(const QString& host) override;
    void showIntervalEntry(const QString& minutes) override;
    void showRandomMaxEntry(const QString& minutes) override;
    void showActive(bool active) override { setActive(active); }
    void quit() override { closeWindow(); }
    // As a click on the "A&ctive" box.
    void setActive(bool active);
    // A pause of the cycle's, beside the box; 0: none.
    void showPausedUntil(int64_t until)
    {
        m_form.pausedUntil = until;
        formWritten();
    }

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

    // The tray: where the window is, TrayPresence decides; it moves the
    // window through this.
    PresenceWindow& presenceWindow() { return *this; }
    void showPage(Page page);
    // Saves, writes the closing line and ends the program.
    void closeWindow();
    // The session is ending (log-off, shut-down): the program ends at once,
    // without the close handling.
    void endSession();

    // Apply lights at its next poll while the settings count as changed.
    void setSettingsChanged(bool changed);
    // Tells the event loop to end with this exit code; tests record it.
    void setEndApplication(std::function<void(int exitCode)> end) { m_endApplication = std::move(end); }
    void endApplication(int exitCode) { m_endApplication(exitCode); }
    // With its option on, the close box asks this to hide the window into
    // the tray: false where there is none, and the program ends.
    void setCloseIntoTray(std::function<bool()> closeIntoTray) { m_closeIntoTray = std::move(closeIntoTray); }

    // Set once, before the event loop runs: the program's loads its module at
    // the first check; tests check with a fetcher of their own, linked in.
    void setVersionCheck(std::unique_ptr<VersionCheck> check) { m_versionCheck = std::move(check); }
    VersionView& versionView() { return *this; }
    UpdateProgressDialog& updateDialog();

    void setVisible(bool visible) override;

signals:
    // Minimized or restored, by the desktop or the program.
    void windowStateChanged();
    // Closed: the icon that stood for the window in the tray goes too.
    void leftTray();
    // Pinging switched on or off, whoever did it.
    void activeChanged(bool active);
    // The link notices box, at every change.
    void linkNoticesChanged(bool on);
    // The Notices page as read at start and as Apply saved it.
    void noticesSettingApplied(const NoticesSetting& setting);
    // Apply saved the history's switch and retention.
    void historySettingApplied(const HistorySetting& setting);
    // The History button: the program opens the History window.
    void historyRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // VersionView
    void showCheckStarted(const QString& status) override;
    void showCheckStatus(const QString& status) override;
    void showLatestVersion(const QString& text) override;
    void closeCheck() override;
    void showCheckFailed(const QString& error) override;

    // PresenceWindow
    bool isWindowMinimized() const override { return isMinimized(); }
    bool isWindowVisible() const override { return isVisible(); }
    void hideIntoTray() override;
    void showMinimizedWithoutTray() override;
    void showFromTray(Focus focus) override;
    void bringToFront() override;

    void ensureBuilt() const;
    void ensurePage(LatePage page) const;
    template <typename Control>
    Control* onPage(LatePage page, Control* MainWindow::*control) const
    {
        ensurePage(page);
        return this->*control;
    }
    // The browse buttons' fields, their page made first.
    LowerCaseLineEdit* startupCuePathEdit() const
    {
        return onPage(LatePage::Options, &MainWindow::m_startupCuePathEdit);
    }
    LowerCaseLineEdit* successCuePathEdit() const
    {
        return onPage(LatePage::Options, &MainWindow::m_successCuePathEdit);
    }
    LowerCaseLineEdit* errorCuePathEdit() const { return onPage(LatePage::Options, &MainWindow::m_errorCuePathEdit); }
    void build();
    // The least size is the designed one where the screen has room for it,
    // and the window with its frame lies within the screen's free area.
    void fitToScreen();
    // What the window keeps in keepwire.conf, beside what else it holds.
    void saveConf() const;
    void buildPage(LatePage page);
    void buildPageShown(int index);
    QWidget* pageWidget(LatePage page) const;
    // Each cue's box and the path it enables.
    std::array<std::pair<QCheckBox*, LowerCaseLineEdit*>, 3> cueControls() const;
    void buildMainPage();
    void buildSettingsPage();
    void addLatePages();
    void buildOptionsPage();
    void buildHostsPage();
    void buildAboutPage();
    void buildNoticesPage();
    // The rows that tie each page's controls to the form.
    void bindMainPage();
    void bindSettingsPage();
    void bindOptionsPage();
    void bindHostsPage();
    void bindNoticesPage();
    void connectControls();
    // A frame around the control with the focus where the style draws none.
    void markFocus(QWidget* focused);
    void connectOptionsPage();
    void connectHostsPage();
    // Each handler runs as the toolkit dispatches it: what it lets through
    // is shown by the standard report.
    template <typename Sender, typename Signal>
    void on(Sender* sender, Signal signal, void (MainWindow::*handler)());
    // The ping cycle reads the settings as they stand, Apply or not.
    void handSettingsOver();
    // Pinging switched on or off in the form: the cycle and the tray follow.
    void activeSet(bool active);
    void markChanged() { m_form.changed = true; }
    // After the program itself wrote the form: the controls show it.
    void formWritten() { m_binder.refresh(); }
    void saveAndWriteClosingLine();
    void browseCue(LowerCaseLineEdit* pathEdit);

    PingController& m_controller;
    const SettingsStore& m_store;

    QTabWidget* m_pages = nullptr;
    QWidget* m_mainPage = nullptr;
    QWidget* m_settingsPage = nullptr;
    QWidget* m_optionsPage = nullptr;
    QWidget* m_hostsPage = nullptr;
    QWidget* m_aboutPage = nullptr;
    QWidget* m_noticesPage = nullptr;

    QLineEdit* m_hostEdit = nullptr;
    QCheckBox* m_hostCycleCheckBox = nullptr;
    WholeNumberLineEdit* m_intervalEdit = nullptr;
    QCheckBox* m_activeCheckBox = nullptr;
    QLabel* m_pauseLabel = nullptr;
    QCheckBox* m_randomIntervalCheckBox = nullptr;
    QLabel* m_sentCountLabel = nullptr;
    QLabel* m_failuresInARowLabel = nullptr;
    StatusWindow* m_statusWindow = nullptr;
    QCheckBox* m_logToFileCheckBox = nullptr;
    QPushButton* m_clearLogButton = nullptr;

    QLineEdit* m_logFileEdit = nullptr;
    WholeNumberLineEdit* m_timeOutEdit = nullptr;
    QCheckBox* m_tenFailuresCheckBox = nullptr;
    QRadioButton* m_disableRadio = nullptr;
    QRadioButton* m_quitRadio = nullptr;
    QCheckBox* m_restoreOnFailureCheckBox = nullptr;
    QCheckBox* m_randomHostsCheckBox = nullptr;
    WholeNumberLineEdit* m_randomMaxEdit = nullptr;
    QCheckBox* m_startMinimizedCheckBox = nullptr;
    QCheckBox* m_startAtLoginCheckBox = nullptr;
    QCheckBox* m_closeKeepsInTrayCheckBox = nullptr;

    QCheckBox* m_startupCueCheckBox = nullptr;
    QCheckBox* m_successCueCheckBox = nullptr;
    QCheckBox* m_errorCueCheckBox = nullptr;
    LowerCaseLineEdit* m_startupCuePathEdit = nullptr;
    LowerCaseLineEdit* m_successCuePathEdit = nullptr;
    LowerCaseLineEdit* m_errorCuePathEdit = nullptr;
    QToolButton* m_browseStartupCueButton = nullptr;
    QToolButton* m_browseSuccessCueButton = nullptr;
    QToolButton* m_browseErrorCueButton = nullptr;
    QPushButton* m_checkButton = nullptr;
    QLineEdit* m_latestVersionEdit = nullptr;
    QCheckBox* m_historyCheckBox = nullptr;
    QSpinBox* m_historyMonthsBox = nullptr;

    QLineEdit* m_newHostEdit = nullptr;
    QPushButton* m_addHostButton = nullptr;
    QListWidget* m_hostList = nullptr;
    QPushButton* m_deleteHostButton = nullptr;

    QCheckBox* m_linkNoticesCheckBox = nullptr;
    QSpinBox* m_downAfterBox = nullptr;
    QSpinBox* m_upAfterBox = nullptr;
    QLineEdit* m_downCommandEdit = nullptr;
    QLineEdit* m_upCommandEdit = nullptr;
    QLineEdit* m_prometheusFolderEdit = nullptr;

    QLabel* m_programIconLabel = nullptr;
    QLabel* m_productNameLabel = nullptr;
    QLabel* m_versionLabel = nullptr;

    QPushButton* m_applyButton = nullptr;
    QPushButton* m_exitButton = nullptr;

    QPointer<QFocusFrame> m_focusFrame;
    // A child, found by its name as the controls are.
    QTimer m_applyPollTimer{this};
    QFileDialog* m_cueFileDialog = nullptr;
    LowerCaseLineEdit* m_cuePathBeingPicked = nullptr;
    QString m_lastPickedCue;
    std::unique_ptr<UpdateProgressDialog> m_updateDialog;
    std::unique_ptr<VersionCheck> m_versionCheck;

    FormState m_form;
    FormBinder m_binder{m_form};
    // The size the layout asks for: the least one where the screen allows.
    QSize m_designedSize;
    // Shown, and not yet fitted with the frame the window manager gave it.
    bool m_fitPending = false;
    // The status window keeps every line from the start; it is placed on its
    // page when the window is built.
    std::unique_ptr<StatusWindow> m_keptStatusWindow;

    bool m_closing = false;
    bool m_settingsDamaged = false;
    std::function<void(int exitCode)> m_endApplication;
    std::function<bool()> m_closeIntoTray = [] { return false; };
};
