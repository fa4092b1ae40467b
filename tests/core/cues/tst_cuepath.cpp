// Finding a lower-cased cue path on a case-sensitive file system, and the
// readability probe, on a real directory tree.
#include "core/cues/CuePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestCuePath : public QObject {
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
    QString Expand(QString path) const;

    QTemporaryDir Tree;
    QString StartDir;
};

void TestCuePath::initTestCase()
{
    QVERIFY(Tree.isValid());
    const QDir root(Tree.path());
    for (const char* file : {"Sounds/Ding.WAV", "Twins/Beep.wav", "Twins/beep.wav", "Twins/BEEP.WAV.bak",
                             "Deep/Nest/Er/Chime.Wav", "plain.wav", "Cue.wav"}) {
        QVERIFY(root.mkpath(QFileInfo(root.filePath(file)).path()));
        QFile f(root.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    QVERIFY(root.mkpath(QStringLiteral("Folder.wav")));
    QCOMPARE(mkfifo(QFile::encodeName(root.filePath(QStringLiteral("Pipe.wav"))).constData(), 0600), 0);
    StartDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Tree.path()));
}

void TestCuePath::cleanupTestCase() { QDir::setCurrent(StartDir); }

QString TestCuePath::Expand(QString path) const
{
    return path.replace(QLatin1String("$T"), Tree.path()).replace(QLatin1String("$t"), Tree.path().toLower());
}

void TestCuePath::resolve_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("resolved");

    QTest::newRow("as it stands") << "$T/Sounds/Ding.WAV" << "$T/Sounds/Ding.WAV";
    QTest::newRow("one match ignoring case") << "$T/sounds/ding.wav" << "$T/Sounds/Ding.WAV";
    QTest::newRow("whole path lower-cased") << "$t/sounds/ding.wav" << "$T/Sounds/Ding.WAV";
    QTest::newRow("exact match before others") << "$T/twins/beep.wav" << "$T/Twins/beep.wav";
    QTest::newRow("two matches, none exact") << "$T/twins/bEEp.wav" << "$T/twins/bEEp.wav";
    QTest::newRow("nested directories") << "$t/deep/nest/er/chime.wav" << "$T/Deep/Nest/Er/Chime.Wav";
    QTest::newRow("missing file") << "$T/sounds/none.wav" << "$T/sounds/none.wav";
    QTest::newRow("missing directory") << "$T/nowhere/ding.wav" << "$T/nowhere/ding.wav";
    QTest::newRow("file taken for a directory") << "$T/plain.wav/ding.wav" << "$T/plain.wav/ding.wav";
    QTest::newRow("relative") << "sounds/ding.wav" << "Sounds/Ding.WAV";
    QTest::newRow("relative, bare name") << "cue.wav" << "Cue.wav";
    QTest::newRow("relative with dots") << "./deep/../sounds/ding.wav" << "./Deep/../Sounds/Ding.WAV";
    QTest::newRow("doubled slashes") << "$T//sounds//ding.wav" << "$T/Sounds/Ding.WAV";
    QTest::newRow("empty") << "" << "";
}

void TestCuePath::resolve()
{
    QFETCH(QString, path);
    QFETCH(QString, resolved);
    QCOMPARE(ResolveCuePath(Expand(path)), Expand(resolved));
}

void TestCuePath::probe_data()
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

void TestCuePath::probe()
{
    QFETCH(QString, path);
    QFETCH(bool, passes);
    QCOMPARE(ProbeCue(Expand(path)), passes);
}

QTEST_GUILESS_MAIN(TestCuePath)
#include "tst_cuepath.moc"
