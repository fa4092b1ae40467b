// SPDX-License-Identifier: GPL-3.0-or-later
// The form's rows for each page, and the settings window's buttons.
#include "gui/MainWindow.h"

#include "core/desktop/AutostartEntry.h"
#include "core/ping/PingController.h"
#include "core/ping/StatusLine.h"
#include "core/ping/StatusReport.h"
#include "core/settings/SettingsStore.h"
#include "core/update/VersionCheck.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/WholeNumberLineEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

using Marks = FormBinder::Marks;

void showCount(QLabel* label, int64_t count, const QString& what)
{
    const QString text = QString::number(count);
    if (label->text() == text)
        return;
    label->setText(text);
    // A screen reader says what each number counts.
    label->setAccessibleName(what + text);
}

}

void MainWindow::bindMainPage()
{
    m_binder.bind(
        m_hostEdit, [](FormState& f) -> QString& { return f.values.host; }, Marks::TypedKeys);
    // A change of the cycling alone leaves Apply as it is.
    m_binder.bind(
        m_hostCycleCheckBox, [](FormState& f) -> bool& { return f.values.hostCycle; }, Marks::Never);
    m_binder.project([this](const FormState& f) { m_hostEdit->setDisabled(f.values.hostCycle); });
    m_binder.bind(
        m_intervalEdit, [](FormState& f) -> QString& { return f.intervalEntry; }, Marks::TypedKeys);
    m_binder.bind(
        m_activeCheckBox, [](FormState& f) -> bool& { return f.values.enabled; }, Marks::AnyChange,
        [this](bool active) { activeSet(active); });
    // Paused, the box shows pinging off and a click ends the pause.
    m_binder.project([this](const FormState& f) {
        const QSignalBlocker blocker(m_activeCheckBox);
        m_activeCheckBox->setChecked(f.values.enabled && f.pausedUntil == 0);
        m_pauseLabel->setText(f.pausedUntil == 0 ? QString()
                                                 : StatusReport::pausedUntilText(f.pausedUntil, StatusLine::now()));
    });
    m_binder.bind(
        m_randomIntervalCheckBox, [](FormState& f) -> bool& { return f.values.randomInterval; }, Marks::AnyChange);
    m_binder.project([this](const FormState& f) {
        showCount(m_sentCountLabel, f.sentCount, tr("Sent pings: "));
        showCount(m_failuresInARowLabel, f.failuresInARow, tr("Failed pings in a row: "));
    });
    m_binder.bind(
        m_logToFileCheckBox, [](FormState& f) -> bool& { return f.values.logToFile; }, Marks::AnyChange);
}

void MainWindow::bindSettingsPage()
{
    m_binder.bind(
        m_logFileEdit, [](FormState& f) -> QString& { return f.values.logFile; }, Marks::TypedKeys);
    m_binder.bind(
        m_timeOutEdit, [](FormState& f) -> QString& { return f.timeOutEntry; }, Marks::TypedKeys);
    m_binder.bind(
        m_tenFailuresCheckBox, [](FormState& f) -> bool& { return f.values.actOnTenFailures; }, Marks::AnyChange);
    auto action = [](FormState& f) -> TenFailuresAction& { return f.values.tenFailuresAction; };
    m_binder.bind(m_disableRadio, action, TenFailuresAction::Disable);
    m_binder.bind(m_quitRadio, action, TenFailuresAction::Quit);
    m_binder.bind(
        m_restoreOnFailureCheckBox, [](FormState& f) -> bool& { return f.values.restoreOnFailure; }, Marks::AnyChange);
    m_binder.bind(
        m_randomHostsCheckBox, [](FormState& f) -> bool& { return f.values.randomHosts; }, Marks::AnyChange);
    m_binder.bind(
        m_randomMaxEdit, [](FormState& f) -> QString& { return f.randomMaxEntry; }, Marks::AnyChange);
    m_binder.bind(
        m_startMinimizedCheckBox, [](FormState& f) -> bool& { return f.values.startMinimized; }, Marks::AnyChange);
}

void MainWindow::bindOptionsPage()
{
    m_binder.bind(
        m_startupCueCheckBox, [](FormState& f) -> bool& { return f.values.startupCue.on; }, Marks::AnyChange);
    m_binder.bind(
        m_startupCuePathEdit, [](FormState& f) -> QString& { return f.values.startupCue.path; }, Marks::TypedKeys);
    m_binder.bind(
        m_successCueCheckBox, [](FormState& f) -> bool& { return f.values.successCue.on; }, Marks::AnyChange);
    m_binder.bind(
        m_successCuePathEdit, [](FormState& f) -> QString& { return f.values.successCue.path; }, Marks::TypedKeys);
    m_binder.bind(
        m_errorCueCheckBox, [](FormState& f) -> bool& { return f.values.errorCue.on; }, Marks::AnyChange);
    m_binder.bind(
        m_errorCuePathEdit, [](FormState& f) -> QString& { return f.values.errorCue.path; }, Marks::TypedKeys);
    m_binder.project([this](const FormState& f) {
        m_startupCuePathEdit->setEnabled(f.values.startupCue.on);
        m_successCuePathEdit->setEnabled(f.values.successCue.on);
        m_errorCuePathEdit->setEnabled(f.values.errorCue.on);
    });
    m_binder.bind(
        m_startAtLoginCheckBox, [](FormState& f) -> bool& { return f.startAtLogin; }, Marks::AnyChange);
    m_binder.bind(
        m_historyCheckBox, [](FormState& f) -> bool& { return f.history.record; }, Marks::AnyChange);
    m_binder.bind(
        m_historyMonthsBox, [](FormState& f) -> int& { return f.history.retentionMonths; }, Marks::AnyChange);
    m_binder.bind(
        m_closeKeepsInTrayCheckBox, [](FormState& f) -> bool& { return f.closeKeepsInTray; }, Marks::AnyChange);
    m_binder.project([this](const FormState& f) {
        if (m_latestVersionEdit->text() != f.latestVersion)
            m_latestVersionEdit->setText(f.latestVersion);
    });
}

void MainWindow::bindHostsPage()
{
    m_binder.bind(m_hostList, [](FormState& f) -> QStringList& { return f.values.hosts; });
}

void MainWindow::bindNoticesPage()
{
    m_binder.bind(
        m_linkNoticesCheckBox, [](FormState& f) -> bool& { return f.notices.linkNotices; }, Marks::AnyChange,
        [this](bool on) { emit linkNoticesChanged(on); });
    m_binder.bind(
        m_downAfterBox, [](FormState& f) -> int& { return f.notices.downAfter; }, Marks::AnyChange);
    m_binder.bind(
        m_upAfterBox, [](FormState& f) -> int& { return f.notices.upAfter; }, Marks::AnyChange);
    m_binder.bind(
        m_downCommandEdit, [](FormState& f) -> QString& { return f.notices.downCommand; }, Marks::TypedKeys);
    m_binder.bind(
        m_upCommandEdit, [](FormState& f) -> QString& { return f.notices.upCommand; }, Marks::TypedKeys);
    m_binder.bind(
        m_prometheusFolderEdit, [](FormState& f) -> QString& { return f.notices.prometheusFolder; }, Marks::TypedKeys);
}

void MainWindow::showSettings(const Settings& s)
{
    m_form.setSettings(s);
    // Lives in the desktop's autostart entry, not in the settings file.
    m_form.startAtLogin = AutostartEntry::isEnabled();
    formWritten();
    activeSet(s.enabled);
    handSettingsOver();
}

void MainWindow::showConf(const ConfFile::Values& conf)
{
    m_form.readConf(conf);
    formWritten();
    emit linkNoticesChanged(m_form.notices.linkNotices);
    emit noticesSettingApplied(m_form.notices);
}

void MainWindow::saveConf() const
{
    // A file that could not be read is replaced: what it held is lost already.
    ConfFile::Values conf = ConfFile::load(m_store.dir()).values;
    m_form.writeConf(conf);
    ConfFile::save(m_store.dir(), conf);
}

void MainWindow::applySettings()
{
    m_store.save(settings());
    AutostartEntry::setEnabled(m_form.startAtLogin,
                               AutostartEntry::programToStart(QCoreApplication::applicationFilePath()));
    saveConf();
    emit historySettingApplied(m_form.history);
    emit noticesSettingApplied(m_form.notices);
    m_form.changed = false;
    if (WholeNumberLineEdit::valueOf(m_form.timeOutEntry) <= 0)
        m_form.timeOutEntry = QStringLiteral("1");
    formWritten();
    m_controller.setTimeOut(settings().timeOut);
    m_controller.pingNow();
    m_controller.restartInterval();
}

void MainWindow::addHost()
{
    ensurePage(LatePage::Hosts);
    if (!m_newHostEdit->text().isEmpty())
        m_hostList->addItem(m_newHostEdit->text());
    m_newHostEdit->clear();
    m_newHostEdit->setFocus();
}

void MainWindow::deleteHost()
{
    ensurePage(LatePage::Hosts);
    if (m_hostList->count() == 0)
        return;
    const int current = m_hostList->currentRow();
    delete m_hostList->takeItem(current < 0 ? 0 : current);
}

void MainWindow::pollApply()
{
    formWritten();
    m_versionCheck->completeIfFetched();
    setEnabled(true);
}
