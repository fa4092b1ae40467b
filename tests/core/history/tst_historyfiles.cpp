// SPDX-License-Identifier: GPL-3.0-or-later
// The history files as the recorder writes them and the reader reads them
// back: whole records, damage skipped, foreign files kept aside, months and
// their retention, and a clock that steps or sleeps.
#include "HistoryFixture.h"
#include "HistoryLines.h"
#include "core/history/HistoryDir.h"
#include "core/history/HistoryMonth.h"
#include "core/history/HistoryRecord.h"
#include "core/history/HistoryStats.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const qint64 T0 = msAt("2027-03-10T12:00:00Z");
constexpr qint64 Minute = 60'000;

// "a replied 12345", "b noreply", ...
void recordStep(Recording& r, const QString& step)
{
    const QStringList words = step.split(QLatin1Char(' '));
    const QString& outcome = words.at(1);
    if (outcome == QLatin1String("replied"))
        r.replied(words.at(0), words.at(2).toLongLong());
    else if (outcome == QLatin1String("noreply"))
        r.failed(words.at(0), EchoOutcome::NoReply);
    else if (outcome == QLatin1String("unresolved"))
        r.failed(words.at(0), EchoOutcome::Unresolved);
    else
        r.failed(words.at(0), EchoOutcome::Error);
}

// A run of one echo a minute from T0, ended a minute after the last.
void recordRun(Recording& r, const QStringList& steps, bool end = true)
{
    r.recorder->beginRun(true);
    for (const QString& step : steps) {
        r.clock.advance(Minute);
        recordStep(r, step);
    }
    if (end) {
        r.clock.advance(Minute);
        r.recorder->endRun();
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The descriptors this process holds on files in folder.
int descriptorsInto(const QString& folder)
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).startsWith(folder + QLatin1Char('/')))
            ++count;
    }
    return count;
}

}

class TestHistoryFiles : public QObject {
    Q_OBJECT

private slots:
    void historyDir_data()
    {
        QTest::addColumn<QString>("stateHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_STATE_HOME") << "/var/state"
                                        << "/var/state/keepwire/history";
        QTest::newRow("unset") << "" << QDir::homePath() + "/.local/state/keepwire/history";
        // Relative values are invalid and ignored, as the base directory rules say.
        QTest::newRow("relative") << "state" << QDir::homePath() + "/.local/state/keepwire/history";
    }
    void historyDir()
    {
        QFETCH(QString, stateHome);
        QFETCH(QString, expected);
        const QByteArray kept = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", stateHome.toLocal8Bit());
        const QString dir = ::historyDir();
        qputenv("XDG_STATE_HOME", kept);
        QCOMPARE(dir, expected);
    }

    void months_data()
    {
        QTest::addColumn<QString>("instant");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("start");
        QTest::newRow("the first") << "1970-01-01T00:00:00.000Z"
                                   << "1970-01.history"
                                   << "1970-01-01T00:00:00.000Z";
        QTest::newRow("a leap day") << "2028-02-29T12:00:00.000Z"
                                    << "2028-02.history"
                                    << "2028-02-01T00:00:00.000Z";
        QTest::newRow("the last moment of a year") << "2027-12-31T23:59:59.999Z"
                                                   << "2027-12.history"
                                                   << "2027-12-01T00:00:00.000Z";
        QTest::newRow("the first of the next") << "2028-01-01T00:00:00.000Z"
                                               << "2028-01.history"
                                               << "2028-01-01T00:00:00.000Z";
        QTest::newRow("a century not leap") << "2100-03-01T00:00:00.000Z"
                                            << "2100-03.history"
                                            << "2100-03-01T00:00:00.000Z";
    }
    // Months in UTC, whatever the local zone, each file named for its own.
    void months()
    {
        QFETCH(QString, instant);
        QFETCH(QString, file);
        QFETCH(QString, start);
        const int month = HistoryMonth::ofMs(msAt(qPrintable(instant)));
        QCOMPARE(HistoryMonth::fileName(month), file);
        QCOMPARE(HistoryMonth::fromFileName(file), month);
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(HistoryMonth::startMs(month), Qt::UTC).toString(Qt::ISODateWithMs),
                 start);
    }

    // Only "YYYY-MM.history" is a month's file.
    void notMonthFiles()
    {
        for (const char* name : {"2027-13.history", "2027-00.history", "2027-1.history", "2027-01.history.bad",
                                 "202a-01.history", "2027_01.history", "2027-01.historx"})
            QCOMPARE(HistoryMonth::fromFileName(QString::fromLatin1(name)), -1);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("nameRecords");
        QTest::newRow("one host") << QStringList{"a replied 12345", "a replied 13000"} << 1;
        QTest::newRow("every outcome") << QStringList{"a replied 1", "a noreply", "a unresolved", "a error"} << 1;
        QTest::newRow("round trips at the limits") << QStringList{"a replied 0", "a replied 4294967295"} << 1;
        // Nine bytes each: two name records a host.
        QTest::newRow("hosts in turn") << QStringList{"a.example replied 100", "b.example noreply",
                                                      "a.example replied 200", "b.example replied 300"}
                                       << 4;
        // 15 bytes of UTF-8, and exactly one part.
        QTest::newRow("names of one and two parts")
            << QStringList{QStringLiteral("bücher.example replied 7"), "12345678 replied 8"} << 3;
    }
    // Every echo comes back as recorded, in 16 bytes each, the names in
    // records of their own, once a file.
    void roundTrip()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, nameRecords);
        Recording r(T0);
        recordRun(r, steps);

        QStringList expected;
        for (int i = 0; i < steps.size(); ++i)
            expected.append(QStringLiteral("%1 %2").arg(60 * (i + 1)).arg(steps.at(i)));
        const HistoryData data = r.read();
        QCOMPARE(echoLines(data, T0), expected);
        QCOMPARE(spanLines(data, T0), QStringList{QStringLiteral("0-%1 pinging").arg(60 * (steps.size() + 1))});
        QCOMPARE(fileBytes(r.file("2027-03")).size(), 16 * (1 + 2 + steps.size() + nameRecords));
        QVERIFY(data.faults.isEmpty());
        QVERIFY(r.reports.isEmpty());
    }

    // A name longer than a record can say is cut to 255 bytes, before a
    // character, never inside one, and still stands for one host.
    void longNameIsCutBeforeACharacter()
    {
        Recording r(T0);
        const QString name(300, QChar(0xe9));  // two bytes each in UTF-8
        recordRun(r, {});
        r.remake();
        r.recorder->beginRun(true);
        r.replied(name, 5);
        r.replied(name, 6);
        r.recorder->endRun();
        const HistoryData data = r.read();
        QCOMPARE(data.hosts, QStringList{QString(127, QChar(0xe9))});
        QCOMPARE(data.echoes.size(), size_t(2));
        QCOMPARE(data.echoes[1].host, quint16(0));
    }

    void tornTail_data()
    {
        QTest::addColumn<int>("torn");
        QTest::newRow("1 byte") << 1;
        QTest::newRow("half a record") << 8;
        QTest::newRow("all but 1 byte") << 15;
    }
    // A run that died while writing left part of a record: the reader skips
    // it and reads the next run's records cleanly.
    void tornTail()
    {
        QFETCH(int, torn);
        Recording r(T0);
        recordRun(r, {"a replied 10", "a replied 20", "a noreply"}, false);
        r.recorder.reset();
        const QString path = r.file("2027-03");
        const QByteArray whole = fileBytes(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        QCOMPARE(f.write(whole.right(HistoryRecord::Size).left(torn)), qint64(torn));
        f.close();

        r.clock.advance(10 * Minute);
        r.remake();
        recordRun(r, {"a replied 30", "a replied 40"});
        const HistoryData data = r.read();
        QCOMPARE(echoLines(data, T0),
                 (QStringList{"60 a replied 10", "120 a replied 20", "180 a noreply", "840 a replied 30",
                              "900 a replied 40"}));
        // The first run ends at its last record; the outage with it.
        QCOMPARE(spanLines(data, T0), (QStringList{"0-180 pinging", "780-960 pinging"}));
        QCOMPARE(outageLines(data, data.outages, T0), QStringList{"180-180 a"});
        QCOMPARE(fileBytes(path).size(), whole.size() + torn + qsizetype(16) * (1 + 1 + 2 + 1));
    }

    void damagedRecord_data()
    {
        QTest::addColumn<int>("byte");
        QTest::newRow("kind") << 0;
        QTest::newRow("host") << 1;
        QTest::newRow("time") << 5;
        QTest::newRow("round trip") << 10;
        QTest::newRow("checksum") << 14;
    }
    // A changed byte in the middle of a file costs that record only.
    void damagedRecord()
    {
        QFETCH(int, byte);
        Recording r(T0);
        recordRun(r, {"a replied 1000", "a replied 2000", "a replied 3000"});
        const QString path = r.file("2027-03");
        QByteArray bytes = fileBytes(path);
        // Magic, run start, the host's name, then the echoes.
        const int second = 16 * 4;
        bytes[second + byte] = char(bytes[second + byte] ^ 0x5a);
        writeFile(path, bytes);
        QCOMPARE(echoLines(r.read(), T0), (QStringList{"60 a replied 1000", "180 a replied 3000"}));
    }

    void insertedBytes_data()
    {
        QTest::addColumn<QByteArray>("inserted");
        QTest::newRow("1 byte") << QByteArray(1, '\x01');
        QTest::newRow("5 bytes") << QByteArray("\x06\x00\x00\x07\x07", 5);
        QTest::newRow("a record's worth of zeros") << QByteArray(16, '\0');
        QTest::newRow("17 bytes of ones") << QByteArray(17, '\xff');
    }
    // Bytes that are no record, between two, put the rest off their places:
    // each record after them is still found.
    void insertedBytes()
    {
        QFETCH(QByteArray, inserted);
        Recording r(T0);
        recordRun(r, {"a replied 1000", "a replied 2000", "a replied 3000"});
        const QString path = r.file("2027-03");
        QByteArray bytes = fileBytes(path);
        bytes.insert(qsizetype(16) * 4, inserted);
        writeFile(path, bytes);
        QCOMPARE(echoLines(r.read(), T0),
                 (QStringList{"60 a replied 1000", "120 a replied 2000", "180 a replied 3000"}));
    }

    // With its name's record damaged, a host's echoes still count, by no
    // name; the other hosts keep theirs.
    void damagedHostName()
    {
        Recording r(T0);
        recordRun(r, {"a replied 1", "b replied 2", "a replied 3"});
        const QString path = r.file("2027-03");
        QByteArray bytes = fileBytes(path);
        // Magic, run start, a's name, a's echo, then b's name.
        bytes[16 * 4 + 5] = 'c';
        writeFile(path, bytes);
        QCOMPARE(echoLines(r.read(), T0), (QStringList{"60 a replied 1", "120  replied 2", "180 a replied 3"}));
    }

    void foreignFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("keptBefore");
        QTest::newRow("text") << "text" << false;
        QTest::newRow("another format") << "format" << false;
        QTest::newRow("part of the magic") << "part" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("a named pipe") << "pipe" << false;
        QTest::newRow("text, with one kept already") << "text" << true;
    }
    // What stands in the month file's place and is no history file is kept
    // aside, never overwritten, and told once; recording goes on in a new
    // file.
    void foreignFile()
    {
        QFETCH(QString, what);
        QFETCH(bool, keptBefore);
        Recording r(T0);
        QVERIFY(QDir().mkpath(r.folder()));
        const QString path = r.file("2027-03");
        const QByteArray content = what == QLatin1String("text") ? QByteArray("my notes\n")
            : what == QLatin1String("format")                    ? QByteArray("KEEPWIRE HIST 2\n").repeated(3)
                                                                 : QByteArray("KEEPWIRE HI");
        if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (what == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            writeFile(path, content);
        const QString kept = path + (keptBefore ? QStringLiteral(".bad.2") : QStringLiteral(".bad"));
        if (keptBefore)
            writeFile(path + QStringLiteral(".bad"), "older");

        recordRun(r, {"a replied 5"});
        r.remake();
        recordRun(r, {"a replied 6"});

        QCOMPARE(r.reports,
                 QStringList{QStringLiteral("History file %1 was not a Keepwire history file. It is kept as "
                                            "%2, and a new history file is begun.")
                                 .arg(path, kept)});
        QCOMPARE(echoLines(r.read(), T0), (QStringList{"60 a replied 5", "180 a replied 6"}));
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(kept).constData(), &st), 0);
        if (what == QLatin1String("folder"))
            QVERIFY(S_ISDIR(st.st_mode));
        else if (what == QLatin1String("pipe"))
            QVERIFY(S_ISFIFO(st.st_mode));
        else
            QCOMPARE(fileBytes(kept), content);
        if (keptBefore)
            QCOMPARE(fileBytes(path + QStringLiteral(".bad")), QByteArray("older"));
    }

    // The reader leaves out a month file that is no history file, says so,
    // and leaves it as it is.
    void foreignFileIsLeftOutOnReading()
    {
        Recording r(T0);
        recordRun(r, {"a replied 5"});
        const QString old = r.folder() + QStringLiteral("/2027-02.history");
        writeFile(old, "not history");
        const HistoryData data = r.read();
        QCOMPARE(echoLines(data, T0), QStringList{"60 a replied 5"});
        QCOMPARE(data.faults,
                 QStringList{QStringLiteral("%1 is not a Keepwire history file, so the history shown "
                                            "leaves it out. Move it out of the history folder.")
                                 .arg(old)});
        QCOMPARE(fileBytes(old), QByteArray("not history"));
    }

    // A month file gone between the folder's listing and its reading (here a
    // link to nothing) is no fault: there is nothing of it to show.
    void vanishedFileIsNoFault()
    {
        Recording r(T0);
        recordRun(r, {"a replied 5"});
        QVERIFY(QFile::link(r.folder() + QStringLiteral("/gone"), r.file("2027-02")));
        const HistoryData data = r.read();
        QCOMPARE(data.faults, QStringList());
        QCOMPARE(echoLines(data, T0), QStringList{"60 a replied 5"});
    }

    void monthChangeAndRetention_data()
    {
        QTest::addColumn<int>("retention");
        QTest::addColumn<QStringList>("afterStart");
        QTest::addColumn<QStringList>("afterChange");
        QTest::newRow("13 months, the default") << 0 << QStringList{"2026-01", "2026-02", "2026-12", "2027-01"}
                                                << QStringList{"2026-02", "2026-12", "2027-01", "2027-02"};
        QTest::newRow("2 months") << 2 << QStringList{"2026-12", "2027-01"} << QStringList{"2027-01", "2027-02"};
        QTest::newRow("1 month") << 1 << QStringList{"2027-01"} << QStringList{"2027-02"};
    }
    // Month files older than the retention go at the start and at the change
    // of month; nothing else in the folder is touched. Each month's file
    // names its hosts.
    void monthChangeAndRetention()
    {
        QFETCH(int, retention);
        QFETCH(QStringList, afterStart);
        QFETCH(QStringList, afterChange);
        const qint64 start = msAt("2027-01-31T23:58:00Z");
        Recording r(start);
        QVERIFY(QDir().mkpath(r.folder()));
        for (const char* month : {"2025-12", "2026-01", "2026-02", "2026-12"})
            writeFile(r.file(month), HistoryRecord::Magic);
        const QStringList others{"2025-12.history.bad", "notes.txt"};
        for (const QString& other : others)
            writeFile(r.folder() + QLatin1Char('/') + other, "keep");
        const auto months = [&] {
            QStringList found;
            for (const QString& name : folderEntries(r.folder())) {
                if (!others.contains(name))
                    found.append(name.chopped(8));
            }
            return found;
        };

        if (retention > 0)
            r.recorder->setRetentionMonths(retention);
        r.recorder->beginRun(true);
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 1);
        QCOMPARE(months(), afterStart);
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 2);
        QCOMPARE(months(), afterChange);
        r.clock.advance(Minute);
        r.recorder->endRun();
        for (const QString& other : others)
            QVERIFY(QFile::exists(r.folder() + QLatin1Char('/') + other));

        // Its own magic, its host's name and the echo.
        QCOMPARE(fileBytes(r.file("2027-02")).size(), 16 * 4);
    }

    // A run goes on across the change of month without a break; February
    // read alone still knows the run went on, and whose echo it is.
    void runGoesOnAcrossMonths()
    {
        const qint64 start = msAt("2027-01-31T23:58:00Z");
        Recording r(start);
        recordRun(r, {"a replied 1", "a replied 2"});
        const HistoryData whole = r.read(start);
        QCOMPARE(echoLines(whole, start), (QStringList{"60 a replied 1", "120 a replied 2"}));
        QCOMPARE(spanLines(whole, start), QStringList{"0-180 pinging"});
        const qint64 february = msAt("2027-02-01T00:00:00Z");
        const HistoryData second = r.read(february);
        QCOMPARE(echoLines(second, february), QStringList{"0 a replied 2"});
        QCOMPARE(spanLines(second, february), QStringList{"0-60 pinging"});
    }

    // Lowering the retention frees the space at once.
    void loweringRetentionRemovesAtOnce()
    {
        Recording r(T0);
        QVERIFY(QDir().mkpath(r.folder()));
        writeFile(r.file("2026-12"), HistoryRecord::Magic);
        recordRun(r, {"a replied 1"}, false);
        QVERIFY(QFile::exists(r.file("2026-12")));
        r.recorder->setRetentionMonths(3);
        QVERIFY(!QFile::exists(r.file("2026-12")));
        QVERIFY(QFile::exists(r.file("2027-03")));
    }

    // An outage that began before the range is in it from the range's
    // start, and the run that was going with it.
    void rangeStartsInARun()
    {
        Recording r(msAt("2027-01-31T23:30:00Z"));
        r.recorder->beginRun(true);
        for (const char* step : {"a replied 1", "a noreply", "a noreply", "a noreply", "a replied 2"}) {
            r.clock.advance(10 * Minute);
            recordStep(r, QString::fromLatin1(step));
        }
        const qint64 february = msAt("2027-02-01T00:00:00Z");
        const HistoryData data = r.read(february, february + 60 * Minute);
        QCOMPARE(echoLines(data, february), (QStringList{"0 a noreply", "600 a noreply", "1200 a replied 2"}));
        QCOMPARE(spanLines(data, february), QStringList{"0-1200 pinging"});
        QCOMPARE(outageLines(data, data.outages, february), QStringList{"0-1200 a"});
    }

    // Switched off, the recorder records nothing and holds no file; between
    // echoes it holds the one month file.
    void recordingSwitch()
    {
        Recording r(T0);
        r.recorder->beginRun(true);
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 1);
        QCOMPARE(descriptorsInto(r.folder()), 1);
        r.clock.advance(Minute);
        r.recorder->setRecording(false);
        QCOMPARE(descriptorsInto(r.folder()), 0);
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 2);
        r.clock.advance(Minute);
        r.recorder->setRecording(true);
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 3);
        r.clock.advance(Minute);
        r.recorder->endRun();
        QCOMPARE(descriptorsInto(r.folder()), 0);
        const HistoryData data = r.read();
        QCOMPARE(echoLines(data, T0), (QStringList{"60 a replied 1", "300 a replied 3"}));
        QCOMPARE(spanLines(data, T0), (QStringList{"0-120 pinging", "240-360 pinging"}));
    }

    // Pinging switched off and on, and a run begun with it off: "pinging
    // off" is told from "not running".
    void pingingSwitch()
    {
        Recording r(T0);
        r.recorder->beginRun(false);
        r.clock.advance(Minute);
        r.recorder->setPinging(true);
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 1);
        r.clock.advance(Minute);
        r.recorder->setPinging(false);
        r.clock.advance(Minute);
        r.recorder->endRun();
        QCOMPARE(spanLines(r.read(), T0), (QStringList{"0-60 off", "60-180 pinging", "180-240 off"}));
    }

    void clockSteps_data()
    {
        QTest::addColumn<qint64>("wall");
        QTest::addColumn<qint64>("monotonic");
        QTest::addColumn<QStringList>("spans");
        QTest::addColumn<QStringList>("outages");
        QTest::newRow("none") << Minute << Minute << QStringList{"0-240 pinging"} << QStringList{"120-180 a"};
        QTest::newRow("slewed by 1.5 s") << Minute + 1500 << Minute << QStringList{"0-241 pinging"}
                                         << QStringList{"120-181 a"};
        QTest::newRow("NTP step back 30 s")
            << 30'000LL << Minute << QStringList{"0-120 pinging", "150-210 pinging"} << QStringList{"120-120 a"};
        QTest::newRow("NTP step back 2 h")
            << Minute - 7'200'000 << Minute << QStringList{"0-120 pinging", "-7020--6960 pinging"}
            << QStringList{"120-120 a"};
        QTest::newRow("step forward 1 h")
            << Minute + 3'600'000 << Minute << QStringList{"0-120 pinging", "3780-3840 pinging"}
            << QStringList{"120-120 a"};
        // The monotonic clock stands still while the computer sleeps.
        QTest::newRow("suspend 8 h") << Minute + 28'800'000 << Minute
                                     << QStringList{"0-120 pinging", "28980-29040 pinging"} << QStringList{"120-120 a"};
    }
    // Between a failed echo and the next answer the clock steps or the
    // computer sleeps: no duration comes out negative, and the time the
    // clocks part over is no data, not an outage.
    void clockSteps()
    {
        QFETCH(qint64, wall);
        QFETCH(qint64, monotonic);
        QFETCH(QStringList, spans);
        QFETCH(QStringList, outages);
        Recording r(T0);
        r.recorder->beginRun(true);
        r.clock.advance(Minute);
        r.replied(QStringLiteral("a"), 1);
        r.clock.advance(Minute);
        r.failed(QStringLiteral("a"));
        r.clock.advance(monotonic);
        r.clock.stepWall(wall - monotonic);
        r.replied(QStringLiteral("a"), 2);
        r.clock.advance(Minute);
        r.recorder->endRun();

        const HistoryData data = r.read();
        QCOMPARE(spanLines(data, T0), spans);
        QCOMPARE(outageLines(data, data.outages, T0), outages);
        QCOMPARE(outageLines(data, data.hostOutages, T0), outages);
        const HistoryStats stats = HistoryStats::of(data);
        QVERIFY(stats.availabilityPercent >= 0 && stats.availabilityPercent <= 100);
        QCOMPARE(stats.sent, qint64(3));
    }
};

QTEST_GUILESS_MAIN(TestHistoryFiles)
#include "tst_historyfiles.moc"
