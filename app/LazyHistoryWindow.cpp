// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LazyHistoryWindow.h"

#include "core/UserError.h"
#include "gui/MessageBoxes.h"
#include "historyview/HistoryModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <utility>

LazyHistoryWindow::LazyHistoryWindow(QString historyFolder, QString settingsDir)
    : m_historyFolder(std::move(historyFolder)), m_settingsDir(std::move(settingsDir))
{
}

QString LazyHistoryWindow::modulePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" KEEPWIRE_MODULE_DIR "/")
                           + QStringLiteral(KEEPWIRE_HISTORY_MODULE));
}

void LazyHistoryWindow::show()
{
    if (!m_window) {
        // Kept loaded for the rest of the run: the window may open again.
        QLibrary module(modulePath());
        const auto create = reinterpret_cast<HistoryModule::Create>(module.resolve(HistoryModule::CreateName));
        if (!create)
            throw UserError(
                QCoreApplication::translate("LazyHistoryWindow",
                                            "The History window cannot be loaded: %1. Reinstall Keepwire to bring "
                                            "back its module.")
                    .arg(module.errorString()));
        m_window = create(m_historyFolder, m_settingsDir, MessageBoxes::showBackgroundReport);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
