// The start-up check of the cue files and the cue after a ping, with a fake
// error dialog and a fake player, on real files in a temporary directory.
#include "core/cues/CueRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using CueCheck::Cue;

namespace {

// What the check did, in order: "show: <text>" and "play: <path>".
struct Recorder {
    QStringList Events;
    QString RefusedPath;  // when set, playing it throws as a refused device does

    CueCheck::ShowMessage Show()
    {
        return [this](const QString& text) { Events << QStringLiteral("show: ") + text; };
    }
    CueCheck::Player Play()
    {
        return [this](const QString& path) {
            Events << QStringLiteral("play: ") + path;
            if (!RefusedPath.isNull() && path == RefusedPath)
                throw std::runtime_error("Device busy");
        };
    }
};

QString Missing(const QString& path, const char* word)
{
    return QStringLiteral("show: Cannot find file: \"") + path + QStringLiteral("\" for your \"") + QLatin1String(word) +
        QStringLiteral("\" sound.");
}

using Cues = QVector<Cue>;

}

class TestCueCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void atStartup_data();
    void atStartup();
    void refusedStartupCueEndsTheCheck();
    void afterPing_data();
    void afterPing();

private:
    QTemporaryDir Dir;
    QString StartDir;
};

void TestCueCheck::initTestCase()
{
    QVERIFY(Dir.isValid());
    for (const char* name : {"bell.wav", "Chime.WAV"}) {
        QFile file(Dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    StartDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Dir.path()));
}

void TestCueCheck::cleanupTestCase() { QDir::setCurrent(StartDir); }

void TestCueCheck::atStartup_data()
{
    QTest::addColumn<Cues>("cues");  // startup, success, error
    QTest::addColumn<QStringList>("events");

    QTest::newRow("defaults in an empty directory")
        << Cues{{true, "startup.wav"}, {true, "success.wav"}, {true, "error.wav"}}
        << QStringList{Missing("startup.wav", "startup"), Missing("success.wav", "success"), Missing("error.wav", "error")};
    QTest::newRow("startup plays, the others are only probed")
        << Cues{{true, "bell.wav"}, {true, "chime.wav"}, {true, "bell.wav"}} << QStringList{"play: bell.wav"};
    QTest::newRow("startup found ignoring case")
        << Cues{{true, "chime.wav"}, {false, ""}, {false, ""}} << QStringList{"play: chime.wav"};
    QTest::newRow("switched off: never reported")
        << Cues{{false, "gone.wav"}, {false, ""}, {false, "gone.wav"}} << QStringList{};
    QTest::newRow("empty success path: one message")
        << Cues{{false, ""}, {true, ""}, {false, ""}} << QStringList{Missing("", "success")};
    QTest::newRow("empty startup path: one message")
        << Cues{{true, ""}, {false, ""}, {false, ""}} << QStringList{"play: ", Missing("", "startup")};
    QTest::newRow("mixed")
        << Cues{{true, "gone.wav"}, {false, "gone.wav"}, {true, ""}}
        << QStringList{Missing("gone.wav", "startup"), Missing("", "error")};
}

void TestCueCheck::atStartup()
{
    QFETCH(Cues, cues);
    QFETCH(QStringList, events);
    Recorder recorder;
    CueCheck::AtStartup([&](int index) { return cues.at(index); }, recorder.Show(), recorder.Play());
    QCOMPARE(recorder.Events, events);
}

void TestCueCheck::refusedStartupCueEndsTheCheck()
{
    const Cues cues{{true, "bell.wav"}, {true, "gone.wav"}, {true, "gone.wav"}};
    Recorder recorder;
    recorder.RefusedPath = QStringLiteral("bell.wav");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             CueCheck::AtStartup([&](int index) { return cues.at(index); }, recorder.Show(), recorder.Play()));
    QCOMPARE(recorder.Events, QStringList{"play: bell.wav"});
}

void TestCueCheck::afterPing_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("on, file there") << true << "bell.wav" << QStringList{"play: bell.wav"};
    QTest::newRow("on, found ignoring case") << true << "chime.wav" << QStringList{"play: chime.wav"};
    QTest::newRow("on, file missing: silence") << true << "gone.wav" << QStringList{};
    QTest::newRow("off") << false << "bell.wav" << QStringList{};
}

void TestCueCheck::afterPing()
{
    QFETCH(bool, on);
    QFETCH(QString, path);
    QFETCH(QStringList, events);
    Recorder recorder;
    CueCheck::PlayIfPresent(on, path, recorder.Play());
    QCOMPARE(recorder.Events, events);

    recorder.RefusedPath = path;
    if (!events.isEmpty())
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CueCheck::PlayIfPresent(on, path, recorder.Play()));
}

QTEST_GUILESS_MAIN(TestCueCheck)
#include "tst_cuerules.moc"
