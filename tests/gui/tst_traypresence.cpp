// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window is and whether the icon shows, rule by rule: each row
// brings the state machine to a place through the events that lead there,
// sends one event and sees where the window is then and what the window and
// the icon were asked, in order. No window: a recorder stands for both.
#include "gui/PresenceIcon.h"
#include "gui/PresenceWindow.h"
#include "gui/TrayPresence.h"

#include <QTest>

using Place = TrayPresence::Place;

namespace {

enum class Event {
    WindowStateChanged,
    TrayAppeared,
    StartMinimized,
    GraceOver,
    ShowRequested,
    IconClicked,
    RestoreFromTray,
    RestoreOnError,
    BringToFront,
    WindowClosed,
};

constexpr std::chrono::milliseconds Grace{10};

class Recorder : public PresenceWindow, public PresenceIcon {
public:
    bool isWindowMinimized() const override { return minimized; }
    bool isWindowVisible() const override { return visible; }
    void hideIntoTray() override { asked << QStringLiteral("window: hide into tray"); }
    void showMinimizedWithoutTray() override { asked << QStringLiteral("window: show minimized"); }
    void showFromTray(Focus focus) override
    {
        asked << (focus == Focus::Take ? QStringLiteral("window: show from tray")
                                       : QStringLiteral("window: show from tray, focus left"));
    }
    void bringToFront() override { asked << QStringLiteral("window: bring to front"); }
    void showIcon() override { asked << QStringLiteral("icon: show"); }
    void hideIcon() override { asked << QStringLiteral("icon: hide"); }
    void tellNoTray() override { asked << QStringLiteral("icon: no tray yet"); }

    bool minimized = false;
    bool visible = true;
    QStringList asked;
};

// Past the grace of a wait started before this call.
void waitOutTheGrace()
{
    bool over = false;
    QTimer::singleShot(2 * Grace, [&over] { over = true; });
    QTRY_VERIFY(over);
}

}

Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(DesktopMinimizing)

class TrayPresenceTest : public QObject {
    Q_OBJECT

private slots:
    void transitions_data()
    {
        QTest::addColumn<Place>("from");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<DesktopMinimizing>("desktop");
        // The window when the event comes (for a state change: what it changed to).
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<Event>("event");
        QTest::addColumn<Place>("to");
        QTest::addColumn<QStringList>("asked");

        const auto reported = DesktopMinimizing::Reported;
        const auto unreported = DesktopMinimizing::Unreported;
        const QString hide = QStringLiteral("window: hide into tray");
        const QString showMinimized = QStringLiteral("window: show minimized");
        const QString fromTray = QStringLiteral("window: show from tray");
        const QString toFront = QStringLiteral("window: bring to front");
        const QString iconShow = QStringLiteral("icon: show");
        const QString iconHide = QStringLiteral("icon: hide");
        const QString note = QStringLiteral("icon: no tray yet");

        // The window minimized or restored.
        QTest::newRow("minimized with a tray: into it")
            << Place::Shown << true << reported << true << true << Event::WindowStateChanged << Place::InTray
            << QStringList{hide, iconShow};
        QTest::newRow("minimized with a tray where nothing minimizes: into it")
            << Place::Shown << true << unreported << true << true << Event::WindowStateChanged << Place::InTray
            << QStringList{hide, iconShow};
        QTest::newRow("minimized with no tray: stays minimized, the note told")
            << Place::Shown << false << reported << true << true << Event::WindowStateChanged << Place::Minimized
            << QStringList{note};
        QTest::newRow("minimized again with no tray: the note told once")
            << Place::Minimized << false << reported << true << true << Event::WindowStateChanged << Place::Minimized
            << QStringList{};
        QTest::newRow("minimized in the tray: stays") << Place::InTray << true << reported << false << true
                                                      << Event::WindowStateChanged << Place::InTray << QStringList{};
        QTest::newRow("restored by the user where the desktop says so")
            << Place::Minimized << false << reported << true << false << Event::WindowStateChanged << Place::Shown
            << QStringList{};
        QTest::newRow("restored where nothing minimizes: still bound for the tray")
            << Place::Minimized << false << unreported << true << false << Event::WindowStateChanged << Place::Minimized
            << QStringList{};
        QTest::newRow("un-minimized by the desktop, meant for the tray: the icon goes")
            << Place::InTray << true << reported << true << false << Event::WindowStateChanged << Place::Shown
            << QStringList{iconHide};
        QTest::newRow("un-minimized by the desktop, meant for the tray: the icon stays where nothing minimizes")
            << Place::InTray << true << unreported << true << false << Event::WindowStateChanged << Place::Shown
            << QStringList{};
        QTest::newRow("restored while hidden in the tray: stays")
            << Place::InTray << true << reported << false << false << Event::WindowStateChanged << Place::InTray
            << QStringList{};

        // A tray appears.
        QTest::newRow("tray appears, window on screen: stays, no icon")
            << Place::Shown << false << reported << true << false << Event::TrayAppeared << Place::Shown
            << QStringList{};
        QTest::newRow("tray appears where nothing minimizes: the icon for the whole run")
            << Place::Shown << false << unreported << true << false << Event::TrayAppeared << Place::Shown
            << QStringList{iconShow};
        QTest::newRow("tray appears, window minimized without one: into it")
            << Place::Minimized << false << reported << true << true << Event::TrayAppeared << Place::InTray
            << QStringList{hide, iconShow};
        QTest::newRow("tray appears, minimized where nothing minimizes: into it")
            << Place::Minimized << false << unreported << true << false << Event::TrayAppeared << Place::InTray
            << QStringList{iconShow, hide, iconShow};
        QTest::newRow("tray appears, window minimized but not yet said: into it")
            << Place::Shown << false << reported << true << true << Event::TrayAppeared << Place::InTray
            << QStringList{hide, iconShow};
        QTest::newRow("tray appears, minimized window no longer on screen: stays")
            << Place::Minimized << false << reported << false << true << Event::TrayAppeared << Place::Minimized
            << QStringList{};
        QTest::newRow("tray appears during the start's wait: into it, the wait over")
            << Place::WaitingForTray << false << reported << false << false << Event::TrayAppeared << Place::InTray
            << QStringList{hide, iconShow};
        QTest::newRow("tray appears during the start's wait where nothing minimizes: into it")
            << Place::WaitingForTray << false << unreported << false << false << Event::TrayAppeared << Place::InTray
            << QStringList{iconShow, hide, iconShow};

        // Started minimized.
        QTest::newRow("started minimized with a tray: into it")
            << Place::Shown << true << reported << false << false << Event::StartMinimized << Place::InTray
            << QStringList{hide, iconShow};
        QTest::newRow("started minimized with no tray: nothing shows yet")
            << Place::Shown << false << reported << false << false << Event::StartMinimized << Place::WaitingForTray
            << QStringList{};
        QTest::newRow("no tray within the grace: shown minimized, the note told")
            << Place::WaitingForTray << false << reported << false << false << Event::GraceOver << Place::Minimized
            << QStringList{showMinimized, note};

        // A second start asks for the window.
        QTest::newRow("second start during the wait: shown, the wait over")
            << Place::WaitingForTray << false << reported << false << false << Event::ShowRequested << Place::Shown
            << QStringList{toFront};
        QTest::newRow("second start, in the tray: back from it")
            << Place::InTray << true << reported << false << true << Event::ShowRequested << Place::Shown
            << QStringList{fromTray, iconHide};
        QTest::newRow("second start, minimized without a tray: to the front")
            << Place::Minimized << false << reported << true << true << Event::ShowRequested << Place::Minimized
            << QStringList{toFront};

        // The icon clicked.
        QTest::newRow("click in the tray: back, the icon goes")
            << Place::InTray << true << reported << false << true << Event::IconClicked << Place::Shown
            << QStringList{fromTray, iconHide};
        QTest::newRow("click in the tray where nothing minimizes: back, the icon stays")
            << Place::InTray << true << unreported << false << false << Event::IconClicked << Place::Shown
            << QStringList{fromTray};
        QTest::newRow("click with the window on screen: into the tray")
            << Place::Shown << true << unreported << true << false << Event::IconClicked << Place::InTray
            << QStringList{hide, iconShow};

        // Back from the tray (About, Check, a failure with the restore on).
        QTest::newRow("back from the tray")
            << Place::InTray << true << reported << false << true << Event::RestoreFromTray << Place::Shown
            << QStringList{fromTray, iconHide};
        QTest::newRow("back from the tray after a failure: the keyboard left where it is")
            << Place::InTray << true << reported << false << true << Event::RestoreOnError << Place::Shown
            << QStringList{QStringLiteral("window: show from tray, focus left"), iconHide};
        QTest::newRow("a failure during the start's wait: shown, the keyboard left, the wait over")
            << Place::WaitingForTray << false << reported << false << false << Event::RestoreOnError << Place::Shown
            << QStringList{QStringLiteral("window: show from tray, focus left")};
        QTest::newRow("back from the tray, on screen: nothing")
            << Place::Shown << true << reported << true << false << Event::RestoreFromTray << Place::Shown
            << QStringList{};
        QTest::newRow("back from the tray, minimized without one: nothing")
            << Place::Minimized << false << reported << true << true << Event::RestoreFromTray << Place::Minimized
            << QStringList{};

        // Restore from the menu.
        QTest::newRow("Restore in the tray: back from it")
            << Place::InTray << true << unreported << false << false << Event::BringToFront << Place::Shown
            << QStringList{fromTray};
        QTest::newRow("Restore on screen where nothing minimizes: to the front")
            << Place::Shown << true << unreported << true << false << Event::BringToFront << Place::Shown
            << QStringList{toFront};

        // The window closed.
        QTest::newRow("closed: the icon goes") << Place::InTray << true << reported << false << true
                                               << Event::WindowClosed << Place::InTray << QStringList{iconHide};
        QTest::newRow("closed where nothing minimizes: the icon stays to the end")
            << Place::Shown << true << unreported << false << false << Event::WindowClosed << Place::Shown
            << QStringList{};
    }
    void transitions()
    {
        QFETCH(Place, from);
        QFETCH(bool, tray);
        QFETCH(DesktopMinimizing, desktop);
        QFETCH(bool, visible);
        QFETCH(bool, minimized);
        QFETCH(Event, event);
        QFETCH(Place, to);
        QFETCH(QStringList, asked);

        Recorder r;
        TrayPresence presence(r, r, Grace);
        presence.setDesktopMinimizing(desktop);
        if (tray)
            presence.trayAppeared(desktop);
        switch (from) {
        case Place::Shown:
            break;
        case Place::Minimized:
            r.minimized = true;
            presence.windowStateChanged();
            break;
        case Place::WaitingForTray:
        case Place::InTray:
            presence.startMinimized();
            break;
        }
        QCOMPARE(presence.place(), from);
        r.visible = visible;
        r.minimized = minimized;
        r.asked.clear();

        switch (event) {
        case Event::WindowStateChanged:
            presence.windowStateChanged();
            break;
        case Event::TrayAppeared:
            presence.trayAppeared(desktop);
            break;
        case Event::StartMinimized:
            presence.startMinimized();
            break;
        case Event::GraceOver:
            QTRY_VERIFY(presence.place() != Place::WaitingForTray);
            break;
        case Event::ShowRequested:
            presence.showRequested();
            break;
        case Event::IconClicked:
            presence.iconClicked();
            break;
        case Event::RestoreFromTray:
            presence.restoreFromTray();
            break;
        case Event::RestoreOnError:
            presence.restoreFromTray(PresenceWindow::Focus::Leave);
            break;
        case Event::BringToFront:
            presence.bringToFront();
            break;
        case Event::WindowClosed:
            presence.windowClosed();
            break;
        }
        QCOMPARE(presence.place(), to);
        QCOMPARE(r.asked, asked);
        // A wait that the event ended comes to nothing when its time is up.
        if (from == Place::WaitingForTray) {
            waitOutTheGrace();
            QCOMPARE(presence.place(), to);
            QCOMPARE(r.asked, asked);
        }
    }
};

QTEST_GUILESS_MAIN(TrayPresenceTest)
#include "tst_traypresence.moc"
