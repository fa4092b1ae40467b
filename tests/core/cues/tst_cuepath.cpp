// Finding a lower-cased cue path on a case-sensitive file system, and the
// readability probe, on a real directory tree.
#include "core/cues/CuePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class CuePathTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void resolve_data();
    void resolve();
    void probe_data();
    void probe();

private:
    // $T stands for the tree's absolute path, $t for it in lower case.
    QString expand(QString path) const;

    QTemporaryDir m_tree;
    QString m_startDir;
};

void CuePathTest::initTestCase()
{
    QVERIFY(m_tree.isValid());
    const QDir root(m_tree.path());
    for (const char* file : {"Sounds/Ding.WAV", "Twins/Beep.wav", "Twins/beep.wav", "Twins/BEEP.WAV.bak",
                             "Deep/Nest/Er/Chime.Wav", "plain.wav", "Cue.wav"}) {
        QVERIFY(root.mkpath(QFileInfo(root.filePath(file)).path()));
        QFile f(root.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    QVERIFY(root.mkpath(QStringLiteral("Folder.wav")));
    QCOMPARE(mkfifo(QFile::encodeName(root.filePath(QStringLiteral("Pipe.wav"))).constData(), 0600), 0);
    m_startDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_tree.path()));
}

void CuePathTest::cleanupTestCase() { QDir::setCurrent(m_startDir); }

QString CuePathTest::expand(QString path) const
{
    return path.replace(QLatin1String("$T"), m_tree.path()).replace(QLatin1String("$t"), m_tree.path().toLower());
}

void CuePathTest::resolve_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("resolved");

    QTest::newRow("as it stands") << "$T/Sounds/Ding.WAV"
                                  << "$T/Sounds/Ding.WAV";
    QTest::newRow("one match ignoring case") << "$T/sounds/ding.wav"
                                             << "$T/Sounds/Ding.WAV";
    QTest::newRow("whole path lower-cased") << "$t/sounds/ding.wav"
                                            << "$T/Sounds/Ding.WAV";
    QTest::newRow("exact match before others") << "$T/twins/beep.wav"
                                               << "$T/Twins/beep.wav";
    QTest::newRow("two matches, none exact") << "$T/twins/bEEp.wav"
                                             << "$T/twins/bEEp.wav";
    QTest::newRow("nested directories") << "$t/deep/nest/er/chime.wav"
                                        << "$T/Deep/Nest/Er/Chime.Wav";
    QTest::newRow("missing file") << "$T/sounds/none.wav"
                                  << "$T/sounds/none.wav";
    QTest::newRow("missing directory") << "$T/nowhere/ding.wav"
                                       << "$T/nowhere/ding.wav";
    QTest::newRow("file taken for a directory") << "$T/plain.wav/ding.wav"
                                                << "$T/plain.wav/ding.wav";
    QTest::newRow("relative") << "sounds/ding.wav"
                              << "Sounds/Ding.WAV";
    QTest::newRow("relative, bare name") << "cue.wav"
                                         << "Cue.wav";
    QTest::newRow("relative with dots") << "./deep/../sounds/ding.wav"
                                        << "./Deep/../Sounds/Ding.WAV";
    QTest::newRow("doubled slashes") << "$T//sounds//ding.wav"
                                     << "$T/Sounds/Ding.WAV";
    QTest::newRow("empty") << ""
                           << "";
}

void CuePathTest::resolve()
{
    QFETCH(QString, path);
    QFETCH(QString, resolved);
    QCOMPARE(CuePath::resolve(expand(path)), expand(resolved));
}

void CuePathTest::probe_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("passes");

    QTest::newRow("file") << "$T/Sounds/Ding.WAV" << true;
    QTest::newRow("file named in lower case") << "$t/sounds/ding.wav" << true;
    QTest::newRow("relative") << "sounds/ding.wav" << true;
    QTest::newRow("empty path") << "" << true;
    QTest::newRow("missing") << "$T/sounds/gone.wav" << false;
    QTest::newRow("ambiguous name") << "twins/bEEp.wav" << false;
    QTest::newRow("directory") << "folder.wav" << false;
    QTest::newRow("named pipe") << "pipe.wav" << false;
}

void CuePathTest::probe()
{
    QFETCH(QString, path);
    QFETCH(bool, passes);
    QCOMPARE(CuePath::probe(expand(path)), passes);
}

QTEST_GUILESS_MAIN(CuePathTest)
#include "tst_cuepath.moc"
