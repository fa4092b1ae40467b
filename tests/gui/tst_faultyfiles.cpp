// SPDX-License-Identifier: GPL-3.0-or-later
// Files that fail the program on its way never stop it: a cue the sound
// system refuses leaves every ping step whole, and a log that cannot take the
// closing line never keeps the program from ending.
#include "Fixture.h"

namespace {

QString labelText(MainWindow& window, const char* name)
{
    window.show();
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
}

Settings loggingIntoAGoneFolder(const Fixture& fx)
{
    Settings s = fx.loopback();
    s.logToFile = true;
    s.logFile = fx.dir.path() + QStringLiteral("/gone/Keepwire.log");
    return s;
}

}

class TestFaultyFiles : public QObject {
    Q_OBJECT

private slots:
    void init() { qputenv("SDL_AUDIODRIVER", "dummy"); }

    void cueThatCannotBePlayedLeavesTheStepWhole_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("error cue, unanswered pings") << false;
        QTest::newRow("success cue, answered pings") << true;
    }
    void cueThatCannotBePlayedLeavesTheStepWhole()
    {
        QFETCH(bool, answered);
        Fixture fx;
        const QString sounds = fx.dir.path() + QStringLiteral("/data/keepwire");
        QVERIFY(QDir().mkpath(sounds));
        QFile bad(sounds + QStringLiteral("/bad.wav"));
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not a sound\n") > 0);
        bad.close();
        Settings s = fx.loopback();
        s.logToFile = true;
        (answered ? s.successCue : s.errorCue) = Cue{true, QStringLiteral("bad.wav")};
        if (!answered)
            s.host = QStringLiteral("unresolvable.test");
        MainWindow& window = fx.start(s);
        for (int i = 0; i < 4; ++i)
            fx.tick();
        QCOMPARE(labelText(window, answered ? "sentCountLabel" : "failuresInARowLabel"), QStringLiteral("4"));
        // Told once, naming the cue, its file and the remedy.
        QCOMPARE(fx.reports().size(), 1);
        const QString report = fx.reports().constFirst();
        QVERIFY2(report.startsWith(QStringLiteral("The %1 sound %2/bad.wav cannot be played: ")
                                       .arg(answered ? "success" : "error", sounds)),
                 qPrintable(report));
        QVERIFY2(report.endsWith(QStringLiteral("\nChoose another file for it, or switch it off, on the Options "
                                                "page.")),
                 qPrintable(report));
        // Every step logged its line.
        QCOMPARE(TestFiles::read(fx.logPath()).count(answered ? "Sent to host" : "resolve"), 4);
        // Told again once the cue's setting changed.
        s.errorCue.path = s.successCue.path = QStringLiteral("Bad.wav");
        fx.controller().setSettings(s);
        fx.tick();
        QCOMPARE(fx.reports().size(), 2);
    }

    // The settings are saved before the closing line: a log that cannot take
    // it is told once, and the program ends by the way it was asked to.
    void logThatCannotTakeTheClosingLineLetsTheProgramEnd_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("E&xit") << "exit" << 0;
        QTest::newRow("the close box") << "close" << 0;
        QTest::newRow("the tray's E&xit") << "tray" << 1;
    }
    void logThatCannotTakeTheClosingLineLetsTheProgramEnd()
    {
        QFETCH(QString, route);
        QFETCH(int, exitCode);
        Fixture fx;
        const Settings s = loggingIntoAGoneFolder(fx);
        MainWindow& window = fx.start(s);
        window.show();
        if (route == "exit")
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("exitButton")), Qt::LeftButton);
        else if (route == "close")
            window.close();
        else
            emit fx.tray().exitChosen();
        QCOMPARE(fx.exitCodes.last(), exitCode);
        QVERIFY(!window.isVisible());
        QCOMPARE(fx.reports(MessageBoxes::Kind::ErrorReport),
                 QStringList{QStringLiteral("Cannot create log file %1: No such file or directory.").arg(s.logFile)});
        QVERIFY(TestFiles::read(fx.settingsPath()).contains("LogToFile=1"));
    }

    void logFaultToldAtAPingIsNotToldAgainAtTheEnd()
    {
        Fixture fx;
        MainWindow& window = fx.start(loggingIntoAGoneFolder(fx));
        fx.tick();
        QCOMPARE(fx.reports().size(), 1);
        window.show();
        window.close();
        QCOMPARE(fx.exitCodes, QList<int>{0});
        QCOMPARE(fx.reports().size(), 1);
    }
};

QTEST_MAIN(TestFaultyFiles)
#include "tst_faultyfiles.moc"
