// SPDX-License-Identifier: GPL-3.0-or-later
// The settings in the controls, and the settings window's buttons.
#include "gui/MainWindow.h"

#include "core/desktop/AutostartEntry.h"
#include "core/ping/LinkNoticeSetting.h"
#include "core/ping/PingController.h"
#include "core/settings/SettingsStore.h"
#include "core/update/VersionCheck.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/WholeNumberLineEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

Settings MainWindow::settings() const
{
    // What a page not built yet would hold.
    Settings s = m_settings;
    if (!m_built) {
        s.pingInterval = WholeNumberLineEdit::valueOf(m_intervalEntry);
        s.randomMax = WholeNumberLineEdit::valueOf(m_randomMaxEntry);
        return s;
    }
    s.randomInterval = m_randomIntervalCheckBox->isChecked();
    s.enabled = m_activeCheckBox->isChecked();
    s.host = m_hostEdit->text();
    s.hostCycle = m_hostCycleCheckBox->isChecked();
    s.pingInterval = m_intervalEdit->value();
    s.logToFile = m_logToFileCheckBox->isChecked();
    s.logFile = m_logFileEdit->text();
    // Apply by its access key leaves no field, so a value still being typed
    // is saved as the field would show it.
    s.timeOut = m_timeOutEdit->shownValue();
    s.actOnTenFailures = m_tenFailuresCheckBox->isChecked();
    s.tenFailuresAction = m_disableRadio->isChecked() ? TenFailuresAction::Disable : TenFailuresAction::Quit;
    s.restoreOnFailure = m_restoreOnFailureCheckBox->isChecked();
    s.randomHosts = m_randomHostsCheckBox->isChecked();
    s.randomMax = m_randomMaxEdit->value();
    s.startMinimized = m_startMinimizedCheckBox->isChecked();
    if (isPageBuilt(LatePage::Options)) {
        s.startupCue = {m_startupCueCheckBox->isChecked(), m_startupCuePathEdit->text()};
        s.successCue = {m_successCueCheckBox->isChecked(), m_successCuePathEdit->text()};
        s.errorCue = {m_errorCueCheckBox->isChecked(), m_errorCuePathEdit->text()};
    }
    if (isPageBuilt(LatePage::Hosts)) {
        s.hosts.clear();
        for (int i = 0; i < m_hostList->count(); ++i)
            s.hosts << m_hostList->item(i)->text();
    }
    return s;
}

void MainWindow::showSettings(const Settings& s)
{
    m_settings = s;
    // As the cue path fields take them.
    for (Cue* cue : {&m_settings.startupCue, &m_settings.successCue, &m_settings.errorCue})
        cue->path = cue->path.toLower();
    if (!m_built) {
        m_intervalEntry = QString::number(s.pingInterval);
        m_randomMaxEntry = QString::number(s.randomMax);
        // As the "A&ctive" box tells it when set.
        m_controller.setActive(s.enabled);
        emit activeChanged(s.enabled);
        handSettingsOver();
        return;
    }
    showInControls(s);
    if (isPageBuilt(LatePage::Options))
        m_startAtLoginCheckBox->setChecked(AutostartEntry::isEnabled());
    handSettingsOver();
}

void MainWindow::placeKeptValues()
{
    const bool changed = m_settingsChanged;
    showInControls(m_settings);
    m_intervalEdit->setText(m_intervalEntry);
    m_randomMaxEdit->setText(m_randomMaxEntry);
    showCounters(m_sentCount, m_failuresInARow);
    // What the box's change would have set, had it been connected.
    m_hostEdit->setDisabled(m_settings.hostCycle);
    m_settingsChanged = changed;
}

void MainWindow::placeOptionsValues()
{
    showInOptionsPage(m_settings);
    m_startAtLoginCheckBox->setChecked(AutostartEntry::isEnabled());
    m_linkNoticesCheckBox->setChecked(m_linkNotices);
    m_latestVersionEdit->setText(m_latestVersion);
    for (const auto& [checkBox, pathEdit] : cueControls())
        pathEdit->setEnabled(checkBox->isChecked());
}

void MainWindow::showInControls(const Settings& s)
{
    m_randomIntervalCheckBox->setChecked(s.randomInterval);
    m_activeCheckBox->setChecked(s.enabled);
    m_hostEdit->setText(s.host);
    m_hostCycleCheckBox->setChecked(s.hostCycle);
    m_intervalEdit->setText(QString::number(s.pingInterval));
    m_logToFileCheckBox->setChecked(s.logToFile);
    m_logFileEdit->setText(s.logFile);
    m_timeOutEdit->setText(QString::number(s.timeOut));
    m_tenFailuresCheckBox->setChecked(s.actOnTenFailures);
    (s.tenFailuresAction == TenFailuresAction::Disable ? m_disableRadio : m_quitRadio)->setChecked(true);
    m_restoreOnFailureCheckBox->setChecked(s.restoreOnFailure);
    m_randomHostsCheckBox->setChecked(s.randomHosts);
    m_randomMaxEdit->setText(QString::number(s.randomMax));
    m_startMinimizedCheckBox->setChecked(s.startMinimized);
    if (isPageBuilt(LatePage::Options))
        showInOptionsPage(s);
    if (isPageBuilt(LatePage::Hosts))
        showInHostsPage(s);
}

void MainWindow::showInOptionsPage(const Settings& s)
{
    m_startupCueCheckBox->setChecked(s.startupCue.on);
    m_startupCuePathEdit->setText(s.startupCue.path);
    m_successCueCheckBox->setChecked(s.successCue.on);
    m_successCuePathEdit->setText(s.successCue.path);
    m_errorCueCheckBox->setChecked(s.errorCue.on);
    m_errorCuePathEdit->setText(s.errorCue.path);
}

void MainWindow::showInHostsPage(const Settings& s)
{
    m_hostList->clear();
    m_hostList->addItems(s.hosts);
}

void MainWindow::showLinkNotices(bool on)
{
    m_linkNotices = on;
    if (isPageBuilt(LatePage::Options))
        m_linkNoticesCheckBox->setChecked(on);
    // Handed over even when the box already showed it.
    emit linkNoticesChanged(on);
}

bool MainWindow::linkNotices() const
{
    return isPageBuilt(LatePage::Options) ? m_linkNoticesCheckBox->isChecked() : m_linkNotices;
}

void MainWindow::applySettings()
{
    ensureBuilt();
    m_store.save(settings());
    const bool startAtLogin =
        isPageBuilt(LatePage::Options) ? m_startAtLoginCheckBox->isChecked() : AutostartEntry::isEnabled();
    AutostartEntry::setEnabled(startAtLogin, AutostartEntry::programToStart(QCoreApplication::applicationFilePath()));
    LinkNoticeSetting::save(m_store.dir(), linkNotices());
    m_settingsChanged = false;
    if (m_timeOutEdit->value() <= 0)
        m_timeOutEdit->setText(QStringLiteral("1"));
    m_controller.setTimeOut(m_timeOutEdit->shownValue());
    m_controller.pingNow();
    m_controller.restartInterval();
}

void MainWindow::addHost()
{
    ensurePage(LatePage::Hosts);
    if (!m_newHostEdit->text().isEmpty()) {
        m_hostList->addItem(m_newHostEdit->text());
        handSettingsOver();
    }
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
    handSettingsOver();
}

void MainWindow::pollApply()
{
    if (m_built)
        m_applyButton->setEnabled(m_settingsChanged);
    m_versionCheck->completeIfFetched();
    setEnabled(true);
}
