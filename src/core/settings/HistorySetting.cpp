// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/HistorySetting.h"

namespace {
const QString RecordKey = QStringLiteral("History/Record");
const QString RetentionKey = QStringLiteral("History/RetentionMonths");
// Ten years at most: a figure beyond is a slip of the hand.
constexpr int MaxRetentionMonths = 120;
}

HistorySetting HistorySetting::fromConf(const ConfFile::Values& conf)
{
    HistorySetting setting;
    if (const auto found = conf.find(RecordKey); found != conf.end())
        setting.record = found->second != QStringLiteral("false");
    if (const auto found = conf.find(RetentionKey); found != conf.end()) {
        bool ok = false;
        const int months = found->second.toInt(&ok);
        if (ok && months >= 1 && months <= MaxRetentionMonths)
            setting.retentionMonths = months;
    }
    return setting;
}

void HistorySetting::intoConf(ConfFile::Values& conf) const
{
    conf[RecordKey] = record ? QStringLiteral("true") : QStringLiteral("false");
    conf[RetentionKey] = QString::number(retentionMonths);
}
