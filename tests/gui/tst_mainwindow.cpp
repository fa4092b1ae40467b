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
            QStringLiteral("[Window]\nHeight=%1\nWidth=%2\n").arg(designed.height() + 30).arg(designed.width() + 40)));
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
};

KW_ISOLATED_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
