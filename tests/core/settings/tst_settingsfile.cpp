// The settings file against whole files: what each one reads as, what the
// writers produce, and how the file is replaced on disk.
#include "core/settings/BuiltinHosts.h"
#include "core/settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

Q_DECLARE_METATYPE(TSettings)

namespace {

QByteArray Lines(const QByteArrayList& lines)
{
    return lines.join("\r\n") + "\r\n";
}

// Settings unlike the defaults in every field.
TSettings Sample()
{
    TSettings s;
    s.RandomP = true;
    s.Enabled = false;
    s.Host = "127.0.0.1";
    s.HostCycle = false;
    s.PingInterval = 7;
    s.LogToFile = true;
    s.LogFile = "/tmp/kw.log";
    s.TimeOut = 9;
    s.ErrorChoice = true;
    s.DisableError = false;
    s.RestoreOnError = false;
    s.RandomHosts = false;
    s.RandomMax = 20;
    s.StartMinimized = true;
    s.StartupWav = {false, "a.wav"};
    s.SuccessWav = {true, "b.wav"};
    s.ErrorWav = {true, "c.wav"};
    s.Hosts = QStringList{"127.0.0.2", "127.0.0.3"};
    return s;
}

const QByteArray SampleFile = Lines({
    "[Keepwire]",
    "Version=2.2",
    "RandomP=1",
    "Enabled=0",
    "Host=127.0.0.1",
    "HostCycle=0",
    "PingInterval=7",
    "",
    "[Options]",
    "LogToFile=1",
    "LogFile=/tmp/kw.log",
    "TimeOut=9",
    "Errors=1,2,0",
    "RandomHosts=0",
    "RandomMax=20",
    "StartMinimized=1",
    "StartupWav=0,\"a.wav\"",
    "SuccessWav=1,\"b.wav\"",
    "ErrorWav=1,\"c.wav\"",
    "",
    "[Hosts]",
    "n1=127.0.0.2",
    "n2=127.0.0.3",
});

// What Load starts from: the window's values, with an empty host list.
TSettings Before()
{
    TSettings s = SettingsFile::Defaults("/before");
    s.Hosts.clear();
    return s;
}

QByteArray Edited(QByteArray file, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = file.indexOf(from);
    Q_ASSERT(at >= 0);
    return file.replace(at, from.size(), to);
}

TSettings Changed(TSettings s, const std::function<void(TSettings&)>& change)
{
    change(s);
    return s;
}

// The file up to and including the first occurrence of mark.
QByteArray CutAfter(const QByteArray& file, const QByteArray& mark)
{
    return file.left(file.indexOf(mark) + mark.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

}

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void load_data();
    void load();
    void loadAppendsHosts();

    void defaultBytes();
    void defaultAndSavedReadAlike();
    void saveLoadSave_data();
    void saveLoadSave();
    void savedBytes();
    void markersInTexts_data();
    void markersInTexts();
    void singleByteFileKeepsItsCharacters();

    void writeAtomicallyReplaces();
    void writeAtomicallyFails_data();
    void writeAtomicallyFails();
    void keepDamaged();
    void keepDamagedFails();
};

void TestSettingsFile::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("error");
    QTest::addColumn<TSettings>("expected");

    const TSettings sample = Sample();
    const TSettings before = Before();
    // The sample as far as the reading of each value got.
    const auto upToHost = Changed(before, [](TSettings& s) {
        s.RandomP = true;
        s.Enabled = false;
        s.Host = "127.0.0.1";
        s.HostCycle = false;
    });
    const auto upToLogFile = Changed(upToHost, [](TSettings& s) {
        s.PingInterval = 7;
        s.LogToFile = true;
        s.LogFile = "/tmp/kw.log";
    });

    QTest::newRow("saved file") << SampleFile << false << sample;

    QByteArray renamed = SampleFile;
    renamed.replace("[Keepwire]", "[Other]").replace("RandomP=", "Zufall=")
        .replace("PingInterval=", "Minutes=").replace("StartupWav=", "StartWav=")
        .replace("[Hosts]", "[List]").replace("n2=", "host 9=");
    QTest::newRow("keys and sections renamed") << renamed << false << sample;

    QTest::newRow("extra line without =")
        << Edited(SampleFile, "Host=", "a note\r\nHost=") << false << sample;

    QTest::newRow("extra = shifts the later values")
        << Edited(SampleFile, "StartupWav=", "Extra=0,\"x.wav\"\r\nStartupWav=") << false
        << Changed(sample, [](TSettings& s) {
               s.StartupWav = {false, "x.wav"};
               s.SuccessWav = {false, "a.wav"};
               s.ErrorWav = {true, "b.wav"};
               s.Hosts.prepend("1,\"c.wav\"");
           });
    // The shift lands the log path in TimeOut, which no number field takes.
    QTest::newRow("extra = early shifts text into a number")
        << Edited(SampleFile, "RandomP=", "Extra=1\r\nRandomP=") << true
        << Changed(before, [](TSettings& s) {
               s.RandomP = true;
               s.Enabled = true;
               s.Host = "0";
               s.HostCycle = true;
               s.PingInterval = 0;
               s.LogToFile = true;
               s.LogFile = "1";
           });

    QByteArray flags = SampleFile;
    flags.replace("RandomP=1", "RandomP= 1").replace("HostCycle=0", "HostCycle= 0")
        .replace("StartMinimized=1", "StartMinimized=0yes");
    QTest::newRow("a flag is its first byte") << flags << false
        << Changed(sample, [](TSettings& s) {
               s.RandomP = false;  // only "1" is on
               s.HostCycle = true;  // anything but "0" is on
               s.StartMinimized = false;  // what follows the first byte is passed over
           });

    QTest::newRow("version with a trailing space")
        << Edited(SampleFile, "Version=2.2", "Version=2.2 ") << true << before;
    QTest::newRow("other version") << Edited(SampleFile, "Version=2.2", "Version=2.1") << true
                                   << before;

    QTest::newRow("time-out above 60") << Edited(SampleFile, "TimeOut=9", "TimeOut=75") << false
                                       << Changed(sample, [](TSettings& s) { s.TimeOut = 60; });
    QTest::newRow("time-out below 0") << Edited(SampleFile, "TimeOut=9", "TimeOut=-4") << false
                                      << Changed(sample, [](TSettings& s) { s.TimeOut = 0; });
    QTest::newRow("empty interval")
        << Edited(SampleFile, "PingInterval=7", "PingInterval=") << false
        << Changed(sample, [](TSettings& s) { s.PingInterval = 0; });
    QTest::newRow("spaces and leading zeros in a number")
        << Edited(SampleFile, "RandomMax=20", "RandomMax= 0 02 1 ") << false
        << Changed(sample, [](TSettings& s) { s.RandomMax = 21; });
    QTest::newRow("negative numbers")
        << Edited(Edited(SampleFile, "PingInterval=7", "PingInterval=-5"), "RandomMax=20",
                  "RandomMax= - 30")
        << false << Changed(sample, [](TSettings& s) {
               s.PingInterval = -5;
               s.RandomMax = -30;
           });
    QTest::newRow("smallest int64")
        << Edited(SampleFile, "RandomMax=20", "RandomMax=-9223372036854775808") << false
        << Changed(sample, [](TSettings& s) { s.RandomMax = INT64_MIN; });

    // A number the field cannot convert: the file is damaged there.
    const QList<std::pair<const char*, QByteArray>> badNumbers = {
        {"number with a letter", "PingInterval=1O"},
        {"number with a decimal point", "PingInterval=7.0"},
        {"number with a second minus", "PingInterval=--7"},
        {"number with a minus behind", "PingInterval=7-"},
        {"number beyond int64", "PingInterval=9223372036854775808"},
    };
    for (const auto& [name, line] : badNumbers)
        QTest::newRow(name) << Edited(SampleFile, "PingInterval=7", line) << true << upToHost;

    QTest::newRow("error choice 0,1,1") << Edited(SampleFile, "Errors=1,2,0", "Errors=0,1,1")
        << false << Changed(sample, [](TSettings& s) {
               s.ErrorChoice = false;
               s.DisableError = true;
               s.RestoreOnError = true;
           });
    QTest::newRow("error choice middle digit not 1")
        << Edited(SampleFile, "Errors=1,2,0", "Errors=1;7;1") << false
        << Changed(sample, [](TSettings& s) { s.RestoreOnError = true; });

    QTest::newRow("adjacent quotes give an empty path")
        << Edited(SampleFile, "\"b.wav\"", "\"\"") << false
        << Changed(sample, [](TSettings& s) { s.SuccessWav.Path.clear(); });
    QTest::newRow("non-ASCII text is UTF-8")
        << Edited(SampleFile, "/tmp/kw.log", "/tmp/f\xc3\xbcr.log") << false
        << Changed(sample, [](TSettings& s) { s.LogFile = QString::fromUtf8("/tmp/f\u00fcr.log"); });

    const QByteArray noHosts = CutAfter(SampleFile, "[Hosts]\r\n");
    QTest::newRow("empty host section") << noHosts << false
        << Changed(sample, [](TSettings& s) { s.Hosts.clear(); });
    QTest::newRow("host values with = and nothing")
        << noHosts + Lines({"n1=a=b", "n2=", "n3=c"}) << false
        << Changed(sample, [](TSettings& s) { s.Hosts = QStringList{"a=b", "", "c"}; });
    QTest::newRow("last host line without line end")
        << SampleFile.chopped(2) << false
        << Changed(sample, [](TSettings& s) { s.Hosts.removeLast(); });
    QTest::newRow("last host line with CR only")
        << SampleFile.chopped(1) << false
        << Changed(sample, [](TSettings& s) { s.Hosts.removeLast(); });

    QTest::newRow("Ctrl-Z in the host list")
        << Edited(SampleFile, "n2=", "\x1an2=") << false
        << Changed(sample, [](TSettings& s) { s.Hosts.removeLast(); });
    QTest::newRow("Ctrl-Z before the host list")
        << Edited(SampleFile, "TimeOut=", "\x1aTimeOut=") << true << upToLogFile;

    QTest::newRow("cut short in a value") << CutAfter(SampleFile, "LogFile=/tmp") << true
        << Changed(upToLogFile, [](TSettings& s) { s.LogFile = "/tmp"; });
    QTest::newRow("cut short after the last sound")
        << CutAfter(SampleFile, "ErrorWav=1,\"c.wav\"") << true << Changed(sample, [](TSettings& s) {
               s.Hosts.clear();
           });
    QTest::newRow("cut short behind the last =") << CutAfter(SampleFile, "LogFile=") << true
        << Changed(upToHost, [](TSettings& s) {
               s.PingInterval = 7;
               s.LogToFile = true;
           });
    QTest::newRow("empty file") << QByteArray() << true << before;
}

void TestSettingsFile::load()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, error);
    QFETCH(TSettings, expected);

    TSettings s = Before();
    QCOMPARE(SettingsFile::Load(file, s), error);
    QCOMPARE(SettingsFile::SaveBytes(s), SettingsFile::SaveBytes(expected));
    QVERIFY(s == expected);
}

void TestSettingsFile::loadAppendsHosts()
{
    TSettings s = Before();
    s.Hosts = QStringList{"kept"};
    QVERIFY(!SettingsFile::Load(SampleFile, s));
    QCOMPARE(s.Hosts, (QStringList{"kept", "127.0.0.2", "127.0.0.3"}));
}

void TestSettingsFile::defaultBytes()
{
    QByteArrayList hostLines;
    for (const QString& host : BuiltinHosts::ListHosts)
        hostLines += "n" + QByteArray::number(hostLines.size() + 1) + "=" + host.toUtf8();
    const QByteArray expected = "[Keepwire]\r\n"
                                "Version=2.2\r\n"
                                "RandomP=0\r\n"
                                "Enabled=1\r\n"
                                "Host=" + BuiltinHosts::DefaultHost.toUtf8() + "\r\n"
                                "HostCycle=1\r\n"
                                "PingInterval=10\r\n"
                                "\r\n"
                                "[Options]\r\n"
                                "LogToFile=0\r\n"
                                "LogFile=/home/u/.config/keepwire/Keepwire.log\r\n"
                                "TimeOut=5\r\n"
                                "Errors=1,1,1\r\n"
                                "RandomHosts=1\r\n"
                                "RandomMax=15\r\n"
                                "StartMinimized=0\r\n"
                                "StartWav=1,\"Startup.wav\"\r\n"
                                "SuccessWav=1,\"Success.wav\"\r\n"
                                "ErrorWav=1,\"Error.wav\"\r\n"
                                "\r\n"
                                "[Hosts]\r\n"
        + Lines(hostLines);
    QCOMPARE(hostLines.size(), 5);
    QCOMPARE(SettingsFile::DefaultBytes("/home/u/.config/keepwire"), expected);
}

void TestSettingsFile::defaultAndSavedReadAlike()
{
    const QString dir = "/home/u/.config/keepwire";
    const TSettings defaults = SettingsFile::Defaults(dir);
    const QByteArray defaultFile = SettingsFile::DefaultBytes(dir);
    const QByteArray savedFile = SettingsFile::SaveBytes(defaults);
    QVERIFY(defaultFile.contains("\r\nStartWav="));
    QVERIFY(savedFile.contains("\r\nStartupWav="));
    QCOMPARE(QByteArray(savedFile).replace("StartupWav=", "StartWav="), defaultFile);

    TSettings fromDefault = Before();
    TSettings fromSaved = Before();
    QVERIFY(!SettingsFile::Load(defaultFile, fromDefault));
    QVERIFY(!SettingsFile::Load(savedFile, fromSaved));
    QVERIFY(fromDefault == defaults);
    QVERIFY(fromSaved == defaults);
}

void TestSettingsFile::saveLoadSave_data()
{
    QTest::addColumn<TSettings>("settings");
    QTest::newRow("sample") << Sample();
    QTest::newRow("defaults") << SettingsFile::Defaults("/d");
    QTest::newRow("awkward values") << Changed(Sample(), [](TSettings& s) {
        s.Host = QString::fromUtf8("h\u00f4te=x\ty");
        s.PingInterval = -12;
        s.RandomMax = INT64_MAX;
        s.TimeOut = 0;
        s.LogFile.clear();
        s.StartupWav = {true, ""};
        s.ErrorWav = {false, "with spaces and = and\r\nline ends.wav"};
        s.Hosts = QStringList{"", "=", "n3=x"};
    });
    QTest::newRow("no hosts") << Changed(Sample(), [](TSettings& s) { s.Hosts.clear(); });
}

void TestSettingsFile::saveLoadSave()
{
    QFETCH(TSettings, settings);
    const QByteArray saved = SettingsFile::SaveBytes(settings);
    TSettings loaded = Before();
    QVERIFY(!SettingsFile::Load(saved, loaded));
    QCOMPARE(SettingsFile::SaveBytes(loaded), saved);
    QVERIFY(loaded == settings);
}

void TestSettingsFile::savedBytes()
{
    // The reader would take back a writer that put, say, "Errors=1,0,0" for
    // Quit; only the bytes themselves pin the writer down.
    QCOMPARE(SettingsFile::SaveBytes(Sample()), SampleFile);
}

// Pasted text may hold the reader's markers: CR ends a text, a quote ends a
// path, Ctrl-Z ends the file. None of them may move, cut or drop a value.
void TestSettingsFile::markersInTexts_data()
{
    QTest::addColumn<TSettings>("typed");
    QTest::addColumn<TSettings>("readBack");
    QTest::newRow("line breaks") << Changed(Sample(), [](TSettings& s) {
        s.Host = "h\r\n=x";
        s.LogFile = "a\r\nb=c";
        s.Hosts = QStringList{"d\r\ne=f", "g"};
    }) << Changed(Sample(), [](TSettings& s) {
        s.Host = "h\n=x";
        s.LogFile = "a\nb=c";
        s.Hosts = QStringList{"d\ne=f", "g"};
    });
    QTest::newRow("ctrl-z") << Changed(Sample(), [](TSettings& s) {
        s.Host = "127.0.0.1\x1a";
        s.LogFile = "/tmp/\x1a.log";
        s.SuccessWav.Path = "b\x1a.wav";
        s.Hosts = QStringList{"127.0.0.2", "\x1a" "127.0.0.3", "127.0.0.4"};
    }) << Changed(Sample(), [](TSettings& s) {
        s.LogFile = "/tmp/.log";
        s.Hosts = QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    });
    QTest::newRow("quote in a path") << Changed(Sample(), [](TSettings& s) {
        s.StartupWav.Path = "my\"=x.wav";
    }) << Changed(Sample(), [](TSettings& s) { s.StartupWav.Path = "my=x.wav"; });
}

void TestSettingsFile::markersInTexts()
{
    QFETCH(TSettings, typed);
    QFETCH(TSettings, readBack);
    TSettings loaded = Before();
    QVERIFY(!SettingsFile::Load(SettingsFile::SaveBytes(typed), loaded));
    QVERIFY(loaded == readBack);
}

void TestSettingsFile::singleByteFileKeepsItsCharacters()
{
    // Written by hand in a Latin-1 editor: no byte may turn into a
    // replacement character on the next save.
    TSettings loaded = Before();
    QVERIFY(!SettingsFile::Load(Edited(Edited(SampleFile, "/tmp/kw.log", "/tmp/Ger\xe4t.log"), "b.wav", "\xe9t\xe9.wav"),
                                loaded));
    QCOMPARE(loaded.LogFile, QString::fromUtf8("/tmp/Ger\u00e4t.log"));
    QCOMPARE(loaded.SuccessWav.Path, QString::fromUtf8("\u00e9t\u00e9.wav"));
    QVERIFY(SettingsFile::SaveBytes(loaded).contains("\r\nLogFile=/tmp/Ger\xc3\xa4t.log\r\n"));
}

void TestSettingsFile::writeAtomicallyReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KEEPWIRE.INI");
    WriteFile(path, "old content that is longer than the new one");
    SettingsFile::WriteAtomically(path, "new");
    QCOMPARE(ReadFile(path), QByteArray("new"));
    // Nothing left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KEEPWIRE.INI"});
}

namespace {

enum class Failure { MissingDir, ParentIsFile, FileSizeLimit, ReadOnlyDir };

// Makes dir read-only for this process, also for root: a read-only bind
// mount in a mount namespace of its own. False when that is not allowed.
bool MakeReadOnly(const QString& dir)
{
    if (geteuid() != 0)
        return QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray d = QFile::encodeName(dir);
    return unshare(CLONE_NEWNS) == 0
        && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && mount(d.constData(), d.constData(), nullptr, MS_BIND, nullptr) == 0
        && mount(nullptr, d.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

}

void TestSettingsFile::writeAtomicallyFails_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory missing") << Failure::MissingDir << "No such file or directory";
    QTest::newRow("parent is a file") << Failure::ParentIsFile << "Not a directory";
    // Stands for a disk that fills up halfway through the file.
    QTest::newRow("file size limit mid-write") << Failure::FileSizeLimit << "File too large";
    QTest::newRow("read-only directory") << Failure::ReadOnlyDir << "";
}

void TestSettingsFile::writeAtomicallyFails()
{
    QFETCH(Failure, failure);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QString path = dir.filePath("KEEPWIRE.INI");
    const QByteArray old = SampleFile;
    WriteFile(path, old);
    QByteArray bytes = SettingsFile::DefaultBytes(dir.path());

    struct rlimit savedLimit {};
    getrlimit(RLIMIT_FSIZE, &savedLimit);
    switch (failure) {
    case Failure::MissingDir:
        path = dir.filePath("gone/KEEPWIRE.INI");
        break;
    case Failure::ParentIsFile:
        path = dir.filePath("KEEPWIRE.INI/KEEPWIRE.INI");
        break;
    case Failure::FileSizeLimit: {
        bytes = QByteArray(1 << 20, 'x');
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = savedLimit;
        small.rlim_cur = 4096;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        break;
    }
    case Failure::ReadOnlyDir:
        if (!MakeReadOnly(dir.path()))
            QSKIP("cannot make a read-only directory here");
        reason = geteuid() == 0 ? "Read-only file system" : "Permission denied";
        break;
    }

    QString message;
    try {
        SettingsFile::WriteAtomically(path, bytes);
    } catch (const std::runtime_error& e) {
        message = QString::fromStdString(e.what());
    }
    setrlimit(RLIMIT_FSIZE, &savedLimit);
    if (failure == Failure::ReadOnlyDir) {
        if (geteuid() == 0)
            umount(QFile::encodeName(dir.path()).constData());
        else
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QCOMPARE(message, QStringLiteral("Cannot save %1: %2").arg(path, reason));
    QCOMPARE(ReadFile(dir.filePath("KEEPWIRE.INI")), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KEEPWIRE.INI"});
}

void TestSettingsFile::keepDamaged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KEEPWIRE.INI");
    WriteFile(path, "damaged");
    WriteFile(path + ".bad", "older damage");
    QCOMPARE(SettingsFile::KeepDamaged(path), path + ".bad");
    QCOMPARE(ReadFile(path + ".bad"), QByteArray("damaged"));
    QVERIFY(!QFile::exists(path));
}

void TestSettingsFile::keepDamagedFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KEEPWIRE.INI");
    try {
        SettingsFile::KeepDamaged(path);
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        const QString message = QString::fromStdString(e.what());
        QVERIFY2(message.contains(path + ".bad") && message.endsWith(": No such file or directory"),
                 qPrintable(message));
    }
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
