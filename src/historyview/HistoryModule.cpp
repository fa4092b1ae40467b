// SPDX-License-Identifier: GPL-3.0-or-later
// The History window module's one entry point (see HistoryModule.h).
#include "historyview/HistoryModule.h"

#include "historyview/HistoryWindow.h"

extern "C" Q_DECL_EXPORT QWidget* keepwireCreateHistoryWindow(const QString& historyFolder, const QString& settingsDir,
                                                              const HistoryModule::Report& report)
{
    return new HistoryWindow(historyFolder, settingsDir, report);
}
