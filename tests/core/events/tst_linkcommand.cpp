// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of a link change: real programs, started as the program
// starts them, telling the test what they were given.
#include "TestFiles.h"
#include "core/events/LinkCommand.h"
#include "core/ping/LinkStatus.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// 21 December 1997, 14:00:00 UTC (the tests run with TZ=UTC).
const std::time_t Base = 882712800;
const QString HostileHost = QStringLiteral("$(touch pwned); `touch pwned` 'a\" b");
constexpr rlim_t ChildDescriptors = 77;

const LinkCommand::Limits Short{std::chrono::milliseconds(300), std::chrono::milliseconds(300)};

// Quoted for splitCommand, as a user types it on the Notices page.
QString quoted(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A link that went down at Base + 60 after a reply at Base, and came back
// at Base + 200 when up is set.
LinkStatus::Change drive(LinkStatus& link, bool up)
{
    link.echoFinished(EchoResult::Replied, Base, 1000);
    const LinkStatus::Change down = link.echoFinished(EchoResult::NoReply, Base + 60, 0);
    if (!up)
        return down;
    link.echoFinished(EchoResult::Unresolved, Base + 120, 0);
    return link.echoFinished(EchoResult::Replied, Base + 200, 1000);
}

}

class LinkCommandTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_reports;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    LinkCommand::Report recorder()
    {
        return [this](const QString& text) { m_reports << text; };
    }
    // A shell script of the test's, run as the command.
    QString script(const QString& name, const QByteArray& body) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return quoted(QStringLiteral("/bin/sh")) + QLatin1Char(' ') + quoted(file.fileName());
    }
    // Runs the down command once, as the link goes down: true once it ended.
    static bool runDown(LinkCommand& command, const QString& host = QStringLiteral("127.0.0.1"))
    {
        LinkStatus link;
        QSignalSpy ended(&command, &LinkCommand::ended);
        command.echoFinished(host, link, drive(link, false), Base + 60);
        return ended.wait(10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // As in the program: the child must not inherit it.
        std::signal(SIGPIPE, SIG_IGN);
        QDir::setCurrent(m_dir.path());
    }
    void init() { m_reports.clear(); }

    // The program and its arguments as typed, the details in the
    // environment, whatever the host's name holds; no shell in between.
    void detailsInTheEnvironmentOnly_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("down") << false
                              << QStringList{"event=down", "host=" + HostileHost, "since=1997-12-21T14:01:00+00:00",
                                             "outage=none", "failures=1"};
        QTest::newRow("up") << true
                            << QStringList{"event=up", "host=" + HostileHost, "since=1997-12-21T14:01:00+00:00",
                                           "outage=140", "failures=2"};
    }
    void detailsInTheEnvironmentOnly()
    {
        QFETCH(bool, up);
        QFETCH(QStringList, expected);
        const QString out = path(QStringLiteral("details"));
        QFile::remove(out);
        const QString command =
            script(QStringLiteral("details.sh"),
                   "for a in \"$@\"; do echo \"arg=$a\"; done > \"$OUT\"\n"
                   "echo \"event=$KEEPWIRE_EVENT\" >> \"$OUT\"\n"
                   "echo \"host=$KEEPWIRE_HOST\" >> \"$OUT\"\n"
                   "echo \"since=$KEEPWIRE_SINCE\" >> \"$OUT\"\n"
                   "echo \"outage=${KEEPWIRE_OUTAGE_SECONDS-none}\" >> \"$OUT\"\n"
                   "echo \"failures=$KEEPWIRE_FAILURES\" >> \"$OUT\"\n"
                   "echo \"stdin=$(readlink /proc/self/fd/0)\" >> \"$OUT\"\n"
                   "[ \"$(readlink /proc/$$/fd/1)\" = \"$(readlink /proc/$$/fd/2)\" ] && echo \"stdout=stderr\" >> "
                   "\"$OUT\"\n"
                   "echo \"files=$(ulimit -n)\" >> \"$OUT\"\n"
                   "grep SigIgn /proc/$$/status >> \"$OUT\"\n")
            + QStringLiteral(" \"two words\" \"$(touch pwned)\" \"\"\"quoted\"\"\"");
        qputenv("OUT", out.toUtf8());
        qputenv("KEEPWIRE_OUTAGE_SECONDS", "left from elsewhere");
        LinkCommand linkCommand(
            up ? LinkCommand::Event::Up : LinkCommand::Event::Down, recorder(),
            [] {
                const rlimit limit{ChildDescriptors, ChildDescriptors};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            },
            Short);
        linkCommand.setCommand(command);
        LinkStatus link;
        QSignalSpy ended(&linkCommand, &LinkCommand::ended);
        const LinkStatus::Change change = drive(link, up);
        // The other event's change runs nothing.
        linkCommand.echoFinished(HostileHost, link, up ? LinkStatus::Change::WentDown : LinkStatus::Change::CameUp,
                                 Base + 60);
        linkCommand.echoFinished(HostileHost, link, change, up ? Base + 200 : Base + 60);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.count(), 1);
        qunsetenv("KEEPWIRE_OUTAGE_SECONDS");
        QVERIFY(m_reports.isEmpty());

        const QStringList lines = QString::fromUtf8(TestFiles::read(out)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.mid(0, 3), (QStringList{"arg=two words", "arg=$(touch pwned)", "arg=\"quoted\""}));
        QCOMPARE(lines.mid(3, 5), expected);
        QCOMPARE(lines.value(8), QStringLiteral("stdin=/dev/null"));
        QCOMPARE(lines.value(9), QStringLiteral("stdout=stderr"));
        QCOMPARE(lines.value(10), QStringLiteral("files=%1").arg(ChildDescriptors));
        // SIGPIPE is signal 13: bit 12 of the mask, clear.
        QVERIFY2(lines.value(11).startsWith(QStringLiteral("SigIgn:")), qPrintable(lines.value(11)));
        const qulonglong ignored = lines.value(11).mid(7).trimmed().toULongLong(nullptr, 16);
        QCOMPARE(ignored & (1ULL << (SIGPIPE - 1)), 0ULL);
        QVERIFY(!QFile::exists(path(QStringLiteral("pwned"))));
    }

    void failuresAreToldOnce_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("told");
        QTest::newRow("cannot start") << QString() << "cannot be started";
        QTest::newRow("ends with a failure") << "exit 3"
                                             << "ended with exit code 3. Run it in a terminal";
        QTest::newRow("crashes") << "kill -SEGV $$"
                                 << "crashed. Run it in a terminal";
        QTest::newRow("does not end") << "exec sleep 30"
                                      << "did not end within 0 s and was stopped";
        QTest::newRow("does not end, deaf to SIGTERM") << "trap '' TERM\nwhile :; do sleep 0.1; done"
                                                       << "did not end within 0 s and was stopped";
    }
    void failuresAreToldOnce()
    {
        QFETCH(QString, body);
        QFETCH(QString, told);
        const QString command = body.isEmpty() ? QStringLiteral("/nonexistent/notify \"link down\"")
                                               : script(QStringLiteral("failing.sh"), body.toUtf8());
        LinkCommand linkCommand(LinkCommand::Event::Down, recorder(), {}, Short);
        linkCommand.setCommand(command);
        QVERIFY(runDown(linkCommand));
        QCOMPARE(m_reports.size(), 1);
        QVERIFY2(m_reports.at(0).startsWith(
                     QStringLiteral("The command when the link goes down, \u201c%1\u201d, ").arg(command)),
                 qPrintable(m_reports.at(0)));
        QVERIFY2(m_reports.at(0).contains(told), qPrintable(m_reports.at(0)));
        QVERIFY(runDown(linkCommand));
        QCOMPARE(m_reports.size(), 1);
        // The same text again is no change; another is.
        linkCommand.setCommand(command);
        QVERIFY(runDown(linkCommand));
        QCOMPARE(m_reports.size(), 1);
        linkCommand.setCommand(command + QStringLiteral(" again"));
        QVERIFY(runDown(linkCommand));
        QCOMPARE(m_reports.size(), 2);
    }

    void toldAgainAfterASuccess()
    {
        const QString code = path(QStringLiteral("code"));
        LinkCommand linkCommand(LinkCommand::Event::Down, recorder(), {}, Short);
        linkCommand.setCommand(script(QStringLiteral("code.sh"), "exit $(cat \"" + code.toUtf8() + "\")\n"));
        for (const char* exitCode : {"1", "1", "0", "2"}) {
            QFile file(code);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(exitCode) == 1);
            file.close();
            QVERIFY(runDown(linkCommand));
        }
        QCOMPARE(m_reports.size(), 2);
        QVERIFY(m_reports.at(1).contains(QStringLiteral("exit code 2")));
    }

    // A change while the command runs waits for it; a later one takes the
    // waiting one's place. The caller never waits.
    void oneAtATimeTheNewestWaiting()
    {
        const QString log = path(QStringLiteral("runs"));
        const QString gate = path(QStringLiteral("gate"));
        QVERIFY(::mkfifo(QFile::encodeName(gate).constData(), 0600) == 0);
        LinkCommand linkCommand(LinkCommand::Event::Down, recorder(), {}, LinkCommand::Limits{});
        linkCommand.setCommand(
            script(QStringLiteral("gated.sh"),
                   "echo \"$KEEPWIRE_HOST\" >> \"" + log.toUtf8() + "\"\nread line < \"" + gate.toUtf8() + "\"\n"));
        QSignalSpy ended(&linkCommand, &LinkCommand::ended);
        for (const QString& host : {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}) {
            LinkStatus link;
            linkCommand.echoFinished(host, link, drive(link, false), Base + 60);
        }
        auto release = [&] {
            QFile open(gate);
            QVERIFY(open.open(QIODevice::WriteOnly));
            QVERIFY(open.write("go\n") == 3);
        };
        QTRY_COMPARE(TestFiles::read(log), QByteArray("first\n"));
        release();
        QTRY_COMPARE(TestFiles::read(log), QByteArray("first\nthird\n"));
        QCOMPARE(ended.count(), 1);
        release();
        QTRY_COMPARE(ended.count(), 2);
        QCOMPARE(TestFiles::read(log), QByteArray("first\nthird\n"));
        QVERIFY(m_reports.isEmpty());
    }

    void isoTimesHaveTheirOffset()
    {
        qputenv("TZ", "Asia/Kolkata");
        QCOMPARE(LinkCommand::isoTime(Base), QStringLiteral("1997-12-21T19:30:00+05:30"));
        qputenv("TZ", "America/St_Johns");
        QCOMPARE(LinkCommand::isoTime(Base), QStringLiteral("1997-12-21T10:30:00-03:30"));
        qputenv("TZ", "UTC");
        QCOMPARE(LinkCommand::isoTime(Base), QStringLiteral("1997-12-21T14:00:00+00:00"));
    }
};

QTEST_GUILESS_MAIN(LinkCommandTest)
#include "tst_linkcommand.moc"
