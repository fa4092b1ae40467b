// SPDX-License-Identifier: GPL-3.0-or-later
// Each echo's outcome as the user meets it: the status window, the counters,
// the ten-failures action and the log file.
#include "Fixture.h"
#include "IgnoringEcho.h"
#include "NetSandbox.h"
#include "gui/WholeNumberLineEdit.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {
// The top-level name "invalid" is reserved never to resolve, so an echo to this host fails at the
// lookup and needs no time-out.
const QString Unresolvable = QStringLiteral("nowhere.invalid");
// Fifty-nine dashes: the last line of the header, and also the line written to the log when the
// window closes.
const QString Rule = QString(59, QLatin1Char('-'));
// Builds a whole expected line, so line("No response.", "localhost") gives "[12/21/97 - 14:03:07]
// No response. (localhost)". The stamp is a constant, so comparisons hold only while the program
// under test is given that same moment as its time.
QString line(const QString& outcome, const QString& host)
{
    return QStringLiteral("[12/21/97 - 14:03:07] ") + outcome + QStringLiteral(" (") + host + QLatin1Char(')');
}
// Constants in one source file are initialised from top to bottom, so Unresolvable has to stay
// above this one.
const QString Fail = line(QStringLiteral("Can't resolve."), Unresolvable);
const QString Sent = line(QStringLiteral("Sent to host."), QStringLiteral("localhost"));
// Four lines long, which statusLinesKeepTheirOrderAndColour checks. The literal 4 in mid(4),
// lineColour(4) and lineStart(4) stands for this length and has to change with it.
const QStringList Header = StatusLine::statusHeader();

// Splits a log into its lines without their endings: "a\r\nb\r\n" gives {a, b}. The final ending
// is cut off first, or the list would end in an extra empty string.
QStringList logLines(const QByteArray& bytes)
{
    // Splitting an empty string would give a list of one empty line, not an empty list.
    if (bytes.isEmpty())
        return {};
    // Where asserts are compiled in, a log whose last line was cut short stops the run here,
    // before chopped(2) could take two characters of real text.
    Q_ASSERT(bytes.endsWith("\r\n"));
    return QString::fromUtf8(bytes.chopped(2)).split(QStringLiteral("\r\n"));
}
}

// Tests of the whole program make their own Fixture, so counters, log and settings do not carry
// over from one to the next; tests of the status window alone make a bare StatusWindow. A slot
// whose name ends in _data fills the table for the slot of the same name, which then runs once per
// row. Checks follow a tick or pingNow directly, so those calls must return only once the outcome
// is in.
class OutcomesTest : public QObject {
    Q_OBJECT

    // Pings n times, to a host that fails at once or to loopback.
    static void ping(Fixture& fx, int n, bool fail)
    {
        // The host is typed anew before each tick, because with host cycling on a tick leaves
        // another host in the field.
        for (int i = 0; i < n; ++i) {
            control<QLineEdit>(fx.app->mainWindow(), Tab::Main, "hostEdit")
                ->setText(fail ? Unresolvable : QStringLiteral("127.0.0.1"));
            // A tick pings only while pinging is switched on; tenFailuresDisable relies on this
            // when it calls ping after the action has fired.
            fx.tick();
        }
    }

private slots:
    // Eighteen failures in all, but never more than nine in a row: the success between them sets
    // the count back to 0, so the action must not fire.
    void nineFailuresASuccessNineFailures()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.actOnTenFailures = true;
        MainWindow& f = fx.start(s);
        ping(fx, 9, true);
        ping(fx, 1, false);
        ping(fx, 9, true);
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("9"));
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("1"));
        QVERIFY(control<QCheckBox>(f, Tab::Main, "activeCheckBox")->isChecked());
        // The four header lines, then one line for each of the 9 + 1 + 9 echoes. An action that
        // fired would have added a line of its own.
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lines().size(), 4 + 19);
    }

    // The tenth failure in a row unticks the active box, which counts as an unsaved change to the
    // settings, and adds a line that says so.
    void tenFailuresDisable()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.actOnTenFailures = true;
        s.logToFile = true;
        MainWindow& f = fx.start(s);
        ping(fx, 10, true);
        QVERIFY(!control<QCheckBox>(f, Tab::Main, "activeCheckBox")->isChecked());
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("10"));
        // mid(4) drops the header. In the window the tenth failure keeps its own line and the
        // Disabling line follows it.
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lines().mid(4).last(2),
                 (QStringList{Fail, StatusLine::Disabling}));
        QVERIFY(settingsChanged(f));
        // The Apply button follows the settings only when they are polled, so the poll has to come
        // before the check that it is enabled.
        f.pollApply();
        QVERIFY(control<QPushButton>(f, "applyButton")->isEnabled());
        const QStringList log = logLines(TestFiles::read(fx.logPath()));
        // The log differs from the window: it holds nine failures, and the Disabling line stands
        // where the tenth would be.
        QCOMPARE(log, (Header + QStringList(9, Fail) + QStringList{StatusLine::Disabling}));
        // Pinging stays off; switching it on resets the count.
        ping(fx, 1, true);
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("10"));
        control<QCheckBox>(f, Tab::Main, "activeCheckBox")->setChecked(true);
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("0"));
    }

    // The action fires on reaching ten, not on any count of ten or more. Twelve failures pass with
    // the option off; after it is ticked the count runs on from 13 to 22 and pinging stays active.
    void actionSwitchedOnAfterTheTenthDoesNotFire()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        ping(fx, 12, true);
        control<QCheckBox>(f, Tab::Settings, "tenFailuresCheckBox")->setChecked(true);
        ping(fx, 10, true);
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("22"));
        QVERIFY(control<QCheckBox>(f, Tab::Main, "activeCheckBox")->isChecked());
        control<QCheckBox>(f, Tab::Main, "activeCheckBox")->setChecked(false);
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(),
                 QStringLiteral("22"));  // switching off keeps the count
    }

    // Quitting on the tenth failure is followed through the window, the log, the saved settings
    // and the tray, all read after the program has ended. Host cycling is on so that the step to
    // the next host can be seen.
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
        // Only nine go through the helper. The tenth is made by hand below, so that the flash
        // timer can be stopped just before it.
        ping(fx, 9, true);
        control<QLineEdit>(f, Tab::Main, "hostEdit")->setText(Unresolvable);
        // The earlier pings may have left the timer running. Stopped here, it can be active at the
        // end only if the tenth ping started it.
        fx.tray().flashTimer().stop();
        fx.tick();
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lines().mid(4).last(3),
                 (QStringList{Fail, StatusLine::Quiting, Rule}));
        const QStringList log = logLines(TestFiles::read(fx.logPath()));
        // Neither the tenth failure nor the Quiting line reaches the log. It has two rules
        // instead, while the window ends in a single one; closing the window writes a rule, as
        // existingLogGetsNoHeader shows.
        QCOMPARE(log, (Header + QStringList(9, Fail) + QStringList{Rule, Rule}));
        // Saved at the close, pinging still on and the host as it was then.
        Settings saved = Settings::defaults(fx.settingsDir());
        // The file is loaded over the defaults, and a false result is the good one. Unlike the
        // disabling action, quitting must leave pinging on in the saved settings, or the next run
        // would start switched off.
        QVERIFY(!SettingsFile::load(TestFiles::read(fx.settingsPath()), saved));
        QVERIFY(saved.enabled);
        QCOMPARE(saved.host, Unresolvable);
        // The rest of the step still ran: the host moved on and the flash started.
        QVERIFY(QStringList(s.hosts).contains(control<QLineEdit>(f, Tab::Main, "hostEdit")->text()));
        QVERIFY(fx.tray().flashTimer().isActive());
        QVERIFY(!f.isVisible());
        // One entry with code 0: the program asked to end exactly once, although both the action
        // and the close were involved.
        QCOMPARE(fx.exitCodes, QList<int>{0});
    }

    // The host shown is the one the lookup settled on, not the one typed, except where the lookup
    // fails. The mixed case in the last row proves that the typed text is then shown unaltered.
    void lineShowsTheNameTheLookupGave_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("line");
        QTest::newRow("dotted without reverse entry")
            << "127.0.0.9" << line(QStringLiteral("Sent to host."), QStringLiteral("Name unavailable"));
        QTest::newRow("dotted with reverse entry") << "127.0.0.1" << Sent;
        // An alias is shown under its canonical name, so the typed name does not appear in the
        // line at all.
        QTest::newRow("alias") << "alias.test"
                               << line(QStringLiteral("Sent to host."), QStringLiteral("canonical.test"));
        QTest::newRow("unresolvable, as typed")
            << "NoWhere.Invalid" << line(QStringLiteral("Can't resolve."), QStringLiteral("NoWhere.Invalid"));
    }
    void lineShowsTheNameTheLookupGave()
    {
        QFETCH(QString, host);
        // This variable hides the function line() for the rest of the body, so the expected text
        // has to be built in the data slot.
        QFETCH(QString, line);
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        control<QLineEdit>(f, Tab::Main, "hostEdit")->setText(host);
        fx.pingNow();
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lastLine(), line);
    }

    void unansweredEchoIsNoResponseInRedThenBlack()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        // The default wait would only slow the test. A tenth of a second is ample on loopback,
        // where the second ping still has to be answered within it.
        fx.controller().setTimeOutMs(100);
        {
            // Echoes go unanswered for as long as this object lives. It needs a name, since a
            // temporary would be gone before the ping, and the braces end it before the second
            // ping, which must succeed.
            const IgnoringEcho ignoring;
            fx.pingNow();
        }
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lastLine(),
                 line(QStringLiteral("No response."), QStringLiteral("localhost")));
        // Index 4 is the first line after the four of the header, and index 5 below is the second
        // ping's. The red must not carry over to it.
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lineColour(4), QColor(Qt::red));
        fx.pingNow();
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lastLine(), Sent);
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lineColour(5), QColor(Qt::black));
    }

    void logFile()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.logToFile = true;
        MainWindow& f = fx.start(s);
        fx.pingNow();
        QCOMPARE(logLines(TestFiles::read(fx.logPath())), Header + QStringList{Sent});
        fx.pingNow();
        QCOMPARE(logLines(TestFiles::read(fx.logPath())), (Header + QStringList{Sent, Sent}));
        // The log is deleted while the program runs. The next ping must make a new file with a new
        // header, which would fail if the program went on writing to a file it had kept open.
        QVERIFY(QFile::remove(fx.logPath()));
        fx.pingNow();
        QCOMPARE(logLines(TestFiles::read(fx.logPath())), Header + QStringList{Sent});
        // Switched off in the window: nothing more, also no rule at the close.
        control<QCheckBox>(f, Tab::Main, "logToFileCheckBox")->setChecked(false);
        fx.pingNow();
        f.close();
        QCOMPARE(logLines(TestFiles::read(fx.logPath())), Header + QStringList{Sent});
    }

    // The header is written only when the log is created. A file that is already there is appended
    // to, whatever it holds: here the old line, one ping, then the rule of the close, each ended
    // by a carriage return and line feed.
    void existingLogGetsNoHeader()
    {
        Fixture fx;
        // The program has not run yet, so the test makes the directory itself before it can put a
        // file there.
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
        QCOMPARE(TestFiles::read(fx.logPath()), ("something else\r\n" + Sent + "\r\n" + Rule + "\r\n").toUtf8());
    }

    // Two ticks give two reports: a failure to log is told again for each line, and the lines
    // still reach the window. Host cycling is on only so that a host step, had it run, would
    // change the field.
    void logInMissingDirectoryIsReportedAtEveryLine()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.logToFile = true;
        s.hostCycle = true;
        // Nothing creates the directory "missing", so opening the file fails even though the name
        // itself is fine.
        s.logFile = fx.dir.path() + QStringLiteral("/missing/Keepwire.log");
        MainWindow& f = fx.start(s);
        // Stopped first, so that a timer found active after the ticks could only have been started
        // by them.
        fx.tray().flashTimer().stop();
        fx.tick();
        fx.tick();
        const QString report = QStringLiteral("Cannot create log file %1: No such file or directory.").arg(s.logFile);
        QCOMPARE(fx.reports(), (QStringList{report, report}));
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lines().mid(4), (QStringList{Sent, Sent}));
        // The rest of the step was skipped: no host step, no flash.
        QCOMPARE(control<QLineEdit>(f, Tab::Main, "hostEdit")->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(!fx.tray().flashTimer().isActive());
        // A close that cannot log its rule ends all the same, the fault
        // told already.
        QVERIFY(f.close());
        // Still the two from the ticks: the close adds no third report, although its rule could
        // not be written.
        QCOMPARE(fx.reports().size(), 2);
        QCOMPARE(fx.exitCodes, QList<int>{0});
        QVERIFY(!fx.controller().pingTimer().isActive());
    }

    // The reasons are the system's own texts for the error that opening each kind of path gives,
    // so the report has to pass the system's message on.
    void logThatCannotBeWrittenIsLeftIntact_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a directory at its path") << "directory"
                                                 << "Is a directory";
        QTest::newRow("a file on a read-only mount") << "read-only"
                                                     << "Read-only file system";
        // Opening a pipe for writing gives this error only when the open does not block. A
        // blocking open would wait for a reader and hang the program, and the test with it.
        QTest::newRow("a pipe nobody reads") << "pipe"
                                             << "No such device or address";
    }
    void logThatCannotBeWrittenIsLeftIntact()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Fixture fx;
        QDir().mkpath(fx.settingsDir());
        // The system calls below take the path as bytes in the file system's encoding, not as a
        // QString.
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
            // Binding the file onto itself makes it a mount of its own, which can then be made
            // read-only without touching the directory around it. It takes two calls, because
            // Linux ignores the read-only flag on the call that makes the bind.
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
            QCOMPARE(TestFiles::read(fx.logPath()), old);
            // While the file is a mount point it cannot be deleted, so the mount has to go before
            // the fixture's files can be cleared away. Detaching works even if something still
            // holds the file open.
            QVERIFY(::umount2(path.constData(), MNT_DETACH) == 0);
        }
    }

    // Clearing empties the window alone. The header does not come back there, and the log keeps
    // its earlier line and gets no second header.
    void clearLogThenAPing()
    {
        Fixture fx;
        Settings s = fx.loopback();
        s.logToFile = true;
        MainWindow& f = fx.start(s);
        fx.pingNow();
        QTest::mouseClick(control<QPushButton>(f, Tab::Main, "clearLogButton"), Qt::LeftButton);
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lines(), QStringList());
        fx.pingNow();
        QCOMPARE(control<StatusWindow>(f, Tab::Main, "statusWindow")->lines(), QStringList{Sent});
        QCOMPARE(logLines(TestFiles::read(fx.logPath())), (Header + QStringList{Sent, Sent}));
    }

    // The header in black to start with; each line then keeps the colour it
    // came with, also the first one after a clear, and markup stays text.
    // What the status page says of itself, as users and their screen readers meet it.
    void statusPageTexts_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        // Names the row after the widget and the property, so a failure tells which text is wrong.
        // The value is a QVariant because the table mixes strings and switches.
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
        f.show();  // the pages are made at the first show
        auto* found = f.findChild<QWidget*>(widget);
        QVERIFY(found);
        // A property the widget does not have reads as an invalid QVariant, so a misspelt name
        // fails here and does not pass unnoticed.
        QCOMPARE(found->property(property.constData()), value);
    }

    // A failure count stands out: bold and red.
    void failuresInARowStandsOut()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        // Checked before any ping, so the look belongs to the label itself and does not depend on
        // the count.
        QVERIFY(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->font().bold());
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->palette().color(QPalette::WindowText),
                 QColor(Qt::red));
    }

    void statusLinesKeepTheirOrderAndColour()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        StatusWindow& window = *control<StatusWindow>(f, Tab::Main, "statusWindow");
        QCOMPARE(window.lines(), Header);
        QCOMPARE(Header.size(), 4);  // the other tests count past it
        QCOMPARE(Header.last(), Rule);
        for (int i = 0; i < Header.size(); ++i)
            QCOMPARE(window.lineColour(i), QColor(Qt::black));

        // Were lines taken as rich text, the tags would vanish and the entity would come back as a
        // plain ampersand.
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
        // With no lines left, the last line is an empty string and asking for it is allowed.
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
        // The widget stands on its own here, so it starts without the header and line i has index
        // i.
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
        // Two thousand lines cannot fit in 120 pixels; without a range to scroll, the checks on
        // the bar's value would prove nothing.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        // Stands for the user scrolling to the top. The next line added must bring the view back
        // to the end.
        bar->setValue(0);
        window.addLine(Sent, Qt::black);
        QCOMPARE(bar->value(), bar->maximum());

        window.setFocus();
        QTest::keyClicks(&window, QStringLiteral("x"));
        QTest::keyClick(&window, Qt::Key_Backspace);
        QTest::keyClick(&window, Qt::Key_Return);
        // The 2000 lines of the loop and the one added after scrolling; neither the typed letter,
        // Backspace nor Return may change that.
        QCOMPARE(window.lines().size(), added.size() + 1);
        QCOMPARE(window.lastLine(), Sent);
        // Lines are kept as records, never as an editable document.
        QCOMPARE(window.property("undoRedoEnabled"), QVariant(false));
    }

    // Lines are kept in parts (their digits apart from the rest); whatever
    // they hold, they come back as they went in, also among lines like them.
    void statusLinesComeBackAsTheyWereAdded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("status line") << Sent;
        QTest::newRow("leading zeros") << QStringLiteral("[01/02/03 - 00:00:09] Sent to host. (10.0.0.1)");
        // Twenty-three digits overflow a 64-bit integer, and 0042 read as a number would come back
        // as 42.
        QTest::newRow("more digits than a number holds") << QStringLiteral("12345678901234567890123 and 0042");
        QTest::newRow("only digits") << QStringLiteral("0000000000000000000");
        QTest::newRow("empty") << QString();
        // Arabic-Indic digits count as digits in Unicode but are not 0 to 9. Taken for ordinary
        // ones, they would come back in the wrong script.
        QTest::newRow("other scripts' digits") << QStringLiteral("[\u0661\u0662/\u0662\u0661] \u00e9t\u00e9 9");
        // U+FDD0 is a noncharacter, a code that programs may use as an internal marker. A line
        // that itself holds it must still come back whole.
        QTest::newRow("noncharacter") << QStringLiteral("a\uFDD0b 12");
        QTest::newRow("markup") << QStringLiteral("<b>1</b> &amp; 2");
    }
    void statusLinesComeBackAsTheyWereAdded()
    {
        QFETCH(QString, text);
        StatusWindow window;
        QStringList added;
        for (int i = 0; i < 300; ++i) {
            // Odd lines are the text itself, even ones the same with each 1 turned into 7, so
            // where the text has a 1, neighbours share their shape and differ only in digits. The
            // length stays the same, which the offset below relies on.
            added << (i % 2 ? text : QString(text).replace(QLatin1Char('1'), QLatin1Char('7')));
            window.addLine(added.last(), Qt::black);
        }
        QCOMPARE(window.lines(), added);
        QCOMPARE(window.text(0, window.characterCount()), added.join(QLatin1Char('\n')));
        QCOMPARE(window.lineStart(299), qint64(299) * (text.size() + 1));
        QCOMPARE(window.lineAt(window.lineStart(299)), 299);
    }

    // Selecting with the mouse and the keys, and copying: the text comes out as
    // the lines read, joined by line breaks, and later lines leave it alone.
    void statusLinesAreSelectedAndCopied_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("copied");
        QTest::newRow("drag across a line break") << "drag" << (Sent.mid(3) + QLatin1Char('\n') + Fail.left(5));
        QTest::newRow("shift+click extends") << "shift" << (Sent.mid(3) + QLatin1Char('\n') + Fail.left(5));
        // The word ends before the full stop that follows it in the line, and the apostrophe and
        // space before it are not taken either.
        QTest::newRow("double-click takes a word") << "word" << QStringLiteral("resolve");
        QTest::newRow("ctrl+a takes every line") << "all" << (Header + QStringList{Sent, Fail}).join(QLatin1Char('\n'));
    }
    void statusLinesAreSelectedAndCopied()
    {
        QFETCH(QString, how);
        QFETCH(QString, copied);
        StatusWindow window;
        window.resize(600, 200);
        for (const QString& l : Header)
            window.addLine(l, Qt::black);
        window.addLine(Sent, Qt::black);
        window.addLine(Fail, Qt::red, StatusWindow::Emphasis::Strong);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The drag and the shift+click rows expect the same text, so what one row copied could
        // otherwise make the next pass.
        QGuiApplication::clipboard()->clear();

        const qint64 sent = window.lineStart(4);
        const qint64 fail = window.lineStart(5);
        QCOMPARE(window.line(4), Sent);
        // Just inside a character's left edge: the position before it.
        auto at = [&](qint64 offset) { return window.characterRect(offset).topLeft() + QPoint(1, 2); };
        // Sends one mouse event straight to the viewport, whose coordinates characterRect uses.
        // The argument held is the state after the event: the left button for a press or a move,
        // none for a release. A move has no button as its cause.
        auto mouse = [&](QEvent::Type type, const QPoint& p, Qt::MouseButtons held, Qt::KeyboardModifiers keys) {
            QMouseEvent e(type, p, window.viewport()->mapToGlobal(p),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, keys);
            QCoreApplication::sendEvent(window.viewport(), &e);
        };
        if (how == QLatin1String("drag")) {
            mouse(QEvent::MouseButtonPress, at(sent + 3), Qt::LeftButton, Qt::NoModifier);
            // A stop on the way, so the selection has to follow the pointer and end where the last
            // move left it, not at its first stop.
            mouse(QEvent::MouseMove, at(fail + 2), Qt::LeftButton, Qt::NoModifier);
            mouse(QEvent::MouseMove, at(fail + 5), Qt::LeftButton, Qt::NoModifier);
            mouse(QEvent::MouseButtonRelease, at(fail + 5), Qt::NoButton, Qt::NoModifier);
        } else if (how == QLatin1String("shift")) {
            // A plain click sets the fixed end of the selection; the shift+click that follows
            // moves only the other end.
            mouse(QEvent::MouseButtonPress, at(sent + 3), Qt::LeftButton, Qt::NoModifier);
            mouse(QEvent::MouseButtonRelease, at(sent + 3), Qt::NoButton, Qt::NoModifier);
            mouse(QEvent::MouseButtonPress, at(fail + 5), Qt::LeftButton, Qt::ShiftModifier);
            mouse(QEvent::MouseButtonRelease, at(fail + 5), Qt::NoButton, Qt::ShiftModifier);
        } else if (how == QLatin1String("word")) {
            // Two characters into the word, on its "s", so the selection has to grow in both
            // directions to take the whole word.
            const qint64 inWord = fail + Fail.indexOf(QStringLiteral("resolve")) + 2;
            // A double-click reaches a widget as press, release, double-click, release, and the
            // same order is kept here.
            mouse(QEvent::MouseButtonPress, at(inWord), Qt::LeftButton, Qt::NoModifier);
            mouse(QEvent::MouseButtonRelease, at(inWord), Qt::NoButton, Qt::NoModifier);
            mouse(QEvent::MouseButtonDblClick, at(inWord), Qt::LeftButton, Qt::NoModifier);
            mouse(QEvent::MouseButtonRelease, at(inWord), Qt::NoButton, Qt::NoModifier);
        } else {
            window.setFocus();
            QTest::keySequence(&window, QKeySequence::SelectAll);
        }
        QCOMPARE(window.selectedText(), copied);
        QTest::keySequence(&window, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);

        // The selection is painted in the palette's highlight.
        const QImage shot = window.viewport()->grab().toImage();
        // The smaller of the two ends is the first selected character, whichever way the selection
        // was made.
        const QRect selected = window.characterRect(std::min(window.selectionAnchor(), window.cursorPosition()));
        const QColor highlight = window.palette().color(QPalette::Active, QPalette::Highlight);
        // The pixel lies one row above the bottom of the character's cell, where the background
        // shows rather than the strokes. In a cell 16 high from 0, the centre is row 7 and the
        // sample row 14.
        QCOMPARE(shot.pixelColor(selected.center() + QPoint(0, selected.height() / 2 - 1)), highlight);

        window.addLine(Sent, Qt::black);
        // New lines go in after the selected ones, so the offsets of the selection still mark the
        // same text.
        QCOMPARE(window.selectedText(), copied);
        window.clear();
        QVERIFY(!window.hasSelection());
        QCOMPARE(window.selectedText(), QString());
    }

    // A screen reader reads every line through the text interface, and the
    // colour and weight each is drawn in; it can select too.
    void statusLinesAreReadOutWithTheirColours()
    {
        StatusWindow window;
        window.resize(400, 120);
        for (const QString& l : Header)
            window.addLine(l, Qt::black);
        window.addLine(Sent, Qt::black);
        window.addLine(Fail, Qt::red, StatusWindow::Emphasis::Strong);
        // Makes 607 lines in all: four of the header, Sent at 4, Fail at 5, these 600 and a last
        // failure at 606.
        for (int i = 0; i < 600; ++i)
            window.addLine(Sent, Qt::black);
        window.addLine(Fail, Qt::red, StatusWindow::Emphasis::Strong);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The interface belongs to Qt, which keeps it for the widget, so the test must not delete
        // it.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&window);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QVERIFY(a->state().readOnly);
        QVERIFY(a->state().multiLine);
        QAccessibleTextInterface* text = a->textInterface();
        QVERIFY(text);
        const QString all = window.lines().join(QLatin1Char('\n'));
        QCOMPARE(text->characterCount(), all.size());
        QCOMPARE(text->text(0, text->characterCount()), all);
        QCOMPARE(a->text(QAccessible::Value), all);

        // Each line, also past the first few hundred, found from any offset in it.
        const int lastFail = window.lineCount() - 1;
        // The first line, the rule, a success, a failure, a line far down and the last one. The
        // loop variable hides the function line() here.
        for (int line : {0, 3, 4, 5, 300, lastFail}) {
            // A line asked for by its boundary includes its line break; the last line has none.
            const QString expected = window.line(line) + (line < lastFail ? QStringLiteral("\n") : QString());
            const int start = static_cast<int>(window.lineStart(line));
            int from = -1, to = -1;
            QCOMPARE(text->textAtOffset(start + 2, QAccessible::LineBoundary, &from, &to), expected);
            QCOMPARE(from, start);
            QCOMPARE(text->text(from, to), expected);
            QCOMPARE(all.mid(start, window.line(line).size()), window.line(line));

            const bool failed = window.line(line) == Fail;
            const QColor shown = window.shownColour(line);
            const QString attributes = text->attributes(start + 1, &from, &to);
            QVERIFY2(attributes.contains(
                         QStringLiteral("color:rgb(%1,%2,%3);").arg(shown.red()).arg(shown.green()).arg(shown.blue())),
                     qPrintable(attributes));
            QVERIFY2(attributes.contains(QStringLiteral("font-weight:%1;").arg(failed ? QFont::Bold : QFont::Normal)),
                     qPrintable(attributes));
            // Unlike the text by line boundary above, the range of the attributes stops before the
            // line break.
            QCOMPARE(from, start);
            QCOMPARE(to, start + window.line(line).size());
            // A shade of red for a failure, however far it had to move to stay readable.
            QCOMPARE(shown.red() > shown.green() + 64, failed);
        }

        // The colour read out is the one painted: the newest line, a failure, is in view.
        const QImage shot = window.viewport()->grab().toImage();
        // Stretches the rectangle of the line's first character to the right by the width of the
        // picture, then cuts it to the picture, so that the search below stays within valid
        // pixels.
        const QRect row =
            window.characterRect(window.lineStart(lastFail)).adjusted(0, 0, shot.width(), 0) & shot.rect();
        bool painted = false;
        // One exact match is enough. Smoothed edges of the letters blend with the background, and
        // only the solid parts of strokes have the full colour.
        for (int y = row.top(); y <= row.bottom() && !painted; ++y)
            for (int x = row.left(); x <= row.right() && !painted; ++x)
                painted = shot.pixelColor(x, y) == window.shownColour(lastFail);
        QVERIFY(painted);

        // Selecting through the interface is the window's selection, and back.
        const int fail = static_cast<int>(window.lineStart(5));
        // The first argument is the number of the selection, not an offset. The window has a
        // single one, number 0.
        text->setSelection(0, fail, fail + 5);
        QCOMPARE(window.selectedText(), Fail.left(5));
        window.setSelection(3, 9);
        int from = -1, to = -1;
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &from, &to);
        // The end is exclusive: from 3 to 9 is the six characters at offsets 3 to 8.
        QCOMPARE(text->text(from, to), all.mid(3, 6));
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
    }
};

KW_ISOLATED_TEST_MAIN(OutcomesTest)
#include "tst_outcomes.moc"
