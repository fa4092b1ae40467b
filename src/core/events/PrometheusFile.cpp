// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/events/PrometheusFile.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cmath>

const QString PrometheusFile::FileName = QStringLiteral("keepwire.prom");

namespace {

QString seconds(double us) { return std::isnan(us) ? QStringLiteral("NaN") : QString::number(us / 1e6, 'g', 12); }

// "# HELP" and "# TYPE" of one family.
QString family(const char* name, const char* type, const char* help)
{
    return QStringLiteral("# HELP %1 %2\n# TYPE %1 %3\n")
        .arg(QLatin1String(name), QLatin1String(help), QLatin1String(type));
}

// Unbuffered, a write the disk cut short is seen: a buffered one is lost in
// the flush at commit, which then renames half a file into place.
bool writeAll(QSaveFile& file, const QByteArray& bytes)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return file.commit();
}

}

void PrometheusFile::setFolder(const QString& folder)
{
    if (folder != m_folder)
        m_told = false;
    m_folder = folder;
}

QString PrometheusFile::labelValue(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return escaped;
}

QByteArray PrometheusFile::text(const QString& host, const LinkStatus& link, std::time_t now)
{
    const QString hostLabel = QStringLiteral("host=\"%1\"").arg(labelValue(host));
    QString t;
    t += family("keepwire_up", "gauge",
                "Whether the link is up (1) or down (0), by the thresholds of the Notices page.");
    t += QStringLiteral("keepwire_up{%1} %2\n").arg(hostLabel).arg(link.linkUp() ? 1 : 0);

    t += family("keepwire_echoes_total", "counter", "Echoes since Keepwire started, by how they ended.");
    for (EchoResult result : {EchoResult::Replied, EchoResult::NoReply, EchoResult::Unresolved, EchoResult::Error})
        t += QStringLiteral("keepwire_echoes_total{%1,result=\"%2\"} %3\n")
                 .arg(hostLabel, echoResultName(result))
                 .arg(link.echoes(result));

    t += family("keepwire_round_trip_seconds", "summary",
                "Round-trip times of the answered echoes: quantiles of the last hour, sum and count since the start.");
    for (const char* q : {"0.5", "0.9", "0.99"}) {
        const std::optional<double> us = link.roundTripUsQuantileLastHour(now, std::strtod(q, nullptr));
        t += QStringLiteral("keepwire_round_trip_seconds{%1,quantile=\"%2\"} %3\n")
                 .arg(hostLabel, QLatin1String(q), seconds(us.value_or(std::nan(""))));
    }
    t += QStringLiteral("keepwire_round_trip_seconds_sum{%1} %2\n")
             .arg(hostLabel, seconds(double(link.roundTripUsSum())));
    t += QStringLiteral("keepwire_round_trip_seconds_count{%1} %2\n")
             .arg(hostLabel)
             .arg(link.echoes(EchoResult::Replied));

    t += family("keepwire_failures_in_a_row", "gauge", "Failed echoes since the last answered one.");
    t += QStringLiteral("keepwire_failures_in_a_row{%1} %2\n").arg(hostLabel).arg(link.failedInARow());

    t += family("keepwire_link_changed_timestamp_seconds", "gauge",
                "When the link last went down or came up, in Unix time; 0 before it did.");
    t += QStringLiteral("keepwire_link_changed_timestamp_seconds{%1} %2\n")
             .arg(hostLabel)
             .arg(qint64(link.linkChangedAt()));
    return t.toUtf8();
}

void PrometheusFile::echoFinished(const QString& host, const LinkStatus& link, std::time_t now)
{
    if (m_folder.isEmpty())
        return;
    QSaveFile file(m_folder + QLatin1Char('/') + FileName);
    const QByteArray bytes = text(host, link, now);
    if (writeAll(file, bytes)) {
        m_told = false;
        return;
    }
    if (m_told)
        return;
    m_told = true;
    m_report(QCoreApplication::translate("PrometheusFile",
                                         "Cannot write the Prometheus text file %1: %2. Pinging goes on; check "
                                         "that the folder is there and has room, or change it on the Notices page.")
                 .arg(file.fileName(), file.errorString()));
}
