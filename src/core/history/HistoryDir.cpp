// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryDir.h"

#include <QDir>

QString historyDir()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is invalid and ignored, as the base directory rules say.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/keepwire/history");
}
