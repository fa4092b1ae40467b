// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FormState.h"

#include "core/settings/SettingsFile.h"
#include "gui/WholeNumberLineEdit.h"

#include <algorithm>

namespace {

const QString WidthKey = QStringLiteral("Window/Width");
const QString HeightKey = QStringLiteral("Window/Height");
const QString CloseKeepsInTrayKey = QStringLiteral("Window/CloseKeepsInTray");

int positiveNumber(const ConfFile::Values& conf, const QString& key)
{
    const auto found = conf.find(key);
    bool ok = false;
    const int n = found == conf.end() ? 0 : found->second.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

}

Settings FormState::settings() const
{
    Settings s = values;
    s.pingInterval = WholeNumberLineEdit::valueOf(intervalEntry);
    s.randomMax = WholeNumberLineEdit::valueOf(randomMaxEntry);
    // As the field shows it once left: Apply by its access key leaves no
    // field, so a value still being typed is saved as it would show.
    s.timeOut =
        std::clamp(WholeNumberLineEdit::valueOf(timeOutEntry), SettingsFile::MinTimeOut, SettingsFile::MaxTimeOut);
    return s;
}

void FormState::setSettings(const Settings& s)
{
    values = s;
    // As the cue path fields take them.
    for (Cue* cue : {&values.startupCue, &values.successCue, &values.errorCue})
        cue->path = cue->path.toLower();
    intervalEntry = QString::number(s.pingInterval);
    randomMaxEntry = QString::number(s.randomMax);
    timeOutEntry = QString::number(s.timeOut);
}

void FormState::readConf(const ConfFile::Values& conf)
{
    const QSize size(positiveNumber(conf, WidthKey), positiveNumber(conf, HeightKey));
    windowSize = size.isEmpty() ? QSize() : size;
    const auto close = conf.find(CloseKeepsInTrayKey);
    closeKeepsInTray = close != conf.end() && close->second == QStringLiteral("true");
    history = HistorySetting::fromConf(conf);
    notices = NoticesSetting::fromConf(conf);
}

void FormState::writeConf(ConfFile::Values& conf) const
{
    conf[CloseKeepsInTrayKey] = closeKeepsInTray ? QStringLiteral("true") : QStringLiteral("false");
    history.intoConf(conf);
    notices.intoConf(conf);
    if (windowSize.isValid()) {
        conf[WidthKey] = QString::number(windowSize.width());
        conf[HeightKey] = QString::number(windowSize.height());
    }
}
