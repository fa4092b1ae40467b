// SPDX-License-Identifier: GPL-3.0-or-later
// The standard report as a user away from the screen meets it: a fault that
// comes back at every ping opens one box, and the pinging goes on under it.
#include "Fixture.h"
#include "gui/LowerCaseLineEdit.h"

#include <sys/mount.h>

namespace {

QList<QMessageBox*> openBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes << box;
    return boxes;
}

// A short wave file of silence.
bool writeWave(const QString& path)
{
    const QByteArray samples(4410, '\0');  // a tenth of a second, 16-bit mono
    QByteArray wave;
    auto le32 = [&](quint32 v) { wave.append(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [&](quint16 v) { wave.append(reinterpret_cast<const char*>(&v), 2); };
    wave.append("RIFF");
    le32(quint32(36 + samples.size()));
    wave.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(22050);
    le32(44100);
    le16(2);
    le16(16);
    wave.append("data");
    le32(quint32(samples.size()));
    wave.append(samples);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(wave) == wave.size();
}

void closeBoxes()
{
    for (QMessageBox* box : openBoxes())
        box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class TestReports : public QObject {
    Q_OBJECT

    // Set while a tick runs: a box that waits for its click inside the tick
    // is found by the watchdog, which closes it so the test goes on.
    bool m_inTick = false;
    bool m_tickWaited = false;

    void tickAsTheTimer(Fixture& fx)
    {
        QTimer watchdog;
        watchdog.setInterval(200);
        connect(&watchdog, &QTimer::timeout, this, [this] {
            if (m_inTick) {
                m_tickWaited = true;
                closeBoxes();
            }
        });
        watchdog.start();
        m_inTick = true;
        fx.timerTick();
        m_inTick = false;
    }

    Settings loggingTo(Fixture& fx, const QString& path)
    {
        Settings s = fx.loopback();
        s.logToFile = true;
        s.logFile = path;
        s.pingInterval = 1;
        return s;
    }

private slots:
    void init() { m_tickWaited = false; }
    void cleanup() { closeBoxes(); }

    // Eight minutes at one ping a minute with a log that cannot be written.
    void repeatingLogFaultOpensOneBox_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("report");
        QTest::newRow("directory") << QString() << QStringLiteral("Cannot open log file %1: Is a directory.");
        QTest::newRow("full disk") << QStringLiteral("/dev/full")
                                   << QStringLiteral("Cannot write to log file %1: No space left on device.");
    }
    void repeatingLogFaultOpensOneBox()
    {
        QFETCH(QString, log);
        QFETCH(QString, report);
        Fixture fx;
        MessageBoxes::setHook(nullptr);
        if (log.isEmpty()) {
            log = fx.logPath();
            QVERIFY(QDir().mkpath(log));
        }
        MainWindow& window = fx.start(loggingTo(fx, log));
        for (int minute = 0; minute < 8; ++minute)
            tickAsTheTimer(fx);
        QVERIFY2(!m_tickWaited, "a tick waited for the report's click");
        QCOMPARE(control<QLabel>(window, Tab::Main, "sentCountLabel")->text(), QStringLiteral("8"));
        const QList<QMessageBox*> boxes = openBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->text(), report.arg(log));
        QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Keepwire 2.2"));
    }

    // Closed, the box stays closed while the fault lasts; it comes back
    // once a line has gone in and the log fails anew.
    void logFaultReportedAgainAfterALine()
    {
        Fixture fx;
        MessageBoxes::setHook(nullptr);
        QVERIFY(QDir().mkpath(fx.logPath()));
        fx.start(loggingTo(fx, fx.logPath()));
        tickAsTheTimer(fx);
        QCOMPARE(openBoxes().size(), 1);
        closeBoxes();
        tickAsTheTimer(fx);
        tickAsTheTimer(fx);
        QCOMPARE(openBoxes().size(), 0);

        QVERIFY(QDir(fx.logPath()).removeRecursively());
        tickAsTheTimer(fx);
        QCOMPARE(openBoxes().size(), 0);
        QVERIFY(TestFiles::read(fx.logPath()).contains("Sent to host."));

        QVERIFY(QFile::remove(fx.logPath()) && QDir().mkpath(fx.logPath()));
        tickAsTheTimer(fx);
        QCOMPARE(openBoxes().size(), 1);
        QVERIFY(!m_tickWaited);
    }

    // The log's disk fills up between pings and is freed again: no line is
    // torn or glued to the next, and logging goes on.
    void fullDiskLeavesWholeLines()
    {
        Fixture fx;
        MessageBoxes::setHook(nullptr);
        const QString disk = fx.dir.path() + QStringLiteral("/disk");
        QVERIFY(QDir().mkpath(disk));
        QVERIFY(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=8k") == 0);
        const QString log = disk + QStringLiteral("/Keepwire.log");
        MainWindow& window = fx.start(loggingTo(fx, log));
        for (int i = 0; i < 3; ++i)
            tickAsTheTimer(fx);
        QFile filler(disk + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        while (filler.write(QByteArray(512, 'x')) == 512 && filler.flush()) {
        }
        filler.close();
        // Whole lines fill what is left of the log's page, then the rest fail.
        for (int i = 0; i < 120; ++i)
            tickAsTheTimer(fx);
        QCOMPARE(openBoxes().size(), 1);
        QVERIFY(filler.remove());
        for (int i = 0; i < 3; ++i)
            tickAsTheTimer(fx);
        QVERIFY(!m_tickWaited);
        QCOMPARE(control<QLabel>(window, Tab::Main, "sentCountLabel")->text(), QStringLiteral("126"));

        const QStringList lines = QString::fromLocal8Bit(TestFiles::read(log)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.last(), QString());  // ends with a whole line
        const QRegularExpression statusLine(
            QStringLiteral(R"(^\[\d\d/\d\d/\d\d - \d\d:\d\d:\d\d\] Sent to host\. \(.+\)$)"));
        for (const QString& line : lines.mid(4, lines.size() - 5))
            QVERIFY2(statusLine.match(line).hasMatch(), qPrintable(line));
        QVERIFY(lines.size() - 5 >= 6);
        QVERIFY(umount2(QFile::encodeName(disk).constData(), MNT_DETACH) == 0);
    }

    // No sound device at all: the fault is told once, and every ping's
    // record completes (line, counters, rotation, log), until a cue setting
    // changes and the fault is told again.
    void soundDeviceFaultToldOnce()
    {
        Fixture fx;
        QTemporaryFile noDevices;  // an ALSA without any card
        QVERIFY(noDevices.open());
        qputenv("SDL_AUDIODRIVER", "alsa");
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(noDevices.fileName()));
        QDir().mkpath(fx.settingsDir());
        const QString wave = fx.settingsDir() + QStringLiteral("/ding.wav");
        QVERIFY(writeWave(wave));
        Settings s = loggingTo(fx, fx.logPath());
        s.successCue = {true, wave};
        s.hostCycle = true;
        s.randomHosts = false;
        MainWindow& window = fx.start(s);
        for (int i = 0; i < 4; ++i)
            fx.timerTick();
        qputenv("SDL_AUDIODRIVER", "dummy");
        qunsetenv("ALSA_CONFIG_PATH");
        QCOMPARE(fx.reports().size(), 1);
        QVERIFY2(fx.reports().constFirst().startsWith(QStringLiteral("ALSA: Couldn't open audio device")),
                 qPrintable(fx.reports().constFirst()));
        QCOMPARE(control<QLabel>(window, Tab::Main, "sentCountLabel")->text(), QStringLiteral("4"));
        QCOMPARE(TestFiles::read(fx.logPath()).count("Sent to host."), 4);
        QCOMPARE(control<StatusWindow>(window, Tab::Main, "statusWindow")->lines().size(), 4 + 4);
        QCOMPARE(control<QLineEdit>(window, Tab::Main, "hostEdit")->text(),
                 QStringLiteral("127.0.0.2"));  // the list went round once

        qputenv("SDL_AUDIODRIVER", "alsa");
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(noDevices.fileName()));
        control<LowerCaseLineEdit>(window, Tab::Options, "successCuePathEdit")->setText(QStringLiteral("ding.wav"));
        control<LowerCaseLineEdit>(window, Tab::Options, "successCuePathEdit")->setText(wave);
        fx.timerTick();
        qputenv("SDL_AUDIODRIVER", "dummy");
        qunsetenv("ALSA_CONFIG_PATH");
        QCOMPARE(fx.reports().size(), 2);
    }

    // What the user just did is always answered, even with the same text
    // already on screen: Apply pings at once and its log line fails; an Exit
    // whose closing line cannot be logged ends all the same, the fault told.
    void userActionsAlwaysReported()
    {
        Fixture fx;
        MessageBoxes::setHook(nullptr);
        QVERIFY(QDir().mkpath(fx.logPath()));
        MainWindow& window = fx.start(loggingTo(fx, fx.logPath()));
        tickAsTheTimer(fx);
        QCOMPARE(openBoxes().size(), 1);
        window.setSettingsChanged(true);
        QTRY_VERIFY(control<QPushButton>(window, "applyButton")->isEnabled());
        QTest::mouseClick(control<QPushButton>(window, "applyButton"), Qt::LeftButton);
        fx.waitForPing();
        QCOMPARE(openBoxes().size(), 2);
        window.show();
        QVERIFY(window.close());
        QCOMPARE(openBoxes().size(), 2);
        QCOMPARE(fx.exitCodes, QList<int>{0});
    }
};

KW_ISOLATED_TEST_MAIN(TestReports)
#include "tst_reports.moc"
