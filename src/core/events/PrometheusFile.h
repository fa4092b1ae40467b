// SPDX-License-Identifier: GPL-3.0-or-later
// keepwire.prom: the link's status in the Prometheus text format, kept in a
// folder a node exporter's textfile collector reads. Written anew after each
// echo to a temporary file in the same folder and renamed over the last, so
// a reader never sees half a file. A write that fails is told once, again
// only after one succeeded or the folder changed; pinging goes on.
#pragma once

#include "core/ping/LinkStatus.h"

#include <QByteArray>
#include <QString>

#include <ctime>
#include <functional>

class PrometheusFile {
public:
    using Report = std::function<void(const QString& text)>;
    static const QString FileName;

    explicit PrometheusFile(Report report) : m_report(std::move(report)) {}

    // Empty: no file.
    void setFolder(const QString& folder);
    void echoFinished(const QString& host, const LinkStatus& link, std::time_t now);

    static QByteArray text(const QString& host, const LinkStatus& link, std::time_t now);
    // A label's value as the format quotes it: backslash, quote and line
    // feed escaped.
    static QString labelValue(const QString& value);

private:
    Report m_report;
    QString m_folder;
    bool m_told = false;
};
