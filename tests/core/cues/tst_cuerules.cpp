// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up check of the cue files and the cue after a ping, with a fake
// error dialog and a fake player, on real files in a temporary directory.
#include "core/cues/CueOutput.h"
#include "core/cues/CueRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// What the check did, in order: "show: <text>" and "play: <path>".
struct Recorder : CueOutput {
    QStringList events;
    // Left null, nothing is refused.
    QString refusedPath;  // when set, playing it throws as a refused device does

    // The callback holds a pointer to this recorder, which must outlive it. Messages and plays go
    // into the same list, so their order can be compared too.
    CueRules::ShowMessage show()
    {
        return [this](const QString& text) { events << QStringLiteral("show: ") + text; };
    }
    void play(const QString& path) override
    {
        events << QStringLiteral("play: ") + path;
        // The event is noted before the throw, so a refused cue still appears in the list. The
        // null test matters because a null QString equals an empty one: without it, playing an
        // empty path would throw in a recorder that refuses nothing.
        if (!refusedPath.isNull() && path == refusedPath)
            throw std::runtime_error("Device busy");
    }
};

// The expected message in full, compared letter by letter: gone.wav and "startup" give: Cannot
// find file: "gone.wav" for your "startup" sound.
QString missing(const QString& path, const char* word)
{
    return QStringLiteral("show: Cannot find file: \"") + path + QStringLiteral("\" for your \"") + QLatin1String(word)
        + QStringLiteral("\" sound.");
}

using Cues = QVector<Cue>;

}

// Both sound files are made once and only looked up afterwards, so the rows can share them; each
// test has its own Recorder.
class CueRulesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void atStartup_data();
    void atStartup();
    void refusedStartupCueEndsTheCheck();
    void afterPing_data();
    void afterPing();

private:
    QTemporaryDir m_dir;
};

void CueRulesTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Cue names are looked for in the user's data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    const QDir sounds(m_dir.filePath(QStringLiteral("keepwire")));
    QVERIFY(sounds.mkpath(QStringLiteral(".")));
    // Empty files will do, as the fake player does not read them. Chime.WAV can be found as
    // "chime.wav" only by ignoring case.
    for (const char* name : {"bell.wav", "Chime.WAV"}) {
        QFile file(sounds.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void CueRulesTest::atStartup_data()
{
    QTest::addColumn<Cues>("cues");  // startup, success, error
    QTest::addColumn<QStringList>("events");

    QTest::newRow("none found") << Cues{{true, "gone.wav"}, {true, "lost.wav"}, {true, "sounds/none.wav"}}
                                << QStringList{missing("gone.wav", "startup"), missing("lost.wav", "success"),
                                               missing("sounds/none.wav", "error")};
    // All three files exist, yet one event is expected: success and error cues are not played at
    // start-up.
    QTest::newRow("startup plays, the others are only probed")
        << Cues{{true, "bell.wav"}, {true, "chime.wav"}, {true, "bell.wav"}} << QStringList{"play: bell.wav"};
    // The player gets the path as it was set, not the spelling found on disk.
    QTest::newRow("startup found ignoring case")
        << Cues{{true, "chime.wav"}, {false, ""}, {false, ""}} << QStringList{"play: chime.wav"};
    QTest::newRow("switched off: never reported")
        << Cues{{false, "gone.wav"}, {false, ""}, {false, "gone.wav"}} << QStringList{};
    // An empty path that is switched on counts as missing, with an empty name in the message.
    QTest::newRow("empty success path: one message")
        << Cues{{false, ""}, {true, ""}, {false, ""}} << QStringList{missing("", "success")};
    // The empty startup cue is handed to the player first and reported afterwards, so both events
    // are expected in this order.
    QTest::newRow("empty startup path: one message")
        << Cues{{true, ""}, {false, ""}, {false, ""}} << QStringList{"play: ", missing("", "startup")};
    QTest::newRow("mixed") << Cues{{true, "gone.wav"}, {false, "gone.wav"}, {true, ""}}
                           << QStringList{missing("gone.wav", "startup"), missing("", "error")};
}

void CueRulesTest::atStartup()
{
    QFETCH(Cues, cues);
    QFETCH(QStringList, events);
    Recorder recorder;
    // The position decides the word in the message: startup, success, error.
    CueRules::checkAtStartup({cues[0], cues[1], cues[2]}, recorder.show(), recorder);
    QCOMPARE(recorder.events, events);
}

void CueRulesTest::refusedStartupCueEndsTheCheck()
{
    // The last two cues are missing and would each give a message if the check went on after the
    // refused first one.
    const Cues cues{{true, "bell.wav"}, {true, "gone.wav"}, {true, "gone.wav"}};
    Recorder recorder;
    recorder.refusedPath = QStringLiteral("bell.wav");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             CueRules::checkAtStartup({cues[0], cues[1], cues[2]}, recorder.show(), recorder));
    QCOMPARE(recorder.events, QStringList{"play: bell.wav"});
}

void CueRulesTest::afterPing_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("on, file there") << true << "bell.wav" << QStringList{"play: bell.wav"};
    QTest::newRow("on, found ignoring case") << true << "chime.wav" << QStringList{"play: chime.wav"};
    // Unlike at start-up, a missing file brings no message here.
    QTest::newRow("on, file missing: silence") << true << "gone.wav" << QStringList{};
    QTest::newRow("off") << false << "bell.wav" << QStringList{};
}

void CueRulesTest::afterPing()
{
    QFETCH(bool, on);
    QFETCH(QString, path);
    QFETCH(QStringList, events);
    Recorder recorder;
    CueRules::playIfPresent({on, path}, recorder);
    QCOMPARE(recorder.events, events);

    // The same cue again, now refused: the exception has to reach the caller. Rows without events
    // are left out, since nothing is played that could throw.
    recorder.refusedPath = path;
    if (!events.isEmpty())
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CueRules::playIfPresent({on, path}, recorder));
}

QTEST_GUILESS_MAIN(CueRulesTest)
#include "tst_cuerules.moc"
