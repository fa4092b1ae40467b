// SPDX-License-Identifier: GPL-3.0-or-later
// keepwire.prom, read back by a parser of the text exposition format as a
// Prometheus server reads it, and written where writes fail.
#include "TestFiles.h"
#include "core/events/PrometheusFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <map>
#include <sys/resource.h>

namespace {

// 21 December 1997, 14:00:00 UTC.
const std::time_t Base = 882712800;

struct Sample {
    QString name;
    std::map<QString, QString> labels;
    double value;
};

// The text format, line by line: HELP and TYPE before a family's samples,
// names and labels as the format allows them, label values unescaped. A
// line that is none of these fails the test.
std::vector<Sample> parse(const QByteArray& bytes)
{
    static const QRegularExpression comment(QStringLiteral(R"(^# (HELP|TYPE) ([a-zA-Z_:][a-zA-Z0-9_:]*) (.*)$)"));
    static const QRegularExpression sample(QStringLiteral(R"(^([a-zA-Z_:][a-zA-Z0-9_:]*)(?:\{(.*)\})? ([^ ]+)$)"));
    static const QRegularExpression label(
        QStringLiteral(R"(([a-zA-Z_][a-zA-Z0-9_]*)="((?:[^"\\\n]|\\[\\"n])*)\"(,|$))"));
    std::vector<Sample> samples;
    std::map<QString, QString> types;
    if (!bytes.endsWith('\n'))
        qFatal("the text does not end with a line feed");
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (const auto c = comment.match(line); c.hasMatch()) {
            if (c.captured(1) == QLatin1String("TYPE"))
                types[c.captured(2)] = c.captured(3);
            continue;
        }
        const auto s = sample.match(line);
        if (!s.hasMatch())
            qFatal("not a sample: %s", qPrintable(line));
        Sample parsed{s.captured(1), {}, 0};
        QString family = parsed.name;
        if (types.count(family) == 0)
            family.remove(QRegularExpression(QStringLiteral("_(sum|count)$")));
        if (types.count(family) == 0)
            qFatal("no TYPE before %s", qPrintable(line));
        const QString labels = s.captured(2);
        qsizetype at = 0;
        while (at < labels.size()) {
            const auto l =
                label.match(labels, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!l.hasMatch())
                qFatal("bad labels: %s", qPrintable(line));
            QString value = l.captured(2);
            value.replace(QStringLiteral("\\n"), QStringLiteral("\n"))
                .replace(QStringLiteral("\\\""), QStringLiteral("\""))
                .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            parsed.labels[l.captured(1)] = value;
            at = l.capturedEnd();
        }
        bool ok = false;
        const QString value = s.captured(3);
        parsed.value = value == QLatin1String("NaN") ? std::nan("") : value.toDouble(&ok);
        if (value != QLatin1String("NaN") && !ok)
            qFatal("bad value: %s", qPrintable(line));
        samples.push_back(parsed);
    }
    return samples;
}

// The one sample of that name and those labels besides the host's.
double valueOf(const std::vector<Sample>& samples, const QString& host, const QString& name,
               std::map<QString, QString> labels = {})
{
    labels[QStringLiteral("host")] = host;
    std::optional<double> found;
    for (const Sample& s : samples) {
        if (s.name == name && s.labels == labels) {
            if (found)
                qFatal("%s twice", qPrintable(name));
            found = s.value;
        }
    }
    if (!found)
        qFatal("no %s", qPrintable(name));
    return *found;
}

}

class PrometheusFileTest : public QObject {
    Q_OBJECT

    QStringList m_reports;

    PrometheusFile::Report recorder()
    {
        return [this](const QString& text) { m_reports << text; };
    }

private slots:
    void init() { m_reports.clear(); }

    void readAsTheFormatHasIt_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("a name") << "example.org";
        QTest::newRow("what a label must escape") << "a\"b\\c\nd} x=\"y\",";
    }
    void readAsTheFormatHasIt()
    {
        QFETCH(QString, host);
        LinkStatus link;
        for (int64_t us : {4000, 1000, 3000, 2000})
            link.echoFinished(EchoResult::Replied, Base, us);
        link.echoFinished(EchoResult::NoReply, Base + 60, 0);
        link.echoFinished(EchoResult::Unresolved, Base + 120, 0);
        const auto samples = parse(PrometheusFile::text(host, link, Base + 120));
        QCOMPARE(valueOf(samples, host, "keepwire_up"), 0.0);
        QCOMPARE(valueOf(samples, host, "keepwire_link_changed_timestamp_seconds"), double(Base + 60));
        QCOMPARE(valueOf(samples, host, "keepwire_failures_in_a_row"), 2.0);
        QCOMPARE(valueOf(samples, host, "keepwire_echoes_total", {{"result", "replied"}}), 4.0);
        QCOMPARE(valueOf(samples, host, "keepwire_echoes_total", {{"result", "no-reply"}}), 1.0);
        QCOMPARE(valueOf(samples, host, "keepwire_echoes_total", {{"result", "unresolved"}}), 1.0);
        QCOMPARE(valueOf(samples, host, "keepwire_echoes_total", {{"result", "error"}}), 0.0);
        QCOMPARE(valueOf(samples, host, "keepwire_round_trip_seconds", {{"quantile", "0.5"}}), 0.0025);
        QCOMPARE(valueOf(samples, host, "keepwire_round_trip_seconds", {{"quantile", "0.9"}}), 0.0037);
        QCOMPARE(valueOf(samples, host, "keepwire_round_trip_seconds", {{"quantile", "0.99"}}), 0.00397);
        QCOMPARE(valueOf(samples, host, "keepwire_round_trip_seconds_sum"), 0.01);
        QCOMPARE(valueOf(samples, host, "keepwire_round_trip_seconds_count"), 4.0);
        // The median the status tells is the same figure.
        QCOMPARE(link.medianRoundTripUsLastHour(Base + 120), int64_t(2500));

        // An hour on, the quantiles have no echo left; the totals stay.
        const auto later = parse(PrometheusFile::text(host, link, Base + 3600 + 1));
        QVERIFY(std::isnan(valueOf(later, host, "keepwire_round_trip_seconds", {{"quantile", "0.5"}})));
        QCOMPARE(valueOf(later, host, "keepwire_round_trip_seconds_count"), 4.0);
    }

    void writtenWholeAndFaultsToldOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("textfiles"));
        const QString path = folder + QLatin1Char('/') + PrometheusFile::FileName;
        PrometheusFile file(recorder());
        LinkStatus link;
        link.echoFinished(EchoResult::Replied, Base, 1000);
        file.echoFinished(QStringLiteral("h"), link, Base);
        QVERIFY(m_reports.isEmpty());  // no folder set: no file

        file.setFolder(folder);
        file.echoFinished(QStringLiteral("h"), link, Base);
        file.echoFinished(QStringLiteral("h"), link, Base);
        QCOMPARE(m_reports.size(), 1);
        QVERIFY2(m_reports.at(0).startsWith(QStringLiteral("Cannot write the Prometheus text file %1: ").arg(path)),
                 qPrintable(m_reports.at(0)));

        QVERIFY(QDir().mkpath(folder));
        file.echoFinished(QStringLiteral("h"), link, Base);
        QCOMPARE(TestFiles::read(path), PrometheusFile::text(QStringLiteral("h"), link, Base));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{PrometheusFile::FileName});

        // A file that can grow no more, as on a full disk: the last whole
        // file stays, and the fault is told again after the success.
        const QByteArray before = TestFiles::read(path);
        link.echoFinished(EchoResult::NoReply, Base + 60, 0);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        const rlimit tiny{16, saved.rlim_max};
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &tiny) == 0);
        file.echoFinished(QStringLiteral("h"), link, Base + 60);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &saved) == 0);
        QCOMPARE(m_reports.size(), 2);
        QVERIFY2(m_reports.at(1).contains(QStringLiteral(": File too large. Pinging goes on")),
                 qPrintable(m_reports.at(1)));
        QCOMPARE(TestFiles::read(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{PrometheusFile::FileName});

        // The folder gone too: still the one fault told; another folder is
        // told of afresh.
        QVERIFY(QDir(folder).removeRecursively());
        file.echoFinished(QStringLiteral("h"), link, Base + 60);
        QCOMPARE(m_reports.size(), 2);
        file.setFolder(folder + QStringLiteral("/gone"));
        file.echoFinished(QStringLiteral("h"), link, Base + 60);
        QCOMPARE(m_reports.size(), 3);
    }
};

QTEST_GUILESS_MAIN(PrometheusFileTest)
#include "tst_prometheusfile.moc"
