// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the tray (TrayPresence decides where it is), the cue
// pickers and the latest-version check.
#include "gui/MainWindow.h"

#include "core/update/VersionCheck.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/MessageBoxes.h"
#include "gui/UpdateProgressDialog.h"
#include "gui/X11Server.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QWindow>

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        emit windowStateChanged();
}

void MainWindow::hideIntoTray()
{
    // Back from the tray on the Main page.
    m_form.page = 0;
    formWritten();
    hide();  // no task-bar entry while in the tray
}

void MainWindow::showMinimizedWithoutTray()
{
    // Built before its state is set, as a window shown later would be.
    ensureBuilt();
    showMinimized();
}

void MainWindow::showFromTray(Focus focus)
{
    // Minimized by the program itself (a start in the tray without one), the
    // window still asks X to map it iconic, and would go straight back.
    X11Server::mapNormally(static_cast<xcb_window_t>(winId()));
    // Qt's own word to the platform for a show that takes no focus (a user
    // time of 0 on X11); set for this show only, as it stays set otherwise.
    QWindow* window = windowHandle();
    if (focus == Focus::Leave)
        window->setProperty("_q_showWithoutActivating", true);
    showNormal();
    raise();
    window->setProperty("_q_showWithoutActivating", QVariant());
    if (focus == Focus::Take)
        activateWindow();
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::showPage(Page page)
{
    ensureBuilt();
    m_pages->setCurrentWidget(page == Page::Main ? m_mainPage : page == Page::Options ? m_optionsPage : m_aboutPage);
}

// ---- Sound cues ----------------------------------------------------------------

QFileDialog& MainWindow::cueFileDialog()
{
    // Built at the first browse: it costs megabytes and a thread, and most
    // runs never pick a sound.
    if (!m_cueFileDialog) {
        m_cueFileDialog = new QFileDialog(this);
        m_cueFileDialog->setObjectName(QStringLiteral("cueFileDialog"));
        m_cueFileDialog->setNameFilter(tr("Wave Files (*.wav)"));
        m_cueFileDialog->setFileMode(QFileDialog::ExistingFile);
        // Window-modal and answered by signal: no nested event loop holds
        // the ping cycle while the user looks for a file.
        m_cueFileDialog->setWindowModality(Qt::WindowModal);
        connect(m_cueFileDialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
            m_lastPickedCue = file;
            if (m_cuePathBeingPicked)
                m_cuePathBeingPicked->setText(file);
        });
    }
    return *m_cueFileDialog;
}

void MainWindow::browseCue(LowerCaseLineEdit* pathEdit)
{
    QFileDialog& dialog = cueFileDialog();
    if (dialog.isVisible())
        return;
    m_cuePathBeingPicked = pathEdit;
    // A browse that was cancelled leaves the dialog elsewhere; it opens on
    // the file picked last all the same.
    if (!m_lastPickedCue.isEmpty()) {
        dialog.setDirectory(QFileInfo(m_lastPickedCue).path());
        dialog.selectFile(m_lastPickedCue);
    }
    dialog.open();
    markChanged();
}

void MainWindow::browseStartupCue() { browseCue(startupCuePathEdit()); }
void MainWindow::browseSuccessCue() { browseCue(successCuePathEdit()); }
void MainWindow::browseErrorCue() { browseCue(errorCuePathEdit()); }

// ---- Latest version ------------------------------------------------------------

void MainWindow::checkForLatestVersion()
{
    const bool checking = m_versionCheck->checking();
    try {
        m_versionCheck->check();
    } catch (const UpdateServerNotSetUp& e) {
        MessageBoxes::showInformation(QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        if (!checking)
            throw;
        // Every press during a check is refused alike: one box of it open
        // tells as much as twenty.
        MessageBoxes::showBackgroundReport(QString::fromStdString(e.what()));
    }
}

void MainWindow::showCheckStarted(const QString& status)
{
    updateDialog().setStatus(status);
    setEnabled(false);
    updateDialog().show();
}

void MainWindow::showCheckStatus(const QString& status) { updateDialog().setStatus(status); }

void MainWindow::showLatestVersion(const QString& text)
{
    m_form.latestVersion = text;
    formWritten();
}

void MainWindow::closeCheck() { updateDialog().close(); }

UpdateProgressDialog& MainWindow::updateDialog()
{
    if (!m_updateDialog)
        m_updateDialog = std::make_unique<UpdateProgressDialog>(*this);
    return *m_updateDialog;
}

void MainWindow::showCheckFailed(const QString& error)
{
    updateDialog().close();
    MessageBoxes::showErrorReport(error);
}
