// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/events/NoticesSetting.h"

namespace {

const QString LinkNoticesKey = QStringLiteral("Notices/LinkDownAndUp");
const QString DownAfterKey = QStringLiteral("Link/DownAfterFailures");
const QString UpAfterKey = QStringLiteral("Link/UpAfterReplies");
const QString DownCommandKey = QStringLiteral("Commands/LinkDown");
const QString UpCommandKey = QStringLiteral("Commands/LinkUp");
const QString PrometheusFolderKey = QStringLiteral("Prometheus/Folder");

void readCount(const ConfFile::Values& conf, const QString& key, int& count)
{
    const auto found = conf.find(key);
    if (found == conf.end())
        return;
    bool ok = false;
    const int n = found->second.toInt(&ok);
    if (ok && n >= 1 && n <= NoticesSetting::MaxEchoesInARow)
        count = n;
}

void readText(const ConfFile::Values& conf, const QString& key, QString& text)
{
    if (const auto found = conf.find(key); found != conf.end())
        text = found->second;
}

}

NoticesSetting NoticesSetting::fromConf(const ConfFile::Values& conf)
{
    NoticesSetting setting;
    const auto notices = conf.find(LinkNoticesKey);
    setting.linkNotices = notices != conf.end() && notices->second == QStringLiteral("true");
    readCount(conf, DownAfterKey, setting.downAfter);
    readCount(conf, UpAfterKey, setting.upAfter);
    readText(conf, DownCommandKey, setting.downCommand);
    readText(conf, UpCommandKey, setting.upCommand);
    readText(conf, PrometheusFolderKey, setting.prometheusFolder);
    return setting;
}

void NoticesSetting::intoConf(ConfFile::Values& conf) const
{
    conf[LinkNoticesKey] = linkNotices ? QStringLiteral("true") : QStringLiteral("false");
    conf[DownAfterKey] = QString::number(downAfter);
    conf[UpAfterKey] = QString::number(upAfter);
    conf[DownCommandKey] = downCommand;
    conf[UpCommandKey] = upCommand;
    conf[PrometheusFolderKey] = prometheusFolder;
}
