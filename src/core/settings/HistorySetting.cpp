// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/HistorySetting.h"

#include "core/settings/ConfFile.h"

namespace {
const QString RecordKey = QStringLiteral("History/Record");
const QString RetentionKey = QStringLiteral("History/RetentionMonths");
// Ten years at most: a figure beyond is a slip of the hand.
constexpr int MaxRetentionMonths = 120;
}

HistorySetting HistorySetting::load(const QString& dir, const std::function<void(const QString& error)>& report)
{
    const ConfFile::Loaded loaded = ConfFile::load(dir);
    if (!loaded.error.isEmpty())
        report(loaded.error);
    HistorySetting setting;
    if (const auto found = loaded.values.find(RecordKey); found != loaded.values.end())
        setting.record = found->second != QStringLiteral("false");
    if (const auto found = loaded.values.find(RetentionKey); found != loaded.values.end()) {
        bool ok = false;
        const int months = found->second.toInt(&ok);
        if (ok && months >= 1 && months <= MaxRetentionMonths)
            setting.retentionMonths = months;
    }
    return setting;
}

void HistorySetting::save(const QString& dir) const
{
    ConfFile::Values values = ConfFile::load(dir).values;
    values[RecordKey] = record ? QStringLiteral("true") : QStringLiteral("false");
    values[RetentionKey] = QString::number(retentionMonths);
    ConfFile::save(dir, values);
}
