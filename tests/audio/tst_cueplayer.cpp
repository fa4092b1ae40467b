// SPDX-License-Identifier: GPL-3.0-or-later
// The cue player on SDL's disk audio driver, which writes what reaches the
// device into a file: so the test can see which samples were played.
#include "TestFiles.h"
#include "audio/CuePlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Rate = 22050;

// A 16-bit mono PCM wave file of these samples.
QByteArray waveFile(const QVector<qint16>& samples)
{
    const quint32 dataBytes = samples.size() * 2;
    QByteArray file;
    auto add32 = [&file](quint32 v) {
        v = qToLittleEndian(v);
        file.append(reinterpret_cast<const char*>(&v), 4);
    };
    auto add16 = [&file](quint16 v) {
        v = qToLittleEndian(v);
        file.append(reinterpret_cast<const char*>(&v), 2);
    };
    file += "RIFF";
    add32(36 + dataBytes);
    file += "WAVEfmt ";
    add32(16);
    add16(1);  // PCM
    add16(1);  // mono
    add32(Rate);
    add32(Rate * 2);
    add16(2);
    add16(16);
    file += "data";
    add32(dataBytes);
    for (qint16 s : samples)
        add16(static_cast<quint16>(s));
    return file;
}

QByteArray sampleBytes(const QVector<qint16>& samples) { return waveFile(samples).mid(44); }

QVector<qint16> constant(qint16 value, int count) { return QVector<qint16>(count, value); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Leaves SIGTERM at its default for the test's time: SDL takes over only
// signals nobody else handles.
class DefaultSigterm {
public:
    DefaultSigterm()
    {
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        sigaction(SIGTERM, &defaults, &m_saved);
    }
    ~DefaultSigterm() { sigaction(SIGTERM, &m_saved, nullptr); }
    static bool stillDefault()
    {
        struct sigaction now {};
        sigaction(SIGTERM, nullptr, &now);
        return now.sa_handler == SIG_DFL;
    }

private:
    struct sigaction m_saved {};
};

}

class TestCuePlayer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void soundLibraryOnlyOnceACuePlays();
    void playsTheSampleBytes();
    void newCueCutsOffTheLast();
    void emptyPathPlaysNothing();
    void refusals_data();
    void refusals();

private:
    void useDiskDriver(const QString& output);

    QTemporaryDir m_dir;
    QString m_startDir;
};

void TestCuePlayer::init()
{
    QVERIFY(m_dir.isValid());
    // Cue names are looked for in the user's data folder: the test writes
    // its waves there.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    const QString sounds = m_dir.filePath(QStringLiteral("keepwire"));
    QVERIFY(QDir().mkpath(sounds));
    m_startDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(sounds));
}

void TestCuePlayer::cleanup()
{
    QDir::setCurrent(m_startDir);
    qputenv("SDL_AUDIODRIVER", "dummy");
    qunsetenv("SDL_DISKAUDIOFILE");
}

void TestCuePlayer::useDiskDriver(const QString& output)
{
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
}

namespace {

constexpr std::uint32_t SdlInitAudio = 0x10;  // SDL_INIT_AUDIO

bool sdlMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libSDL2");
}

}

// A program whose cues never play never loads SDL and what it pulls in; once
// a cue has played out, SDL's audio (threads, sound server connection) is gone.
void TestCuePlayer::soundLibraryOnlyOnceACuePlays()
{
    writeFile(QStringLiteral("short.wav"), waveFile(QVector<qint16>(800, 1000)));
    CuePlayer player;
    player.play(QString());
    QVERIFY(!sdlMapped());

    player.play(QStringLiteral("short.wav"));
    QVERIFY(sdlMapped());
    QLibrary sdl(QStringLiteral("libSDL2-2.0.so.0"));
    auto wasInit = reinterpret_cast<std::uint32_t (*)(std::uint32_t)>(sdl.resolve("SDL_WasInit"));
    QVERIFY(wasInit);
    QVERIFY(wasInit(SdlInitAudio) != 0);
    QTRY_VERIFY_WITH_TIMEOUT(!player.playing(), 5000);
    QCOMPARE(wasInit(SdlInitAudio), std::uint32_t{0});
    // And it comes back for the next cue.
    player.play(QStringLiteral("short.wav"));
    QVERIFY(player.playing());
}

// The cue is found through its lower-cased name, its samples reach the
// device unchanged, and SIGTERM still belongs to the program.
void TestCuePlayer::playsTheSampleBytes()
{
    QVector<qint16> ramp;
    for (int i = 0; i < 3000; ++i)
        ramp.append(static_cast<qint16>(1000 + (i * 37) % 20000));
    writeFile(QStringLiteral("Tone.WAV"), waveFile(ramp));
    const QString output = m_dir.filePath(QStringLiteral("device.raw"));
    useDiskDriver(output);
    const DefaultSigterm sigterm;

    CuePlayer player;
    player.play(QStringLiteral("tone.wav"));

    const QByteArray expected = sampleBytes(ramp);
    // Played out, the device is let go of.
    QVERIFY(player.playing());
    QTRY_VERIFY_WITH_TIMEOUT(!player.playing(), 5000);
    const QByteArray played = TestFiles::read(output);
    const qsizetype start = played.indexOf(expected);
    QVERIFY2(start >= 0, "the cue's samples never reached the device");
    QCOMPARE(played.left(start).count('\0'), start);  // only silence before them
    QVERIFY2(DefaultSigterm::stillDefault(), "the sound system took over SIGTERM");
}

// Two cues into one stream (a named pipe that both device openings write
// to): once the second cue's samples start, none of the first's follow.
void TestCuePlayer::newCueCutsOffTheLast()
{
    const qint16 first = 1111, second = -2222;
    writeFile(QStringLiteral("long.wav"), waveFile(constant(first, 3 * Rate)));
    writeFile(QStringLiteral("short.wav"), waveFile(constant(second, Rate / 5)));
    const QByteArray fifo = QFile::encodeName(m_dir.filePath(QStringLiteral("device.fifo")));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    const int reader = open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    fcntl(reader, F_SETPIPE_SZ, 1 << 20);
    useDiskDriver(QFile::decodeName(fifo));

    QByteArray stream;
    auto drainFor = [&](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            char chunk[65536];
            const ssize_t got = read(reader, chunk, sizeof chunk);
            if (got > 0)
                stream.append(chunk, got);
            else
                QTest::qSleep(5);
        }
    };

    {
        CuePlayer player;
        player.play(QStringLiteral("long.wav"));
        drainFor(250);
        QElapsedTimer cutOff;
        cutOff.start();
        player.play(QStringLiteral("short.wav"));
        qInfo("second cue started after %lld ms", static_cast<long long>(cutOff.elapsed()));
        drainFor(500);
    }  // the device closes while the pipe is still read
    close(reader);

    QVERIFY(stream.size() % 2 == 0);
    const auto* samples = reinterpret_cast<const qint16*>(stream.constData());
    const qsizetype count = stream.size() / 2;
    int firstSeen = 0, secondSeen = 0, firstAfterSecond = 0;
    for (int i = 0; i < count; ++i) {
        const qint16 s = qFromLittleEndian(samples[i]);
        if (s == second)
            ++secondSeen;
        else if (s == first)
            secondSeen ? ++firstAfterSecond : ++firstSeen;
    }
    QVERIFY(firstSeen > 0);
    QVERIFY(firstSeen < 3 * Rate);
    QCOMPARE(secondSeen, Rate / 5);
    QCOMPARE(firstAfterSecond, 0);
}

void TestCuePlayer::emptyPathPlaysNothing()
{
    const QString output = m_dir.filePath(QStringLiteral("unused.raw"));
    useDiskDriver(output);
    CuePlayer player;
    player.play(QString());
    QVERIFY(!QFile::exists(output));
}

void TestCuePlayer::refusals_data()
{
    QTest::addColumn<QByteArray>("driver");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");

    const QByteArray wave = waveFile(constant(100, 100));
    QTest::newRow("text file") << QByteArray("dummy") << QByteArray("not a sound\n")
                               << "Could not find RIFF or WAVE identifiers (not a Waveform file)";
    QTest::newRow("no such audio driver") << QByteArray("nosuch") << wave << "Audio target 'nosuch' not available";
    // Opened to read, a pipe nobody writes would hold the player for good.
    QTest::newRow("named pipe") << QByteArray("dummy") << QByteArray()
                                << QStringLiteral(
                                       "Cannot read the sound file %1/keepwire/cue.wav: it is not a regular file");
}

void TestCuePlayer::refusals()
{
    QFETCH(QByteArray, driver);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QFile::remove(QStringLiteral("cue.wav"));
    if (content.isNull())
        QCOMPARE(::mkfifo("cue.wav", 0600), 0);
    else
        writeFile(QStringLiteral("cue.wav"), content);
    error.replace(QStringLiteral("%1"), m_dir.path());
    qputenv("SDL_AUDIODRIVER", driver);

    CuePlayer player;
    try {
        player.play(QStringLiteral("cue.wav"));
        QFAIL("the cue was not refused");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
}

QTEST_GUILESS_MAIN(TestCuePlayer)
#include "tst_cueplayer.moc"
