// SPDX-License-Identifier: GPL-3.0-or-later
// The link notices box: on the Notices page, kept in its own file, handed to
// the notices at once and read at start.
#include "Fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <cstring>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

class LinkNoticeBoxTest : public QObject {
    Q_OBJECT

    Fixture* m_fixture = nullptr;
    MainWindow* m_window = nullptr;

    void startWindow()
    {
        m_window = &m_fixture->start();
        m_fixture->app->start();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    QString confPath() const { return m_fixture->settingsDir() + QStringLiteral("/keepwire.conf"); }
    void apply()
    {
        QTRY_VERIFY(control<QPushButton>(*m_window, "applyButton")->isEnabled());
        QTest::mouseClick(control<QPushButton>(*m_window, "applyButton"), Qt::LeftButton);
        m_fixture->waitForPing();
        QTRY_VERIFY(!control<QPushButton>(*m_window, "applyButton")->isEnabled());
    }

private slots:
    void initTestCase()
    {
        // Never the desktop of whoever runs the tests.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    }
    void init()
    {
        m_fixture = new Fixture;
        Settings s = m_fixture->loopback();
        s.enabled = false;
        // As the window saves them, so that a save leaves the file as it was.
        s.startupCue.path = QStringLiteral("startup.wav");
        s.successCue.path = QStringLiteral("success.wav");
        s.errorCue.path = QStringLiteral("error.wav");
        m_fixture->writeSettings(SettingsFile::saveBytes(s));
        startWindow();
    }
    void cleanup()
    {
        delete m_fixture;
        m_fixture = nullptr;
    }

    void offByDefaultWithAnAccessKeyOfItsOwn()
    {
        QCheckBox* box = control<QCheckBox>(*m_window, Tab::Notices, "linkNoticesCheckBox");
        QVERIFY(control<QWidget>(*m_window, "noticesPage")->isAncestorOf(box));
        QCOMPARE(box->text(), QStringLiteral("&Notify when the link goes down and comes back"));
        QVERIFY(!box->isChecked());
        QVERIFY(!m_fixture->app->linkNotices().enabled());
        QVERIFY(!QFile::exists(confPath()));

        QStringList holders;
        auto keyOf = [](const QString& text) {
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
        };
        // The window's own controls, on every page, not those of the dialogs it owns.
        Fixture::openEveryPage(*m_window);
        for (const QAbstractButton* b : m_window->findChildren<QAbstractButton*>())
            if (b->window() == m_window && keyOf(b->text()) == QLatin1Char('n'))
                holders << b->objectName();
        for (const QLabel* l : m_window->findChildren<QLabel*>())
            if (l->window() == m_window && keyOf(l->text()) == QLatin1Char('n'))
                holders << l->objectName();
        QCOMPARE(holders, QStringList{"linkNoticesCheckBox"});

        // By its key on its page: handed over at once, saved by Apply.
        control<QTabWidget>(*m_window, "pages")->setCurrentWidget(control<QWidget>(*m_window, "noticesPage"));
        QCoreApplication::processEvents();
        QTest::keyClick(m_window, Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(box->isChecked());
        QVERIFY(m_fixture->app->linkNotices().enabled());
        QVERIFY(!QFile::exists(confPath()));
        apply();
        QVERIFY(QFile::exists(confPath()));
    }

    void savedApartFromTheSettingsFile()
    {
        const QByteArray before = TestFiles::read(m_fixture->settingsPath());
        control<QCheckBox>(*m_window, Tab::Notices, "linkNoticesCheckBox")->setChecked(true);
        apply();
        QCOMPARE(TestFiles::read(m_fixture->settingsPath()), before);
        QVERIFY(TestFiles::read(confPath()).contains("LinkDownAndUp=true"));

        // Read at start, with nothing left to apply.
        m_fixture->app.reset();
        startWindow();
        QVERIFY(control<QCheckBox>(*m_window, Tab::Notices, "linkNoticesCheckBox")->isChecked());
        QVERIFY(m_fixture->app->linkNotices().enabled());
        QVERIFY(!control<QPushButton>(*m_window, "applyButton")->isEnabled());

        control<QCheckBox>(*m_window, Tab::Notices, "linkNoticesCheckBox")->setChecked(false);
        QVERIFY(!m_fixture->app->linkNotices().enabled());
        apply();
        QCOMPARE(TestFiles::read(m_fixture->settingsPath()), before);
        QVERIFY(TestFiles::read(confPath()).contains("LinkDownAndUp=false"));
    }

    // Every field of the Notices page: saved by Apply beside the settings
    // file, read at start; the thresholds rule the link from then on.
    void noticesPageSavedByApplyAndReadAtStart()
    {
        const QByteArray before = TestFiles::read(m_fixture->settingsPath());
        control<QSpinBox>(*m_window, Tab::Notices, "downAfterBox")->setValue(2);
        control<QSpinBox>(*m_window, Tab::Notices, "upAfterBox")->setValue(3);
        const QString folder = m_fixture->settingsDir();
        const std::pair<const char*, QString> texts[] = {{"downCommandEdit", QStringLiteral("logger 'link down'")},
                                                         {"upCommandEdit", QStringLiteral("logger up")},
                                                         {"prometheusFolderEdit", folder}};
        for (const auto& [name, text] : texts) {
            auto* edit = control<QLineEdit>(*m_window, Tab::Notices, name);
            edit->setFocus();
            QTest::keyClicks(edit, text);
        }
        apply();
        QCOMPARE(TestFiles::read(m_fixture->settingsPath()), before);
        const QByteArray conf = TestFiles::read(confPath());
        for (const QByteArray& line : {QByteArray("DownAfterFailures=2\n"), QByteArray("UpAfterReplies=3\n"),
                                       QByteArray("LinkDown=logger 'link down'\n"), QByteArray("LinkUp=logger up\n"),
                                       "Folder=" + folder.toUtf8() + "\n"})
            QVERIFY2(conf.contains(line), line.constData());

        m_fixture->app.reset();
        startWindow();
        QCOMPARE(control<QSpinBox>(*m_window, Tab::Notices, "downAfterBox")->value(), 2);
        QCOMPARE(control<QSpinBox>(*m_window, Tab::Notices, "upAfterBox")->value(), 3);
        for (const auto& [name, text] : texts)
            QCOMPARE(control<QLineEdit>(*m_window, Tab::Notices, name)->text(), text);
        QVERIFY(!control<QPushButton>(*m_window, "applyButton")->isEnabled());

        // Down at the second failure in a row, as the tray tells.
        m_window->setActive(true);
        control<QLineEdit>(*m_window, Tab::Main, "hostEdit")->setText(QStringLiteral("nowhere.invalid"));
        m_fixture->pingNow();
        QVERIFY(!m_fixture->app->trayIcon().toolTip().contains(QStringLiteral("No answer since")));
        m_fixture->pingNow();
        QVERIFY(m_fixture->app->trayIcon().toolTip().contains(QStringLiteral("No answer since")));
        // The Prometheus text file follows each echo.
        const QByteArray prom = TestFiles::read(folder + QStringLiteral("/keepwire.prom"));
        QVERIFY2(prom.contains("\nkeepwire_up{host=\"nowhere.invalid\"} 0\n"), prom.constData());
        QVERIFY2(prom.contains("\nkeepwire_failures_in_a_row{host=\"nowhere.invalid\"} 2\n"), prom.constData());
    }

    // The "..." beside the Prometheus folder: the folder picked in its dialog
    // is the field's text, a change that Apply saves.
    void prometheusFolderPicked()
    {
        const QString folder = m_fixture->settingsDir();
        control<QToolButton>(*m_window, Tab::Notices, "prometheusFolderPicker")->click();
        auto* dialog = m_window->findChild<QFileDialog*>(QStringLiteral("prometheusFolderPickerDialog"));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        dialog->setDirectory(folder);
        static_cast<QDialog*>(dialog)->accept();
        QCOMPARE(control<QLineEdit>(*m_window, Tab::Notices, "prometheusFolderEdit")->text(), folder);
        QVERIFY(control<QPushButton>(*m_window, "applyButton")->isEnabled());
        apply();
        QVERIFY(TestFiles::read(confPath()).contains("Folder=" + folder.toUtf8() + "\n"));
    }

    // keepwire.conf opened once at start and replaced once at Apply, as the
    // kernel sees the folder (each open closed before the next, so the
    // kernel merges none).
    void confReadOnceAtStartAndWrittenOnceAtApply()
    {
        control<QCheckBox>(*m_window, Tab::Notices, "linkNoticesCheckBox")->setChecked(true);
        apply();
        m_fixture->app.reset();
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(m_fixture->settingsDir()).constData(),
                                    IN_OPEN | IN_CLOSE_NOWRITE | IN_MOVED_TO)
                >= 0);
        // Each event on keepwire.conf itself, by its kind.
        auto events = [watch] {
            std::map<uint32_t, int> seen;
            alignas(inotify_event) char buffer[4096];
            for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (e->len > 0 && std::strcmp(e->name, "keepwire.conf") == 0)
                        if (e->mask & (IN_OPEN | IN_MOVED_TO))
                            ++seen[e->mask & (IN_OPEN | IN_MOVED_TO)];
                    at += ssize_t(sizeof(inotify_event) + e->len);
                }
            }
            return seen;
        };
        startWindow();
        QCOMPARE(events(), (std::map<uint32_t, int>{{IN_OPEN, 1}}));
        control<QCheckBox>(*m_window, Tab::Notices, "linkNoticesCheckBox")->setChecked(false);
        apply();
        const std::map<uint32_t, int> atApply = events();
        ::close(watch);
        QCOMPARE(atApply.count(IN_MOVED_TO) ? atApply.at(IN_MOVED_TO) : 0, 1);
        QVERIFY(TestFiles::read(confPath()).contains("LinkDownAndUp=false"));
    }

    // No notification server: the failures go on as ever, and nothing is shown.
    void noServerChangesNothingElse()
    {
        control<QCheckBox>(*m_window, Tab::Notices, "linkNoticesCheckBox")->setChecked(true);
        m_window->setActive(true);
        control<QLineEdit>(*m_window, Tab::Main, "hostEdit")->setText(QStringLiteral("nowhere.invalid"));
        m_fixture->pingNow();
        m_fixture->pingNow();
        QCOMPARE(m_fixture->controller().failuresInARow(), 2);
        QTRY_COMPARE(m_fixture->app->linkNotices().shownId(), 0u);
        QVERIFY(m_fixture->shown.isEmpty());
    }
};

KW_ISOLATED_TEST_MAIN(LinkNoticeBoxTest)
#include "tst_linknoticebox.moc"
