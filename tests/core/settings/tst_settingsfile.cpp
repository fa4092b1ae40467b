// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file against whole files: what each one reads as, what the
// writers produce, and how the file is replaced on disk.
#include "core/settings/AtomicFile.h"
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

// Feeds whole files to SettingsFile and compares the Settings that come out, then checks the bytes
// written for given Settings, and last how AtomicFile replaces the file or moves it aside.
// sampleSettings() and SampleFile hold the same values as an object and as text, and most rows
// vary one spot in each through changed() and edited(). SettingsFile::load() returns true for a
// damaged file and leaves in its target what it had read before the damage, so the tests start
// that target from beforeLoad(). The declaration lets Settings travel through table rows.
Q_DECLARE_METATYPE(Settings)

namespace {

// The last line gets its CR LF too. The reader needs it: a final host line without the full line
// end is dropped.
QByteArray joinLines(const QByteArrayList& lines) { return lines.join("\r\n") + "\r\n"; }

// Settings unlike the defaults in every field.
Settings sampleSettings()
{
    // A field the reader passed over would keep its value from beforeLoad(), which is built on the
    // defaults. Because the values here differ from those, the comparison notices.
    Settings s;
    s.randomInterval = true;
    s.enabled = false;
    s.host = "127.0.0.1";
    s.hostCycle = false;
    s.pingInterval = 7;
    s.logToFile = true;
    s.logFile = "/tmp/kw.log";
    s.timeOut = 9;
    s.actOnTenFailures = true;
    s.tenFailuresAction = TenFailuresAction::Quit;
    s.restoreOnFailure = false;
    s.randomHosts = false;
    s.randomMax = 20;
    s.startMinimized = true;
    s.startupCue = {false, "a.wav"};
    s.successCue = {true, "b.wav"};
    s.errorCue = {true, "c.wav"};
    s.hosts = QStringList{"127.0.0.2", "127.0.0.3"};
    return s;
}

// These are the exact bytes saveBytes() must give for sampleSettings(), so a change to one needs
// the same change in the other. Errors=1,2,0 packs three fields: act on ten failures, the action
// (2 is Quit, 1 is Disable) and restore on failure.
const QByteArray SampleFile = joinLines({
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

// What load starts from: the window's values, with an empty host list.
Settings beforeLoad()
{
    // The built-in hosts have to go because loading appends to the list and does not replace it.
    Settings s = Settings::defaults("/before");
    s.hosts.clear();
    return s;
}

// Replaces the first occurrence and no later one, in a copy, so SampleFile stays as it is. The
// text looked for must be in the file, which the assertion checks in debug builds.
QByteArray edited(QByteArray file, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = file.indexOf(from);
    Q_ASSERT(at >= 0);
    return file.replace(at, from.size(), to);
}

// Takes the settings by value, so the base stays untouched and one result can serve as the base of
// the next, as upToLogFile does with upToHost.
Settings changed(Settings s, const std::function<void(Settings&)>& change)
{
    change(s);
    return s;
}

// The file up to and including the first occurrence of mark.
QByteArray cutAfter(const QByteArray& file, const QByteArray& mark)
{
    // The mark must occur in the file. It may end inside a value: cutting after "LogFile=/tmp"
    // leaves the path half read.
    return file.left(file.indexOf(mark) + mark.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed check returns from this helper and not from the test that called it, so the test is
// marked as failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes)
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

    void atomicWriteReplaces();
    void atomicWriteFails_data();
    void atomicWriteFails();
    void keepAside();
    void keepAsideFails();
};

// The rows pin down a reader that goes by position: the text behind the first = of each line is
// the next value, whatever the key or section is called, and lines without = are skipped. The
// version is the one value that must match. The error column is what load() returns, and expected
// includes whatever was stored before an error.
void TestSettingsFile::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("error");
    QTest::addColumn<Settings>("expected");

    const Settings sample = sampleSettings();
    const Settings before = beforeLoad();
    // The sample as far as the reading of each value got.
    const auto upToHost = changed(before, [](Settings& s) {
        // Despite the name this takes in HostCycle too. It is the state just before PingInterval
        // is read.
        s.randomInterval = true;
        s.enabled = false;
        s.host = "127.0.0.1";
        s.hostCycle = false;
    });
    // One stretch further, up to the value before TimeOut.
    const auto upToLogFile = changed(upToHost, [](Settings& s) {
        s.pingInterval = 7;
        s.logToFile = true;
        s.logFile = "/tmp/kw.log";
    });

    QTest::newRow("saved file") << SampleFile << false << sample;

    QByteArray renamed = SampleFile;
    // Keys and section names change while the values keep their order, so the result must equal
    // the sample.
    renamed.replace("[Keepwire]", "[Other]")
        .replace("RandomP=", "Zufall=")
        .replace("PingInterval=", "Minutes=")
        .replace("StartupWav=", "StartWav=")
        .replace("[Hosts]", "[List]")
        .replace("n2=", "host 9=");
    QTest::newRow("keys and sections renamed") << renamed << false << sample;

    QTest::newRow("extra line without =") << edited(SampleFile, "Host=", "a note\r\nHost=") << false << sample;

    QTest::newRow("extra = shifts the later values")
        << edited(SampleFile, "StartupWav=", "Extra=0,\"x.wav\"\r\nStartupWav=") << false
        << changed(sample, [](Settings& s) {
               // Each value moves down one place: the extra line fills the startup sound, the
               // startup line the success sound, the success line the error sound. The ErrorWav
               // line is left over and becomes the first host, as plain text.
               s.startupCue = {false, "x.wav"};
               s.successCue = {false, "a.wav"};
               s.errorCue = {true, "b.wav"};
               s.hosts.prepend("1,\"c.wav\"");
           });
    // The shift lands the log path in TimeOut, which no number field takes.
    QTest::newRow("extra = early shifts text into a number")
        << edited(SampleFile, "RandomP=", "Extra=1\r\nRandomP=") << true << changed(before, [](Settings& s) {
               s.randomInterval = true;
               s.enabled = true;
               s.host = "0";
               s.hostCycle = true;
               s.pingInterval = 0;
               s.logToFile = true;
               s.logFile = "1";
           });

    QByteArray flags = SampleFile;
    // In the first two values the leading space is the byte that counts, so the digit behind it
    // has no effect.
    flags.replace("RandomP=1", "RandomP= 1")
        .replace("HostCycle=0", "HostCycle= 0")
        .replace("StartMinimized=1", "StartMinimized=0yes");
    QTest::newRow("a flag is its first byte") << flags << false << changed(sample, [](Settings& s) {
        s.randomInterval = false;  // only "1" is on
        s.hostCycle = true;        // anything but "0" is on
        s.startMinimized = false;  // what follows the first byte is passed over
    });

    // The version is compared as a whole, and a mismatch stops the reading before a single value
    // is stored.
    QTest::newRow("version with a trailing space")
        << edited(SampleFile, "Version=2.2", "Version=2.2 ") << true << before;
    QTest::newRow("other version") << edited(SampleFile, "Version=2.2", "Version=2.1") << true << before;

    // A time-out outside 0 to 60 is moved to the nearer end and is not an error, unlike text that
    // is no number.
    QTest::newRow("time-out above 60") << edited(SampleFile, "TimeOut=9", "TimeOut=75") << false
                                       << changed(sample, [](Settings& s) { s.timeOut = 60; });
    QTest::newRow("time-out below 0") << edited(SampleFile, "TimeOut=9", "TimeOut=-4") << false
                                      << changed(sample, [](Settings& s) { s.timeOut = 0; });
    // With its line end in place, an empty number reads as 0 and is not damage.
    QTest::newRow("empty interval") << edited(SampleFile, "PingInterval=7", "PingInterval=") << false
                                    << changed(sample, [](Settings& s) { s.pingInterval = 0; });
    // Spaces are dropped wherever they stand, so " 0 02 1 " becomes 0021, which is 21.
    QTest::newRow("spaces and leading zeros in a number")
        << edited(SampleFile, "RandomMax=20", "RandomMax= 0 02 1 ") << false
        << changed(sample, [](Settings& s) { s.randomMax = 21; });
    QTest::newRow("negative numbers") << edited(edited(SampleFile, "PingInterval=7", "PingInterval=-5"), "RandomMax=20",
                                                "RandomMax= - 30")
                                      << false << changed(sample, [](Settings& s) {
                                             s.pingInterval = -5;
                                             s.randomMax = -30;
                                         });
    // Its digits without the minus are one more than INT64_MAX, so a reader that converts them as
    // a positive int64 and negates afterwards would reject the number.
    QTest::newRow("smallest int64") << edited(SampleFile, "RandomMax=20", "RandomMax=-9223372036854775808") << false
                                    << changed(sample, [](Settings& s) { s.randomMax = INT64_MIN; });

    // A number the field cannot convert: the file is damaged there.
    const QList<std::pair<const char*, QByteArray>> badNumbers = {
        {"number with a letter", "PingInterval=1O"},
        {"number with a decimal point", "PingInterval=7.0"},
        {"number with a second minus", "PingInterval=--7"},
        {"number with a minus behind", "PingInterval=7-"},
        {"number beyond int64", "PingInterval=9223372036854775808"},
    };
    // The interval keeps the value it had before the load, and nothing behind the bad line is
    // read.
    for (const auto& [name, line] : badNumbers)
        QTest::newRow(name) << edited(SampleFile, "PingInterval=7", line) << true << upToHost;

    QTest::newRow("error choice 0,1,1") << edited(SampleFile, "Errors=1,2,0", "Errors=0,1,1") << false
                                        << changed(sample, [](Settings& s) {
                                               s.actOnTenFailures = false;
                                               s.tenFailuresAction = TenFailuresAction::Disable;
                                               s.restoreOnFailure = true;
                                           });
    // The separators are not looked at, and an action digit other than 1 reads as Quit, so 7 gives
    // the same as the sample's 2.
    QTest::newRow("error choice middle digit not 1") << edited(SampleFile, "Errors=1,2,0", "Errors=1;7;1") << false
                                                     << changed(sample, [](Settings& s) { s.restoreOnFailure = true; });

    QTest::newRow("adjacent quotes give an empty path")
        << edited(SampleFile, "\"b.wav\"", "\"\"") << false
        << changed(sample, [](Settings& s) { s.successCue.path.clear(); });
    QTest::newRow("non-ASCII text is UTF-8")
        << edited(SampleFile, "/tmp/kw.log", "/tmp/f\xc3\xbcr.log") << false
        << changed(sample, [](Settings& s) { s.logFile = QString::fromUtf8("/tmp/f\u00fcr.log"); });

    // A file that ends right after the section line is complete: having no hosts is no error.
    const QByteArray noHosts = cutAfter(SampleFile, "[Hosts]\r\n");
    QTest::newRow("empty host section") << noHosts << false << changed(sample, [](Settings& s) { s.hosts.clear(); });
    // The first = ends the key and later ones belong to the host. An empty value still adds an
    // entry, so the list keeps its three places.
    QTest::newRow("host values with = and nothing")
        << noHosts + joinLines({"n1=a=b", "n2=", "n3=c"}) << false << changed(sample, [](Settings& s) {
               s.hosts = QStringList{"a=b", "", "c"};
           });
    // A host counts once its line has the full CR LF. Without it, or with the CR alone as in the
    // next row, the host is dropped and no error is reported.
    QTest::newRow("last host line without line end")
        << SampleFile.chopped(2) << false << changed(sample, [](Settings& s) { s.hosts.removeLast(); });
    QTest::newRow("last host line with CR only")
        << SampleFile.chopped(1) << false << changed(sample, [](Settings& s) { s.hosts.removeLast(); });

    // Ctrl-Z ends the file for the reader. Among the hosts that just shortens the list, but in the
    // next row values are still due, so it is an error.
    QTest::newRow("Ctrl-Z in the host list")
        << edited(SampleFile, "n2=", "\x1an2=") << false << changed(sample, [](Settings& s) { s.hosts.removeLast(); });
    QTest::newRow("Ctrl-Z before the host list")
        << edited(SampleFile, "TimeOut=", "\x1aTimeOut=") << true << upToLogFile;

    // The part of the path that was there is kept, although the load reports damage.
    QTest::newRow("cut short in a value") << cutAfter(SampleFile, "LogFile=/tmp") << true
                                          << changed(upToLogFile, [](Settings& s) { s.logFile = "/tmp"; });
    // All the single values were read, yet a file that ends before its host section still counts
    // as damaged.
    QTest::newRow("cut short after the last sound") << cutAfter(SampleFile, "ErrorWav=1,\"c.wav\"") << true
                                                    << changed(sample, [](Settings& s) { s.hosts.clear(); });
    // When the file ends right behind the =, the log path keeps its earlier value. The same line
    // with a line end would have set it to empty.
    QTest::newRow("cut short behind the last =")
        << cutAfter(SampleFile, "LogFile=") << true << changed(upToHost, [](Settings& s) {
               s.pingInterval = 7;
               s.logToFile = true;
           });
    QTest::newRow("empty file") << QByteArray() << true << before;
}

void TestSettingsFile::load()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, error);
    QFETCH(Settings, expected);

    Settings s = beforeLoad();
    QCOMPARE(SettingsFile::load(file, s), error);
    // Comparing the written bytes first makes a mismatch show up as text, where the equality check
    // would just say false. The equality check then covers what writing may hide, such as
    // characters the writer drops.
    QCOMPARE(SettingsFile::saveBytes(s), SettingsFile::saveBytes(expected));
    QVERIFY(s == expected);
}

// Hosts already in the list stay in front and those from the file follow, so a caller that wants
// the file's list alone must clear it first.
void TestSettingsFile::loadAppendsHosts()
{
    Settings s = beforeLoad();
    s.hosts = QStringList{"kept"};
    QVERIFY(!SettingsFile::load(SampleFile, s));
    QCOMPARE(s.hosts, (QStringList{"kept", "127.0.0.2", "127.0.0.3"}));
}

void TestSettingsFile::defaultBytes()
{
    QByteArrayList hostLines;
    // The number is taken before the line is added, so the keys run from n1 upwards.
    for (const QString& host : BuiltinHosts::ListHosts)
        hostLines += "n" + QByteArray::number(hostLines.size() + 1) + "=" + host.toUtf8();
    const QByteArray expected = "[Keepwire]\r\n"
                                "Version=2.2\r\n"
                                "RandomP=0\r\n"
                                "Enabled=1\r\n"
                                "Host="
        + BuiltinHosts::DefaultHost.toUtf8()
        + "\r\n"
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
        + joinLines(hostLines);
    // The expected text is built from the same list as the real one, so a lost host would go
    // unnoticed without this fixed count.
    QCOMPARE(hostLines.size(), 5);
    QCOMPARE(SettingsFile::defaultBytes("/home/u/.config/keepwire"), expected);
}

// The two writers differ in one key, StartWav against StartupWav. Since the reader goes by
// position, both files must load as the same settings.
void TestSettingsFile::defaultAndSavedReadAlike()
{
    const QString dir = "/home/u/.config/keepwire";
    const Settings defaults = Settings::defaults(dir);
    const QByteArray defaultFile = SettingsFile::defaultBytes(dir);
    const QByteArray savedFile = SettingsFile::saveBytes(defaults);
    QVERIFY(defaultFile.contains("\r\nStartWav="));
    QVERIFY(savedFile.contains("\r\nStartupWav="));
    QCOMPARE(QByteArray(savedFile).replace("StartupWav=", "StartWav="), defaultFile);

    Settings fromDefault = beforeLoad();
    Settings fromSaved = beforeLoad();
    QVERIFY(!SettingsFile::load(defaultFile, fromDefault));
    QVERIFY(!SettingsFile::load(savedFile, fromSaved));
    QVERIFY(fromDefault == defaults);
    QVERIFY(fromSaved == defaults);
}

void TestSettingsFile::saveLoadSave_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::newRow("sample") << sampleSettings();
    QTest::newRow("defaults") << Settings::defaults("/d");
    QTest::newRow("awkward values") << changed(sampleSettings(), [](Settings& s) {
        // A host may hold = and a tab, since its text runs from the first = to the line end.
        s.host = QString::fromUtf8("h\u00f4te=x\ty");
        s.pingInterval = -12;
        s.randomMax = INT64_MAX;
        s.timeOut = 0;
        s.logFile.clear();
        s.startupCue = {true, ""};
        // Line ends survive inside a sound's path because the closing quote, not CR, ends it.
        s.errorCue = {false, "with spaces and = and\r\nline ends.wav"};
        s.hosts = QStringList{"", "=", "n3=x"};
    });
    QTest::newRow("no hosts") << changed(sampleSettings(), [](Settings& s) { s.hosts.clear(); });
}

void TestSettingsFile::saveLoadSave()
{
    QFETCH(Settings, settings);
    const QByteArray saved = SettingsFile::saveBytes(settings);
    Settings loaded = beforeLoad();
    QVERIFY(!SettingsFile::load(saved, loaded));
    // The second save must repeat the first byte for byte, so loading and saving again cannot
    // slowly alter a file.
    QCOMPARE(SettingsFile::saveBytes(loaded), saved);
    QVERIFY(loaded == settings);
}

void TestSettingsFile::savedBytes()
{
    // The reader would take back a writer that put, say, "Errors=1,0,0" for
    // Quit; only the bytes themselves pin the writer down.
    QCOMPARE(SettingsFile::saveBytes(sampleSettings()), SampleFile);
}

// Pasted text may hold the reader's markers: CR ends a text, a quote ends a
// path, Ctrl-Z ends the file. None of them may move, cut or drop a value.
void TestSettingsFile::markersInTexts_data()
{
    QTest::addColumn<Settings>("typed");
    QTest::addColumn<Settings>("readBack");
    // The writer leaves out the CR and keeps the LF, which alone does not end a line for the
    // reader. So "h\r\n=x" comes back as "h\n=x", still one value.
    QTest::newRow("line breaks") << changed(sampleSettings(), [](Settings& s) {
        s.host = "h\r\n=x";
        s.logFile = "a\r\nb=c";
        s.hosts = QStringList{"d\r\ne=f", "g"};
    }) << changed(sampleSettings(), [](Settings& s) {
        s.host = "h\n=x";
        s.logFile = "a\nb=c";
        s.hosts = QStringList{"d\ne=f", "g"};
    });
    QTest::newRow("ctrl-z") << changed(sampleSettings(), [](Settings& s) {
        s.host = "127.0.0.1\x1a";
        s.logFile = "/tmp/\x1a.log";
        s.successCue.path = "b\x1a.wav";
        // The string is split after \x1a because the digits that follow would otherwise be read as
        // part of the hex escape.
        s.hosts = QStringList{"127.0.0.2",
                              "\x1a"
                              "127.0.0.3",
                              "127.0.0.4"};
    }) << changed(sampleSettings(), [](Settings& s) {
        // The host and the success sound are not set here: without Ctrl-Z they are the sample's
        // own values again.
        s.logFile = "/tmp/.log";
        s.hosts = QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    });
    // The quote is left out on writing, since it would end the path early. The = behind it may
    // stay.
    QTest::newRow("quote in a path") << changed(sampleSettings(), [](Settings& s) { s.startupCue.path = "my\"=x.wav"; })
                                     << changed(sampleSettings(), [](Settings& s) { s.startupCue.path = "my=x.wav"; });
}

void TestSettingsFile::markersInTexts()
{
    QFETCH(Settings, typed);
    QFETCH(Settings, readBack);
    Settings loaded = beforeLoad();
    QVERIFY(!SettingsFile::load(SettingsFile::saveBytes(typed), loaded));
    QVERIFY(loaded == readBack);
}

void TestSettingsFile::singleByteFileKeepsItsCharacters()
{
    // Written by hand in a Latin-1 editor: no byte may turn into a
    // replacement character on the next save.
    Settings loaded = beforeLoad();
    // The bytes e4 and e9 as they stand here are not valid UTF-8, so the reader has to take them
    // as Latin-1 characters.
    QVERIFY(!SettingsFile::load(
        edited(edited(SampleFile, "/tmp/kw.log", "/tmp/Ger\xe4t.log"), "b.wav", "\xe9t\xe9.wav"), loaded));
    QCOMPARE(loaded.logFile, QString::fromUtf8("/tmp/Ger\u00e4t.log"));
    QCOMPARE(loaded.successCue.path, QString::fromUtf8("\u00e9t\u00e9.wav"));
    // The save writes UTF-8, so the single byte e4 goes out as c3 a4.
    QVERIFY(SettingsFile::saveBytes(loaded).contains("\r\nLogFile=/tmp/Ger\xc3\xa4t.log\r\n"));
}

void TestSettingsFile::atomicWriteReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KEEPWIRE.INI");
    // The old text is longer on purpose: writing over it in place without cutting it would leave
    // its tail behind "new".
    writeFile(path, "old content that is longer than the new one");
    AtomicFile::write(path, "new");
    QCOMPARE(readFile(path), QByteArray("new"));
    // Nothing left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KEEPWIRE.INI"});
}

namespace {

// Ways to make a write fail. atomicWriteFails() sets each one up in its switch and afterwards
// undoes those that outlast the call.
enum class Failure { MissingDir, ParentIsFile, FileSizeLimit, ReadOnlyDir };

// Makes dir read-only for this process, also for root: a read-only bind
// mount in a mount namespace of its own. False when that is not allowed.
bool makeReadOnly(const QString& dir)
{
    // Taking away the write permission is enough for an ordinary user, but root passes over
    // permission bits and needs the mount.
    if (geteuid() != 0)
        return QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray d = QFile::encodeName(dir);
    // The order matters. The process first gets its own mount namespace, then makes it private so
    // that nothing spreads back to the system. The directory is bound onto itself to become a
    // mount, and a second call makes that read-only, because the flag has no effect in the binding
    // call.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && mount(d.constData(), d.constData(), nullptr, MS_BIND, nullptr) == 0
        && mount(nullptr, d.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

}

void TestSettingsFile::atomicWriteFails_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory missing") << Failure::MissingDir << "No such file or directory";
    QTest::newRow("parent is a file") << Failure::ParentIsFile << "Not a directory";
    // Stands for a disk that fills up halfway through the file.
    QTest::newRow("file size limit mid-write") << Failure::FileSizeLimit << "File too large";
    // The reason depends on the user the test runs as, so the test fills it in.
    QTest::newRow("read-only directory") << Failure::ReadOnlyDir << "";
}

void TestSettingsFile::atomicWriteFails()
{
    QFETCH(Failure, failure);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QString path = dir.filePath("KEEPWIRE.INI");
    const QByteArray old = SampleFile;
    // The good file is written before the path may be changed below, so each case can check that
    // it survived.
    writeFile(path, old);
    QByteArray bytes = SettingsFile::defaultBytes(dir.path());

    struct rlimit savedLimit {};
    getrlimit(RLIMIT_FSIZE, &savedLimit);
    switch (failure) {
    case Failure::MissingDir:
        path = dir.filePath("gone/KEEPWIRE.INI");
        break;
    case Failure::ParentIsFile:
        // Uses the settings file itself as a directory.
        path = dir.filePath("KEEPWIRE.INI/KEEPWIRE.INI");
        break;
    case Failure::FileSizeLimit: {
        bytes = QByteArray(1 << 20, 'x');
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error instead, here after 4096 bytes of 1 MiB.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = savedLimit;
        // The hard limit stays as it was, so the soft one can be raised again without special
        // rights.
        small.rlim_cur = 4096;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        break;
    }
    case Failure::ReadOnlyDir:
        if (!makeReadOnly(dir.path()))
            QSKIP("cannot make a read-only directory here");
        reason = geteuid() == 0 ? "Read-only file system" : "Permission denied";
        break;
    }

    // Stays empty when nothing is thrown, and then the comparison below fails.
    QString message;
    try {
        AtomicFile::write(path, bytes);
    } catch (const std::runtime_error& e) {
        message = QString::fromStdString(e.what());
    }
    // Everything is undone before the first check, because a failed check returns at once. The
    // limit would then stay on for the whole process, and the temporary directory could not be
    // removed while it is read-only.
    setrlimit(RLIMIT_FSIZE, &savedLimit);
    if (failure == Failure::ReadOnlyDir) {
        if (geteuid() == 0)
            umount(QFile::encodeName(dir.path()).constData());
        else
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Both texts go in with one arg() call, so a percent sign in the path is not taken for a
    // placeholder.
    QCOMPARE(message, QStringLiteral("Cannot save %1: %2").arg(path, reason));
    // Looks at the original file and not at path, which two of the cases have pointed elsewhere.
    QCOMPARE(readFile(dir.filePath("KEEPWIRE.INI")), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KEEPWIRE.INI"});
}

// The file is moved, not copied: its name is free afterwards, an older .bad file is replaced, and
// the new name is returned.
void TestSettingsFile::keepAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KEEPWIRE.INI");
    writeFile(path, "damaged");
    writeFile(path + ".bad", "older damage");
    QCOMPARE(AtomicFile::keepAside(path), path + ".bad");
    QCOMPARE(readFile(path + ".bad"), QByteArray("damaged"));
    QVERIFY(!QFile::exists(path));
}

void TestSettingsFile::keepAsideFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KEEPWIRE.INI");
    try {
        // The file was never created, so there is nothing to move. The error must name the .bad
        // target and end with the system's reason.
        AtomicFile::keepAside(path);
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        const QString message = QString::fromStdString(e.what());
        QVERIFY2(message.contains(path + ".bad") && message.endsWith(": No such file or directory"),
                 qPrintable(message));
    }
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
