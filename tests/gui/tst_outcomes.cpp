// Each echo's outcome as the user meets it: the status window, the counters,
// the ten-failures action and the log file.
#include "Fixture.h"
#include "NetSandbox.h"
#include "gui/WholeNumberLineEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {
const QString Unresolvable = QStringLiteral("nowhere.invalid");
const QString Rule = QString(59, QLatin1Char('-'));
QString Line(const QString& outcome, const QString& host)
{
    return QStringLiteral("[12/21/97 - 14:03:07] ") + outcome + QStringLiteral(" (") + host + QLatin1Char(')');
}
const QString Fail = Line(QStringLiteral("Can't resolve."), Unresolvable);
const QString Sent = Line(QStringLiteral("Sent to host."), QStringLiteral("localhost"));
const QStringList Header = StatusLine::StatusHeader();

QStringList LogLines(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    Q_ASSERT(bytes.endsWith("\r\n"));
    return QString::fromUtf8(bytes.chopped(2)).split(QStringLiteral("\r\n"));
}
}

class OutcomesTest : public QObject {
    Q_OBJECT

    // Pings n times, to a host that fails at once or to loopback.
    static void Ping(TForm1& f, int n, bool fail)
    {
        for (int i = 0; i < n; ++i) {
            f.edt_hostname->setText(fail ? Unresolvable : QStringLiteral("127.0.0.1"));
            f.Dispatch([&f] { f.TimerTimer(); });
        }
    }

private slots:
    void nineFailuresASuccessNineFailures()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.ErrorChoice = true;
        TForm1& f = fx.Start(s);
        Ping(f, 9, true);
        Ping(f, 1, false);
        Ping(f, 9, true);
        QCOMPARE(f.FailedPings->text(), QStringLiteral("9"));
        QCOMPARE(f.SentPings->text(), QStringLiteral("1"));
        QVERIFY(f.Enable->isChecked());
        QCOMPARE(f.mem_out->Lines().size(), 4 + 19);
    }

    void tenFailuresDisable()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.ErrorChoice = true;
        s.LogToFile = true;
        TForm1& f = fx.Start(s);
        Ping(f, 10, true);
        QVERIFY(!f.Enable->isChecked());
        QCOMPARE(f.FailedPings->text(), QStringLiteral("10"));
        QCOMPARE(f.mem_out->Lines().mid(4).last(2), (QStringList{Fail, StatusLine::Disabling}));
        QVERIFY(f.SettingsChanged);
        f.Timer1Timer();
        QVERIFY(f.Apply_btn->isEnabled());
        const QStringList log = LogLines(fx.ReadFile(fx.LogPath()));
        QCOMPARE(log, (Header + QStringList(9, Fail) + QStringList{StatusLine::Disabling}));
        // Pinging stays off; switching it on resets the count.
        Ping(f, 1, true);
        QCOMPARE(f.FailedPings->text(), QStringLiteral("10"));
        f.Enable->setChecked(true);
        QCOMPARE(f.FailedPings->text(), QStringLiteral("0"));
    }

    void actionSwitchedOnAfterTheTenthDoesNotFire()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        Ping(f, 12, true);
        f.Error_choice->setChecked(true);
        Ping(f, 10, true);
        QCOMPARE(f.FailedPings->text(), QStringLiteral("22"));
        QVERIFY(f.Enable->isChecked());
        f.Enable->setChecked(false);
        QCOMPARE(f.FailedPings->text(), QStringLiteral("22"));  // switching off keeps the count
    }

    void tenFailuresQuit()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.ErrorChoice = true;
        s.DisableError = false;
        s.LogToFile = true;
        s.HostCycle = true;
        TForm1& f = fx.Start(s);
        fx.App->Start();
        QVERIFY(f.isVisible());
        Ping(f, 9, true);
        f.edt_hostname->setText(Unresolvable);
        f.Timer2.stop();
        f.Dispatch([&f] { f.TimerTimer(); });
        QCOMPARE(f.mem_out->Lines().mid(4).last(3), (QStringList{Fail, StatusLine::Quiting, Rule}));
        const QStringList log = LogLines(fx.ReadFile(fx.LogPath()));
        QCOMPARE(log, (Header + QStringList(9, Fail) + QStringList{Rule, Rule}));
        // Saved at the close, pinging still on and the host as it was then.
        TSettings saved = SettingsFile::Defaults(fx.SettingsDir());
        QVERIFY(!SettingsFile::Load(fx.ReadFile(fx.SettingsPath()), saved));
        QVERIFY(saved.Enabled);
        QCOMPARE(saved.Host, Unresolvable);
        // The rest of the step still ran: the host moved on and the flash started.
        QVERIFY(QStringList(s.Hosts).contains(f.edt_hostname->text()));
        QVERIFY(f.Timer2.isActive());
        QVERIFY(!f.isVisible());
        QCOMPARE(fx.ExitCodes, QList<int>{0});
    }

    void lineShowsTheNameTheLookupGave_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("line");
        QTest::newRow("dotted without reverse entry")
            << "127.0.0.9" << Line(QStringLiteral("Sent to host."), QStringLiteral("Name unavailable"));
        QTest::newRow("dotted with reverse entry") << "127.0.0.1" << Sent;
        QTest::newRow("alias") << "alias.test" << Line(QStringLiteral("Sent to host."), QStringLiteral("canonical.test"));
        QTest::newRow("unresolvable, as typed") << "NoWhere.Invalid"
                                                << Line(QStringLiteral("Can't resolve."), QStringLiteral("NoWhere.Invalid"));
    }
    void lineShowsTheNameTheLookupGave()
    {
        QFETCH(QString, host);
        QFETCH(QString, line);
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        f.edt_hostname->setText(host);
        f.TimerTimer();
        QCOMPARE(f.mem_out->LastLine(), line);
    }

    void unansweredEchoIsNoResponseInRedThenBlack()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        f.ping.TimeOut = 100;
        NetSandbox::SetIgnoreEcho(true);
        f.TimerTimer();
        NetSandbox::SetIgnoreEcho(false);
        QCOMPARE(f.mem_out->LastLine(), Line(QStringLiteral("No response."), QStringLiteral("localhost")));
        QCOMPARE(f.mem_out->LineColor(4), QColor(Qt::red));
        f.TimerTimer();
        QCOMPARE(f.mem_out->LastLine(), Sent);
        QCOMPARE(f.mem_out->LineColor(5), QColor(Qt::black));
        QCOMPARE(f.mem_out->insertionColor(), QColor(Qt::black));
    }

    void logFile()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.LogToFile = true;
        TForm1& f = fx.Start(s);
        f.TimerTimer();
        QCOMPARE(LogLines(fx.ReadFile(fx.LogPath())), Header + QStringList{Sent});
        f.TimerTimer();
        QCOMPARE(LogLines(fx.ReadFile(fx.LogPath())), (Header + QStringList{Sent, Sent}));
        QVERIFY(QFile::remove(fx.LogPath()));
        f.TimerTimer();
        QCOMPARE(LogLines(fx.ReadFile(fx.LogPath())), Header + QStringList{Sent});
        // Switched off in the window: nothing more, also no rule at the close.
        f.LogToFile->setChecked(false);
        f.TimerTimer();
        f.close();
        QCOMPARE(LogLines(fx.ReadFile(fx.LogPath())), Header + QStringList{Sent});
    }

    void existingLogGetsNoHeader()
    {
        Fixture fx;
        QDir().mkpath(fx.SettingsDir());
        QFile old(fx.LogPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("something else\r\n");
        old.close();
        TSettings s = fx.Loopback();
        s.LogToFile = true;
        TForm1& f = fx.Start(s);
        f.TimerTimer();
        QVERIFY(f.close());
        QCOMPARE(fx.ReadFile(fx.LogPath()), ("something else\r\n" + Sent + "\r\n" + Rule + "\r\n").toUtf8());
    }

    void logInMissingDirectoryIsReportedAtEveryLine()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.LogToFile = true;
        s.HostCycle = true;
        s.LogFile = fx.Dir.path() + QStringLiteral("/missing/Keepwire.log");
        TForm1& f = fx.Start(s);
        f.Timer2.stop();
        f.Dispatch([&f] { f.TimerTimer(); });
        f.Dispatch([&f] { f.TimerTimer(); });
        const QString report = QStringLiteral("Cannot create log file %1: No such file or directory.").arg(s.LogFile);
        QCOMPARE(fx.Reports(), (QStringList{report, report}));
        QCOMPARE(f.mem_out->Lines().mid(4), (QStringList{Sent, Sent}));
        // The rest of the step was skipped: no host step, no flash.
        QCOMPARE(f.edt_hostname->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(!f.Timer2.isActive());
        // A close that cannot log its rule is abandoned; the program runs on.
        QVERIFY(!f.close());
        QCOMPARE(fx.Reports().size(), 3);
        QVERIFY(fx.ExitCodes.isEmpty());
        QVERIFY(f.Timer.isActive());
    }

    void logThatCannotBeWrittenIsLeftIntact_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a directory at its path") << "directory" << "Is a directory";
        QTest::newRow("a file on a read-only mount") << "read-only" << "Read-only file system";
        QTest::newRow("a pipe nobody reads") << "pipe" << "No such device or address";
    }
    void logThatCannotBeWrittenIsLeftIntact()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Fixture fx;
        QDir().mkpath(fx.SettingsDir());
        const QByteArray path = QFile::encodeName(fx.LogPath());
        const QByteArray old = "an older log\r\n";
        if (kind == "directory") {
            QVERIFY(QDir().mkpath(fx.LogPath()));
        } else if (kind == "pipe") {
            QVERIFY(::mkfifo(path.constData(), 0600) == 0);
        } else {
            // The test's own mount namespace: root could write a read-only file.
            QFile file(fx.LogPath());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
            file.close();
            QVERIFY(::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0);
            QVERIFY(::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0);
        }
        TSettings s = fx.Loopback();
        s.LogToFile = true;
        TForm1& f = fx.Start(s);
        f.Dispatch([&f] { f.TimerTimer(); });
        QCOMPARE(fx.Reports(), QStringList{QStringLiteral("Cannot open log file %1: %2.").arg(fx.LogPath(), reason)});
        if (kind == "directory") {
            QVERIFY(QFileInfo(fx.LogPath()).isDir());
        } else if (kind == "read-only") {
            QCOMPARE(fx.ReadFile(fx.LogPath()), old);
            QVERIFY(::umount2(path.constData(), MNT_DETACH) == 0);
        }
    }

    void clearLogThenAPing()
    {
        Fixture fx;
        TSettings s = fx.Loopback();
        s.LogToFile = true;
        TForm1& f = fx.Start(s);
        f.TimerTimer();
        QTest::mouseClick(f.ClearLog_btn, Qt::LeftButton);
        QCOMPARE(f.mem_out->Lines(), QStringList());
        f.TimerTimer();
        QCOMPARE(f.mem_out->Lines(), QStringList{Sent});
        QCOMPARE(LogLines(fx.ReadFile(fx.LogPath())), (Header + QStringList{Sent, Sent}));
    }

    void statusWindow()
    {
        Fixture fx;
        TForm1& f = fx.Start(fx.Loopback());
        QCOMPARE(f.mem_out->Lines(), Header);
        QCOMPARE(Header.size(), 4);
        QCOMPARE(Header.last(), Rule);
        QVERIFY(f.mem_out->isReadOnly());
        QCOMPARE(f.mem_out->lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(f.mem_out->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(f.mem_out->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!f.mem_out->isUndoRedoEnabled());
        QCOMPARE(f.mem_out->viewport()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!(f.mem_out->focusPolicy() & Qt::TabFocus));
        QCOMPARE(f.mem_out->toolTip(), QStringLiteral("Status Window"));
        QCOMPARE(f.ClearLog_btn->text(), QStringLiteral("&Clear Log"));
        QCOMPARE(f.ClearLog_btn->toolTip(), QStringLiteral("Clears Status Window"));
        QCOMPARE(f.SentPings->toolTip(), QStringLiteral("Sent Pings"));
        QCOMPARE(f.FailedPings->toolTip(), QStringLiteral("Failed Pings in a row"));
        QVERIFY(f.FailedPings->font().bold());
        QCOMPARE(f.FailedPings->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
};

KW_ISOLATED_TEST_MAIN(OutcomesTest)
#include "tst_outcomes.moc"
