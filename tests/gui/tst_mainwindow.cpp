// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the screen and from the keyboard: its size, the Tab
// chain, the focus it shows, and what its close box does.
#include "Fixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace {

// What the window shows of w and a little around it, where a focus mark goes.
QImage around(QWidget* w)
{
    QWidget* window = w->window();
    const QRect r(w->mapTo(window, QPoint(-3, -3)), w->size() + QSize(6, 6));
    return window->grab(r).toImage();
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

}

class MainWindowTest : public QObject {
    Q_OBJECT

    Fixture* m_fixture = nullptr;
    MainWindow* m_window = nullptr;

    void startShown()
    {
        m_window = &m_fixture->start();
        QVERIFY(m_fixture->app->start());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    QString confText() const { return QString::fromUtf8(TestFiles::read(m_fixture->settingsDir() + "/keepwire.conf")); }

private slots:
    void init()
    {
        m_fixture = new Fixture;
        Settings s = m_fixture->loopback();
        s.enabled = false;
        m_fixture->writeSettings(SettingsFile::saveBytes(s));
    }
    void cleanup()
    {
        delete m_fixture;
        m_fixture = nullptr;
    }

    // The window opens at its designed size, the least it takes; the status
    // window and the host list take the room it is given beyond.
    void theWindowGrowsAndTheListsTakeTheRoom()
    {
        startShown();
        const QSize designed = m_window->size();
        QCOMPARE(m_window->minimumSize(), designed);
        QVERIFY(m_window->maximumSize().width() > designed.width());
        auto* status = control<StatusWindow>(*m_window, Tab::Main, "statusWindow");
        const QSize statusSize = status->size();
        m_window->resize(designed + QSize(120, 200));
        QTRY_COMPARE(status->size(), statusSize + QSize(120, 200));
        auto* hosts = control<QListWidget>(*m_window, Tab::Hosts, "hostList");
        const int listHeight = hosts->height();
        m_window->resize(designed + QSize(120, 300));
        QTRY_COMPARE(hosts->height(), listHeight + 100);
    }

    // The size the user gave it is kept in keepwire.conf at the end and by
    // Apply, and the next run opens at it; never larger than the screen.
    void theSizeIsKeptAndRestoredWithinTheScreen()
    {
        startShown();
        const QSize designed = m_window->size();
        m_window->resize(designed + QSize(40, 30));
        m_window->applySettings();
        QVERIFY(confText().contains(
            QStringLiteral("\nHeight=%1\nWidth=%2\n").arg(designed.height() + 30).arg(designed.width() + 40)));
        m_window->resize(designed + QSize(50, 60));
        m_window->closeWindow();
        QVERIFY(confText().contains(
            QStringLiteral("Height=%1\nWidth=%2\n").arg(designed.height() + 60).arg(designed.width() + 50)));
        m_fixture->app.reset();
        startShown();
        QCOMPARE(m_window->size(), designed + QSize(50, 60));
        m_window->closeWindow();

        m_fixture->app.reset();
        QFile conf(m_fixture->settingsDir() + "/keepwire.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write("[Window]\nWidth=30000\nHeight=20000\n");
        conf.close();
        startShown();
        const QRect area = m_window->screen()->availableGeometry();
        QVERIFY2(area.contains(m_window->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                                .arg(m_window->width())
                                .arg(m_window->height())
                                .arg(m_window->x())
                                .arg(m_window->y())
                                .arg(area.width())
                                .arg(area.height())));
        QVERIFY(m_window->width() >= designed.width() && m_window->height() >= designed.height());
    }

    // The window opens with the focus on the Main page's first control, and
    // Tab goes from the switches above the status window into it and on to
    // the controls below.
    void theFocusStartsOnTheFirstControlAndTabReachesTheStatusWindow()
    {
        startShown();
        QCOMPARE(QApplication::focusWidget(), control<QCheckBox>(*m_window, Tab::Main, "hostCycleCheckBox"));
        QStringList reached;
        for (int i = 0; i < 5; ++i) {
            tab();
            reached << nameOf(QApplication::focusWidget());
        }
        QCOMPARE(reached,
                 (QStringList{"hostEdit", "intervalEdit", "activeCheckBox", "randomIntervalCheckBox", "statusWindow"}));
        tab();
        QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("logToFileCheckBox"));
    }

    // Every control Tab reaches, on every page, looks different while it has
    // the focus.
    void everyControlTabReachesShowsItsFocus()
    {
        startShown();
        Fixture::openEveryPage(*m_window);
        auto* pages = control<QTabWidget>(*m_window, "pages");
        QStringList unmarked;
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            pages->findChild<QTabBar*>()->setFocus(Qt::TabFocusReason);
            QWidget* first = QApplication::focusWidget();
            for (QWidget* w = first;;) {
                const QImage focused = around(w);
                tab();
                QWidget* next = QApplication::focusWidget();
                if (around(w) == focused && !unmarked.contains(nameOf(w)))
                    unmarked << nameOf(w);
                if (next == first)
                    break;
                w = next;
            }
        }
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QStringLiteral(", "))));
    }

    // The close box ends the program, as it always has, unless the option
    // keeps it in the tray and there is one; Exit ends it whatever the option.
    void theCloseBox_data()
    {
        QTest::addColumn<bool>("keepsInTray");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("ends");
        QTest::newRow("option off") << false << true << true;
        QTest::newRow("option off, no tray") << false << false << true;
        QTest::newRow("option on") << true << true << false;
        QTest::newRow("option on, no tray") << true << false << true;
    }
    void theCloseBox()
    {
        QFETCH(bool, keepsInTray);
        QFETCH(bool, tray);
        QFETCH(bool, ends);
        m_fixture->withTray = tray;
        startShown();
        auto* option = control<QCheckBox>(*m_window, Tab::Options, "closeKeepsInTrayCheckBox");
        QCOMPARE(option->text(), QStringLiteral("Closing the window keeps Keepwire in the tray"));
        QVERIFY(!option->isChecked());
        if (keepsInTray)
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
        QVERIFY(settingsChanged(*m_window) == keepsInTray);
        m_window->close();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_fixture->exitCodes, ends ? QList<int>{0} : QList<int>{});
        if (ends)
            return;
        QCOMPARE(m_fixture->app->trayPresence().place(), TrayPresence::Place::InTray);
        control<QPushButton>(*m_window, "exitButton")->click();
        QCOMPARE(m_fixture->exitCodes, QList<int>{0});
    }

    // The option is kept in keepwire.conf by Apply and read at the next start.
    void theCloseOptionIsKept()
    {
        startShown();
        control<QCheckBox>(*m_window, Tab::Options, "closeKeepsInTrayCheckBox")->setChecked(true);
        m_window->applySettings();
        QVERIFY(confText().contains(QStringLiteral("CloseKeepsInTray=true\n")));
        m_window->closeWindow();
        m_fixture->app.reset();
        m_fixture->exitCodes.clear();
        startShown();
        QVERIFY(control<QCheckBox>(*m_window, Tab::Options, "closeKeepsInTrayCheckBox")->isChecked());
        m_window->close();
        QVERIFY(m_fixture->exitCodes.isEmpty());
        QCOMPARE(m_fixture->app->trayPresence().place(), TrayPresence::Place::InTray);
    }
};

KW_ISOLATED_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
