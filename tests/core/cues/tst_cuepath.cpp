// SPDX-License-Identifier: GPL-3.0-or-later
// Where a cue's file is found: a lower-cased path on a case-sensitive file
// system, the folders a relative one is looked for in and their order, the
// readability probe, and the default sounds placed in the user's folder; on
// a real directory tree, with the XDG variables pointing into it.
#include "core/cues/CuePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so entriesOf shows "Name=" for an empty file and
// for a directory alike.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folders are made first, because opening for writing does not create them. Failure
// comes back as false, and the caller turns it into a test failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

// "Name=content" for a file, "Name->target" for a link, "Name/" for a directory.
void makeEntries(const QString& dir, const QStringList& entries)
{
    // The folder is made even for an empty list, so an installed folder without sounds exists but
    // has nothing in it.
    QVERIFY(QDir().mkpath(dir));
    for (const QString& entry : entries) {
        if (entry.contains(QLatin1String("->"))) {
            const QStringList parts = entry.split(QLatin1String("->"));
            // The target goes into the link as written: "error.wav->gone.wav" points at a gone.wav
            // next to the link, and the link dangles if there is none.
            QVERIFY(QFile::link(parts.at(1), dir + QLatin1Char('/') + parts.at(0)));
        } else if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(dir + QLatin1Char('/') + entry));
        } else {
            // An entry without "=" makes an empty file: parts then has one element, and value(1)
            // gives an empty string where at(1) would be out of range.
            const QStringList parts = entry.split(QLatin1Char('='));
            QVERIFY(writeFile(dir + QLatin1Char('/') + parts.at(0), parts.value(1).toUtf8()));
        }
    }
}

// A directory's files as makeEntries writes them, by name.
QStringList entriesOf(const QString& dir)
{
    QStringList out;
    // QDir::System is needed to list dangling links. The name order is case-sensitive, so
    // "SUCCESS.WAV" comes before "Startup.wav" and "error.wav" last; expected lists must be
    // written in that order. A folder that does not exist gives an empty list.
    const QFileInfoList infos =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos) {
        // Links are tested first, since reading one would follow it. Only the last part of the
        // target is kept, as Qt reports it as an absolute path inside the temporary directory.
        if (info.isSymLink())
            out << info.fileName() + QStringLiteral("->") + info.symLinkTarget().section(QLatin1Char('/'), -1);
        else
            out << info.fileName() + QLatin1Char('=') + QString::fromUtf8(readFile(info.filePath()));
    }
    return out;
}

}

// The rows of resolve, searchOrder and probe share one tree, built once and not changed by them.
// The environment is set anew before each row, because searchDirs overwrites it.
// placeDefaultSounds writes files and so works in a directory of its own.
class CuePathTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void resolve_data();
    void resolve();
    void searchOrder_data();
    void searchOrder();
    void searchDirs_data();
    void searchDirs();
    void probe_data();
    void probe();
    void placeDefaultSounds_data();
    void placeDefaultSounds();

private:
    // $T stands for the tree's absolute path, $t for it in lower case, $U
    // for the user's folder in it, $B for the one beside the program.
    QString expand(QString path) const;
    QStringList expand(const QStringList& paths) const;
    // Only the path matters here: prog/bin itself is not created, just the share/keepwire folder
    // next to it that $B stands for.
    QString programDir() const { return m_tree.filePath(QStringLiteral("prog/bin")); }

    QTemporaryDir m_tree;
    QString m_startDir;
};

void CuePathTest::initTestCase()
{
    QVERIFY(m_tree.isValid());
    const QString user = expand(QStringLiteral("$U"));
    // Twins holds two names that differ only in case, for the ambiguous lookups, and a .bak name
    // that must not count as a match. This needs a case-sensitive file system.
    makeEntries(user,
                {"Sounds/Ding.WAV=ding", "Twins/Beep.wav", "Twins/beep.wav", "Twins/BEEP.WAV.bak",
                 "Deep/Nest/Er/Chime.Wav", "plain.wav", "Cue.wav", "Folder.wav/", "Both.wav=user"});
    // A pipe exists under a fitting name but is no regular file. Opening it for reading in the
    // ordinary blocking way would wait for a writer and hang the test.
    QCOMPARE(mkfifo(QFile::encodeName(user + QStringLiteral("/Pipe.wav")).constData(), 0600), 0);
    // Neighbouring folders share a name: Both.wav is in $U and $B, Shared.wav in $B and sys1,
    // Sys.wav in sys1 and sys2. Each shared name thus shows which of two folders is asked first.
    makeEntries(expand(QStringLiteral("$B")), {"Both.wav=beside", "Shared.wav=beside"});
    makeEntries(expand(QStringLiteral("$T/sys1/keepwire")), {"Shared.wav=sys1", "Sys.wav=sys1"});
    makeEntries(expand(QStringLiteral("$T/sys2/keepwire")), {"Sys.wav=sys2", "Last.wav=sys2"});
    // The working directory holds files too: none of them may be found.
    makeEntries(expand(QStringLiteral("$T/cwd")), {"Here.wav", "Last.wav"});
    // The old directory has to be noted before the change, so that cleanupTestCase can go back to
    // it.
    m_startDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(expand(QStringLiteral("$T/cwd"))));
}

// Runs before every data row. Without it, the variables left by the last searchDirs row would send
// probe to other folders.
void CuePathTest::init()
{
    // This folder is never made, so a lookup that fell back to HOME would find nothing there.
    qputenv("HOME", QFile::encodeName(m_tree.filePath(QStringLiteral("home-unused"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_tree.filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(expand(QStringLiteral("$T/sys1:$T/sys2"))));
}

// Leaves the tree before m_tree's destructor deletes it.
void CuePathTest::cleanupTestCase() { QDir::setCurrent(m_startDir); }

// The order matters: $U and $B expand to text that itself holds $T, so $T is replaced after them.
// "$U/Cue.wav" becomes "$T/home/keepwire/Cue.wav" and then the real path. The replacement is
// case-sensitive, which keeps $T and $t apart.
QString CuePathTest::expand(QString path) const
{
    return path.replace(QLatin1String("$U"), QLatin1String("$T/home/keepwire"))
        .replace(QLatin1String("$B"), QLatin1String("$T/prog/share/keepwire"))
        .replace(QLatin1String("$T"), m_tree.path())
        .replace(QLatin1String("$t"), m_tree.path().toLower());
}

QStringList CuePathTest::expand(const QStringList& paths) const
{
    QStringList out;
    for (const QString& path : paths)
        out << expand(path);
    return out;
}

// Matching ignoring case, on absolute paths and on relative ones in the
// user's folder.
void CuePathTest::resolve_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("resolved");

    QTest::newRow("as it stands") << "$U/Sounds/Ding.WAV"
                                  << "$U/Sounds/Ding.WAV";
    QTest::newRow("one match ignoring case") << "$U/sounds/ding.wav"
                                             << "$U/Sounds/Ding.WAV";
    // The folders above the tree are lower-cased too, including the random part of the temporary
    // name, so matching has to work from the root down.
    QTest::newRow("whole path lower-cased") << "$t/home/keepwire/sounds/ding.wav"
                                            << "$U/Sounds/Ding.WAV";
    // Beep.wav would match as well, but the exact spelling of the last part settles it; only
    // "twins" is corrected.
    QTest::newRow("exact match before others") << "$U/twins/beep.wav"
                                               << "$U/Twins/beep.wav";
    // With Beep.wav and beep.wav both fitting, no choice is made and the path comes back whole as
    // given. Even "twins" stays in lower case, though it has a single match.
    QTest::newRow("two matches, none exact") << "$U/twins/bEEp.wav"
                                             << "$U/twins/bEEp.wav";
    QTest::newRow("nested directories") << "$U/deep/nest/er/chime.wav"
                                        << "$U/Deep/Nest/Er/Chime.Wav";
    // A path that fails at its last part is not half corrected: "sounds" keeps its spelling
    // although Sounds exists.
    QTest::newRow("missing file") << "$U/sounds/none.wav"
                                  << "$U/sounds/none.wav";
    QTest::newRow("missing directory") << "$U/nowhere/ding.wav"
                                       << "$U/nowhere/ding.wav";
    QTest::newRow("file taken for a directory") << "$U/plain.wav/ding.wav"
                                                << "$U/plain.wav/ding.wav";
    QTest::newRow("doubled slashes") << "$U//sounds//ding.wav"
                                     << "$U/Sounds/Ding.WAV";
    QTest::newRow("relative") << "sounds/ding.wav"
                              << "$U/Sounds/Ding.WAV";
    QTest::newRow("relative, bare name") << "cue.wav"
                                         << "$U/Cue.wav";
    // The dots are kept as parts of the path, not folded away, while the names around them are
    // still corrected: "deep" to "Deep", then "sounds" to "Sounds" back in the user's folder.
    QTest::newRow("relative with dots") << "./deep/../sounds/ding.wav"
                                        << "$U/./Deep/../Sounds/Ding.WAV";
    // An unresolved relative path is returned below the first search folder, with its own
    // spelling.
    QTest::newRow("relative, two matches") << "twins/bEEp.wav"
                                           << "$U/twins/bEEp.wav";
    // An empty path stays empty and does not turn into the user's folder.
    QTest::newRow("empty") << ""
                           << "";
}

void CuePathTest::resolve()
{
    QFETCH(QString, path);
    QFETCH(QString, resolved);
    // Under the variables set by init, the folders are $U, $B, then keepwire in sys1 and in sys2.
    // Relative paths hold no marks and pass through expand unchanged.
    QCOMPARE(CuePath::resolve(expand(path), CuePath::searchDirs(programDir())), expand(resolved));
}

// A relative path: the user's folder, then beside the program, then the
// data directories in their order; never the working directory.
void CuePathTest::searchOrder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("resolved");

    QTest::newRow("the user's own first") << "both.wav"
                                          << "$U/Both.wav";
    QTest::newRow("then beside the program") << "shared.wav"
                                             << "$B/Shared.wav";
    QTest::newRow("then the first data directory") << "sys.wav"
                                                   << "$T/sys1/keepwire/Sys.wav";
    // The working directory has a Last.wav too, so this row would fail if that one were found
    // first.
    QTest::newRow("then the next") << "Last.wav"
                                   << "$T/sys2/keepwire/Last.wav";
    // Here.wav exists only in the working directory, so the lookup ends as for a missing file:
    // below the user's folder, spelling unchanged.
    QTest::newRow("only in the working directory") << "here.wav"
                                                   << "$U/here.wav";
    QTest::newRow("nowhere: below the user's folder") << "gone/none.wav"
                                                      << "$U/gone/none.wav";
}

void CuePathTest::searchOrder()
{
    QFETCH(QString, path);
    QFETCH(QString, resolved);
    QCOMPARE(CuePath::resolve(path, CuePath::searchDirs(programDir())), expand(resolved));
}

// The folders from the XDG variables and the program's place; "-" leaves a
// variable unset. HOME is $T/h here.
void CuePathTest::searchDirs_data()
{
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("dataDirs");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("dirs");

    // The trailing slashes must not show in the result: "$T/home/" gives exactly $U.
    QTest::newRow("both set") << "$T/home/"
                              << "$T/sys1:$T/sys2/"
                              << "$T/prog/bin" << QStringList{"$U", "$B", "$T/sys1/keepwire", "$T/sys2/keepwire"};
    QTest::newRow("both unset") << "-"
                                << "-"
                                << "$T/prog/bin"
                                << QStringList{"$T/h/.local/share/keepwire", "$B", "/usr/local/share/keepwire",
                                               "/usr/share/keepwire"};
    // An empty variable counts as unset, so the result equals the row above.
    QTest::newRow("both empty") << ""
                                << ""
                                << "$T/prog/bin"
                                << QStringList{"$T/h/.local/share/keepwire", "$B", "/usr/local/share/keepwire",
                                               "/usr/share/keepwire"};
    // "share::$T/sys1" splits into "share", an empty entry and "$T/sys1"; only the last is
    // absolute and stays. The relative "data" gives way to the folder under HOME.
    QTest::newRow("relative entries ignored")
        << "data"
        << "share::$T/sys1"
        << "$T/prog/bin" << QStringList{"$T/h/.local/share/keepwire", "$B", "$T/sys1/keepwire"};
    // Once the relative entry is dropped no data directory is left, and the default ones step in.
    QTest::newRow("only relative entries")
        << "-"
        << "share"
        << "$T/prog/bin"
        << QStringList{"$T/h/.local/share/keepwire", "$B", "/usr/local/share/keepwire", "/usr/share/keepwire"};
    // The folder beside /usr/bin is also a default data directory. It keeps its earlier place,
    // ahead of /usr/local/share, and is not listed again.
    QTest::newRow("installed in /usr: once")
        << "$T/home"
        << "-"
        << "/usr/bin" << QStringList{"$U", "/usr/share/keepwire", "/usr/local/share/keepwire"};
}

void CuePathTest::searchDirs()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, dataDirs);
    QFETCH(QString, program);
    QFETCH(QStringList, dirs);
    qputenv("HOME", QFile::encodeName(expand(QStringLiteral("$T/h"))));
    // "-" and the empty string take different branches, so that unset and set-but-empty are both
    // really tested.
    for (const auto& [name, value] : {std::pair{"XDG_DATA_HOME", dataHome}, std::pair{"XDG_DATA_DIRS", dataDirs}}) {
        if (value == QLatin1String("-"))
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(expand(value)));
    }
    QCOMPARE(CuePath::searchDirs(expand(program)), expand(dirs));
}

void CuePathTest::probe_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("passes");

    QTest::newRow("file") << "$U/Sounds/Ding.WAV" << true;
    QTest::newRow("file named in lower case") << "$t/home/keepwire/sounds/ding.wav" << true;
    QTest::newRow("relative") << "sounds/ding.wav" << true;
    QTest::newRow("in a data directory") << "sys.wav" << true;
    // No file is named, yet the probe passes.
    QTest::newRow("empty path") << "" << true;
    QTest::newRow("missing") << "$U/sounds/gone.wav" << false;
    QTest::newRow("only in the working directory") << "here.wav" << false;
    // The ambiguous path stays as given, and no file has just that spelling.
    QTest::newRow("ambiguous name") << "twins/bEEp.wav" << false;
    // Folder.wav is found ignoring case, but a directory is no readable sound.
    QTest::newRow("directory") << "folder.wav" << false;
    QTest::newRow("named pipe") << "pipe.wav" << false;
}

// The running program's own search, as the start-up check and the player use it.
void CuePathTest::probe()
{
    QFETCH(QString, path);
    QFETCH(bool, passes);
    // probe takes no folder list, so init's variables decide where it looks. The running test does
    // not lie in $T/prog/bin, which is why no row counts on a file from $B.
    QCOMPARE(CuePath::probe(expand(path)), passes);
}

// Each installed folder: its entries, as makeEntries takes them. The user's
// folder before and after.
void CuePathTest::placeDefaultSounds_data()
{
    QTest::addColumn<QStringList>("user");  // "-": no folder yet
    QTest::addColumn<QStringList>("beside");
    QTest::addColumn<QStringList>("shared");
    QTest::addColumn<QStringList>("placed");
    QTest::addColumn<bool>("result");

    // Listed in name order, so that the same list serves as installed entries and as the expected
    // result of entriesOf.
    const QStringList all{"Error.wav=e", "Startup.wav=s", "Success.wav=w"};
    QTest::newRow("first start") << QStringList{"-"} << all << QStringList{} << all << true;
    // Startup.wav is in both folders and comes from the nearer one. Success.wav is only a
    // directory, so it is not placed, and that is still no failure.
    QTest::newRow("each from the first folder that has it")
        << QStringList{"-"} << QStringList{"Startup.wav=beside"}
        << QStringList{"Startup.wav=shared", "Error.wav=shared", "Success.wav/"}
        << QStringList{"Error.wav=shared", "Startup.wav=beside"} << true;
    // SUCCESS.WAV stands for Success.wav, and the dangling error.wav link for Error.wav: neither
    // is replaced or doubled.
    QTest::newRow("the user's files stay, in any spelling, even links")
        << QStringList{"Startup.wav=mine", "SUCCESS.WAV=mine too", "error.wav->gone.wav"} << all << QStringList{}
        << QStringList{"SUCCESS.WAV=mine too", "Startup.wav=mine", "error.wav->gone.wav"} << true;
    QTest::newRow("a deleted one comes back")
        << QStringList{"Startup.wav=mine", "Other.wav=x"} << all << QStringList{}
        << QStringList{"Error.wav=e", "Other.wav=x", "Startup.wav=mine", "Success.wav=w"} << true;
    // The expected empty list holds whether or not the user's folder gets made.
    QTest::newRow("nothing installed") << QStringList{"-"} << QStringList{} << QStringList{} << QStringList{} << true;
    QTest::newRow("the user's folder cannot be made")
        << QStringList{"!"} << all << QStringList{} << QStringList{} << false;
}

void CuePathTest::placeDefaultSounds()
{
    QFETCH(QStringList, user);
    QFETCH(QStringList, beside);
    QFETCH(QStringList, shared);
    QFETCH(QStringList, placed);
    QFETCH(bool, result);

    // A new root for each row, so no placed file carries over to the next.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QString userDir = root.filePath(QStringLiteral("data/keepwire"));
    // A plain file stands where a parent folder is needed, so the user's folder cannot be created,
    // whatever rights the test runs with.
    if (user == QStringList{"!"}) {
        QVERIFY(writeFile(root.filePath(QStringLiteral("file")), "x"));
        userDir = root.filePath(QStringLiteral("file/keepwire"));
    } else if (user != QStringList{"-"}) {
        makeEntries(userDir, user);
    }
    const QString besideDir = root.filePath(QStringLiteral("prog/share/keepwire"));
    const QString sharedDir = root.filePath(QStringLiteral("usr/share/keepwire"));
    makeEntries(besideDir, beside);
    makeEntries(sharedDir, shared);

    // The first folder receives the sounds and the others are sources in order. The one called
    // "none" does not exist and has to be passed over.
    QCOMPARE(CuePath::placeDefaultSounds({userDir, besideDir, root.filePath(QStringLiteral("none")), sharedDir}),
             result);
    QCOMPARE(entriesOf(userDir), placed);
}

QTEST_GUILESS_MAIN(CuePathTest)
#include "tst_cuepath.moc"
