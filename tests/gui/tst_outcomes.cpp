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
QString line(const QString& outcome, const QString& host)
{
    return QStringLiteral("[12/21/97 - 14:03:07] ") + outcome + QStringLiteral(" (") + host + QLatin1Char(')');
}
const QString Fail = line(QStringLiteral("Can't resolve."), Unresolvable);
const QString Sent = line(QStringLiteral("Sent to host."), QStringLiteral("localhost"));
const QStringList Header = StatusLine::statusHeader();

QStringList logLines(const QByteArray& bytes)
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
    static void ping(Fixture& fx, int n, bool fail)
    {
        for (int i = 0; i < n; ++i) {
            fx.app->mainWindow().hostEdit()->setText(fail ? Unresolvable : QStringLiteral("127.0.0.1"));
            fx.tick();
        }
    }

private slots:
    void nineFailuresASuccessNineFailures()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.actOnTenFailures = true;
        MainWindow& f = fx.start(s);
        ping(fx, 9, true);
        ping(fx, 1, false);
        ping(fx, 9, true);
        QCOMPARE(f.failuresInARowLabel()->text(), QStringLiteral("9"));
        QCOMPARE(f.sentCountLabel()->text(), QStringLiteral("1"));
        QVERIFY(f.activeCheckBox()->isChecked());
        QCOMPARE(f.statusWindow()->lines().size(), 4 + 19);
    }

    void tenFailuresDisable()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.actOnTenFailures = true;
        s.logToFile = true;
        MainWindow& f = fx.start(s);
        ping(fx, 10, true);
        QVERIFY(!f.activeCheckBox()->isChecked());
        QCOMPARE(f.failuresInARowLabel()->text(), QStringLiteral("10"));
        QCOMPARE(f.statusWindow()->lines().mid(4).last(2), (QStringList{Fail, StatusLine::Disabling}));
        QVERIFY(f.settingsChanged());
        f.pollApply();
        QVERIFY(f.applyButton()->isEnabled());
        const QStringList log = logLines(fx.readFile(fx.logPath()));
        QCOMPARE(log, (Header + QStringList(9, Fail) + QStringList{StatusLine::Disabling}));
        // Pinging stays off; switching it on resets the count.
        ping(fx, 1, true);
        QCOMPARE(f.failuresInARowLabel()->text(), QStringLiteral("10"));
        f.activeCheckBox()->setChecked(true);
        QCOMPARE(f.failuresInARowLabel()->text(), QStringLiteral("0"));
    }

    void actionSwitchedOnAfterTheTenthDoesNotFire()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        ping(fx, 12, true);
        f.tenFailuresCheckBox()->setChecked(true);
        ping(fx, 10, true);
        QCOMPARE(f.failuresInARowLabel()->text(), QStringLiteral("22"));
        QVERIFY(f.activeCheckBox()->isChecked());
        f.activeCheckBox()->setChecked(false);
        QCOMPARE(f.failuresInARowLabel()->text(), QStringLiteral("22"));  // switching off keeps the count
    }

    void tenFailuresQuit()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.actOnTenFailures = true;
        s.tenFailuresAction = TenFailuresAction::Quit;
        s.logToFile = true;
        s.hostCycle = true;
        MainWindow& f = fx.start(s);
        fx.app->start();
        QVERIFY(f.isVisible());
        ping(fx, 9, true);
        f.hostEdit()->setText(Unresolvable);
        fx.tray().flashTimer().stop();
        fx.tick();
        QCOMPARE(f.statusWindow()->lines().mid(4).last(3), (QStringList{Fail, StatusLine::Quiting, Rule}));
        const QStringList log = logLines(fx.readFile(fx.logPath()));
        QCOMPARE(log, (Header + QStringList(9, Fail) + QStringList{Rule, Rule}));
        // Saved at the close, pinging still on and the host as it was then.
        Settings saved = Settings::defaults(fx.settingsDir());
        QVERIFY(!SettingsFile::load(fx.readFile(fx.settingsPath()), saved));
        QVERIFY(saved.enabled);
        QCOMPARE(saved.host, Unresolvable);
        // The rest of the step still ran: the host moved on and the flash started.
        QVERIFY(QStringList(s.hosts).contains(f.hostEdit()->text()));
        QVERIFY(fx.tray().flashTimer().isActive());
        QVERIFY(!f.isVisible());
        QCOMPARE(fx.exitCodes, QList<int>{0});
    }

    void lineShowsTheNameTheLookupGave_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("line");
        QTest::newRow("dotted without reverse entry")
            << "127.0.0.9" << line(QStringLiteral("Sent to host."), QStringLiteral("Name unavailable"));
        QTest::newRow("dotted with reverse entry") << "127.0.0.1" << Sent;
        QTest::newRow("alias") << "alias.test"
                               << line(QStringLiteral("Sent to host."), QStringLiteral("canonical.test"));
        QTest::newRow("unresolvable, as typed")
            << "NoWhere.Invalid" << line(QStringLiteral("Can't resolve."), QStringLiteral("NoWhere.Invalid"));
    }
    void lineShowsTheNameTheLookupGave()
    {
        QFETCH(QString, host);
        QFETCH(QString, line);
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        f.hostEdit()->setText(host);
        fx.pingNow();
        QCOMPARE(f.statusWindow()->lastLine(), line);
    }

    void unansweredEchoIsNoResponseInRedThenBlack()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        fx.controller().pinger().setTimeOutMs(100);
        NetSandbox::setIgnoreEcho(true);
        fx.pingNow();
        NetSandbox::setIgnoreEcho(false);
        QCOMPARE(f.statusWindow()->lastLine(), line(QStringLiteral("No response."), QStringLiteral("localhost")));
        QCOMPARE(f.statusWindow()->lineColour(4), QColor(Qt::red));
        fx.pingNow();
        QCOMPARE(f.statusWindow()->lastLine(), Sent);
        QCOMPARE(f.statusWindow()->lineColour(5), QColor(Qt::black));
    }

    void logFile()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.logToFile = true;
        MainWindow& f = fx.start(s);
        fx.pingNow();
        QCOMPARE(logLines(fx.readFile(fx.logPath())), Header + QStringList{Sent});
        fx.pingNow();
        QCOMPARE(logLines(fx.readFile(fx.logPath())), (Header + QStringList{Sent, Sent}));
        QVERIFY(QFile::remove(fx.logPath()));
        fx.pingNow();
        QCOMPARE(logLines(fx.readFile(fx.logPath())), Header + QStringList{Sent});
        // Switched off in the window: nothing more, also no rule at the close.
        f.logToFileCheckBox()->setChecked(false);
        fx.pingNow();
        f.close();
        QCOMPARE(logLines(fx.readFile(fx.logPath())), Header + QStringList{Sent});
    }

    void existingLogGetsNoHeader()
    {
        Fixture fx;
        QDir().mkpath(fx.settingsDir());
        QFile old(fx.logPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("something else\r\n");
        old.close();
        Settings s = fx.loopback();
        s.logToFile = true;
        MainWindow& f = fx.start(s);
        fx.pingNow();
        QVERIFY(f.close());
        QCOMPARE(fx.readFile(fx.logPath()), ("something else\r\n" + Sent + "\r\n" + Rule + "\r\n").toUtf8());
    }

    void logInMissingDirectoryIsReportedAtEveryLine()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.logToFile = true;
        s.hostCycle = true;
        s.logFile = fx.dir.path() + QStringLiteral("/missing/Keepwire.log");
        MainWindow& f = fx.start(s);
        fx.tray().flashTimer().stop();
        fx.tick();
        fx.tick();
        const QString report = QStringLiteral("Cannot create log file %1: No such file or directory.").arg(s.logFile);
        QCOMPARE(fx.reports(), (QStringList{report, report}));
        QCOMPARE(f.statusWindow()->lines().mid(4), (QStringList{Sent, Sent}));
        // The rest of the step was skipped: no host step, no flash.
        QCOMPARE(f.hostEdit()->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(!fx.tray().flashTimer().isActive());
        // A close that cannot log its rule is abandoned; the program runs on.
        QVERIFY(!f.close());
        QCOMPARE(fx.reports().size(), 3);
        QVERIFY(fx.exitCodes.isEmpty());
        QVERIFY(fx.controller().pingTimer().isActive());
    }

    void logThatCannotBeWrittenIsLeftIntact_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a directory at its path") << "directory"
                                                 << "Is a directory";
        QTest::newRow("a file on a read-only mount") << "read-only"
                                                     << "Read-only file system";
        QTest::newRow("a pipe nobody reads") << "pipe"
                                             << "No such device or address";
    }
    void logThatCannotBeWrittenIsLeftIntact()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Fixture fx;
        QDir().mkpath(fx.settingsDir());
        const QByteArray path = QFile::encodeName(fx.logPath());
        const QByteArray old = "an older log\r\n";
        if (kind == "directory") {
            QVERIFY(QDir().mkpath(fx.logPath()));
        } else if (kind == "pipe") {
            QVERIFY(::mkfifo(path.constData(), 0600) == 0);
        } else {
            // The test's own mount namespace: root could write a read-only file.
            QFile file(fx.logPath());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
            file.close();
            QVERIFY(::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0);
            QVERIFY(::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0);
        }
        Settings s = fx.loopback();
        s.logToFile = true;
        fx.start(s);
        fx.tick();
        QCOMPARE(fx.reports(), QStringList{QStringLiteral("Cannot open log file %1: %2.").arg(fx.logPath(), reason)});
        if (kind == "directory") {
            QVERIFY(QFileInfo(fx.logPath()).isDir());
        } else if (kind == "read-only") {
            QCOMPARE(fx.readFile(fx.logPath()), old);
            QVERIFY(::umount2(path.constData(), MNT_DETACH) == 0);
        }
    }

    void clearLogThenAPing()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.logToFile = true;
        MainWindow& f = fx.start(s);
        fx.pingNow();
        QTest::mouseClick(f.clearLogButton(), Qt::LeftButton);
        QCOMPARE(f.statusWindow()->lines(), QStringList());
        fx.pingNow();
        QCOMPARE(f.statusWindow()->lines(), QStringList{Sent});
        QCOMPARE(logLines(fx.readFile(fx.logPath())), (Header + QStringList{Sent, Sent}));
    }

    // The header in black to start with; each line then keeps the colour it
    // came with, also the first one after a clear, and markup stays text.
    // What the status page says of itself, as users and their screen readers meet it.
    void statusPageTexts_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        auto row = [](const char* widget, const char* property, const QVariant& value) {
            QTest::addRow("%s %s", widget, property) << QString::fromLatin1(widget) << QByteArray(property) << value;
        };
        row("statusWindow", "toolTip", QStringLiteral("Status Window"));
        row("statusWindow", "readOnly", true);
        row("statusWindow", "undoRedoEnabled", false);
        row("clearLogButton", "text", QStringLiteral("&Clear Log"));
        row("clearLogButton", "toolTip", QStringLiteral("Clears Status Window"));
        row("sentCountLabel", "toolTip", QStringLiteral("Sent Pings"));
        row("failuresInARowLabel", "toolTip", QStringLiteral("Failed Pings in a row"));
    }
    void statusPageTexts()
    {
        QFETCH(QString, widget);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        auto* found = f.findChild<QWidget*>(widget);
        QVERIFY(found);
        QCOMPARE(found->property(property.constData()), value);
    }

    // A failure count stands out: bold and red.
    void failuresInARowStandsOut()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        QVERIFY(f.failuresInARowLabel()->font().bold());
        QCOMPARE(f.failuresInARowLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    }

    void statusLinesKeepTheirOrderAndColour()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        StatusWindow& window = *f.statusWindow();
        QCOMPARE(window.lines(), Header);
        QCOMPARE(Header.size(), 4);  // the other tests count past it
        QCOMPARE(Header.last(), Rule);
        for (int i = 0; i < Header.size(); ++i)
            QCOMPARE(window.lineColour(i), QColor(Qt::black));

        const QString markup = QStringLiteral("<b>bold?</b> &amp; <br>");
        window.addLine(Fail, Qt::red);
        window.addLine(Sent, Qt::black);
        window.addLine(markup, Qt::red);
        QCOMPARE(window.lines().mid(Header.size()), (QStringList{Fail, Sent, markup}));
        QCOMPARE(window.lastLine(), markup);
        QCOMPARE(window.lineColour(Header.size()), QColor(Qt::red));
        QCOMPARE(window.lineColour(Header.size() + 1), QColor(Qt::black));
        QCOMPARE(window.lineColour(Header.size() + 2), QColor(Qt::red));

        window.clear();
        QCOMPARE(window.lines(), QStringList());
        QCOMPARE(window.lastLine(), QString());
        window.addLine(Fail, Qt::red);
        window.addLine(Sent, Qt::black);
        QCOMPARE(window.lines(), (QStringList{Fail, Sent}));
        QCOMPARE(window.lineColour(0), QColor(Qt::red));
        QCOMPARE(window.lineColour(1), QColor(Qt::black));
    }

    // A long run: every line stays, in order and colour; the view is back on
    // the newest line even after the user scrolled up; keys change nothing
    // and no undo history piles up.
    void statusWindowFollowsTheNewestLine()
    {
        StatusWindow window;
        window.resize(300, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto colourOf = [](int i) { return i % 3 ? QColor(Qt::black) : QColor(Qt::red); };
        QStringList added;
        for (int i = 0; i < 2000; ++i) {
            added << QStringLiteral("[12/21/97 - 14:03:07] line %1").arg(i);
            window.addLine(added.last(), colourOf(i));
        }
        QCOMPARE(window.lines(), added);
        QCOMPARE(window.lastLine(), added.last());
        for (int i = 0; i < added.size(); ++i)
            QCOMPARE(window.lineColour(i), colourOf(i));

        QScrollBar* bar = window.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(0);
        window.addLine(Sent, Qt::black);
        QCOMPARE(bar->value(), bar->maximum());

        window.setFocus();
        QTest::keyClicks(&window, QStringLiteral("x"));
        QTest::keyClick(&window, Qt::Key_Backspace);
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(window.lines().size(), added.size() + 1);
        QCOMPARE(window.lastLine(), Sent);
        QCOMPARE(window.document()->availableUndoSteps(), 0);
    }
};

KW_ISOLATED_TEST_MAIN(OutcomesTest)
#include "tst_outcomes.moc"
