// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a screen reader meets it, through the accessibility interfaces
// it reads over AT-SPI, and as it is worked from the keyboard alone.
#include "Fixture.h"
#include "IgnoringEcho.h"
#include "NetSandbox.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/WholeNumberLineEdit.h"

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

QString spokenName(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// A name says something only with a word in it: "0" or "..." say nothing.
bool saysSomething(const QString& name) { return name.contains(QRegularExpression(QStringLiteral("\\p{L}"))); }

QString describe(QWidget* w)
{
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
        + QStringLiteral(" \"") + spokenName(w) + QLatin1Char('"');
}

}

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Every control the focus can reach, on every page, and every text the
    // window shows, is named in words.
    void everyControlHasASpokenName()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        fx.pingNow();
        Fixture::openEveryPage(f);
        QStringList unnamed;
        for (QWidget* w : f.findChildren<QWidget*>()) {
            if (w->window() != &f)
                continue;  // the file picker and the check's dialog are windows of their own
            const bool reachable = w->focusPolicy() != Qt::NoFocus;
            const bool shown = qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w);
            if ((reachable || shown) && !saysSomething(spokenName(w)))
                unnamed << describe(w);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // What the controls that have no caption of their own are called.
    void namesOfControlsWithoutACaption_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        auto row = [](const char* control, const char* name) {
            QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(name);
        };
        row("hostCycleCheckBox", "Cycle through host list");
        row("hostEdit", "Hostname:");
        row("intervalEdit", "Ping interval:");
        row("statusWindow", "Status window");
        row("logFileEdit", "When logging to file, log to:");
        row("timeOutEdit", "Ping time out:");
        row("randomMaxEdit", "Random function will interval from");
        row("startupCuePathEdit", "Startup sound file");
        row("successCuePathEdit", "Success sound file");
        row("errorCuePathEdit", "Error sound file");
        row("browseStartupCueButton", "Choose startup sound file");
        row("browseSuccessCueButton", "Choose success sound file");
        row("browseErrorCueButton", "Choose error sound file");
        row("latestVersionEdit", "Latest version");
        row("newHostEdit", "New host");
        row("hostList", "Host list");
    }
    void namesOfControlsWithoutACaption()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        Fixture::openEveryPage(f);
        auto* w = f.findChild<QWidget*>(control);
        QVERIFY(w);
        QCOMPARE(spokenName(w), name);
    }

    // The number fields tell their unit; what the user sees stays as it was.
    void numberFieldsTellTheirUnitAndKeepTheirLooks()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        auto description = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        };
        QCOMPARE(description(control<WholeNumberLineEdit>(f, Tab::Main, "intervalEdit")), QStringLiteral("minutes"));
        QCOMPARE(description(control<WholeNumberLineEdit>(f, Tab::Settings, "timeOutEdit")), QStringLiteral("seconds"));
        QCOMPARE(description(control<WholeNumberLineEdit>(f, Tab::Settings, "randomMaxEdit")),
                 QStringLiteral("minutes and down"));
        QCOMPARE(control<QCheckBox>(f, Tab::Main, "hostCycleCheckBox")->text(), QString());
        QCOMPARE(control<QCheckBox>(f, Tab::Main, "hostCycleCheckBox")->toolTip(),
                 QStringLiteral("Cycle though host list"));
        QCOMPARE(description(control<QCheckBox>(f, Tab::Main, "hostCycleCheckBox")),
                 QStringLiteral("Cycle though host list"));
        QCOMPARE(description(control<StatusWindow>(f, Tab::Main, "statusWindow")), QStringLiteral("Status Window"));
    }

    // "Sent pings: 3", never a bare "3".
    void countersSayWhatTheyCount()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        QCOMPARE(spokenName(control<QLabel>(f, Tab::Main, "sentCountLabel")), QStringLiteral("Sent pings: 0"));
        QCOMPARE(spokenName(control<QLabel>(f, Tab::Main, "failuresInARowLabel")),
                 QStringLiteral("Failed pings in a row: 0"));
        fx.pingNow();
        fx.controller().setTimeOutMs(100);
        {
            const IgnoringEcho ignoring;
            fx.pingNow();
            fx.pingNow();
        }
        QCOMPARE(spokenName(control<QLabel>(f, Tab::Main, "sentCountLabel")), QStringLiteral("Sent pings: 1"));
        QCOMPARE(spokenName(control<QLabel>(f, Tab::Main, "failuresInARowLabel")),
                 QStringLiteral("Failed pings in a row: 2"));
        QCOMPARE(control<QLabel>(f, Tab::Main, "sentCountLabel")->text(), QStringLiteral("1"));
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("2"));
    }

    // The two actions after ten errors are one named group of radio buttons.
    void tenFailureActionsAreANamedGroup()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        f.show();
        auto* disable = f.findChild<QRadioButton*>(QStringLiteral("disableRadio"));
        QVERIFY(disable);
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(disable)->parent();
        QVERIFY(group);
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Action after 10 errors in a row"));
        QCOMPARE(QAccessible::queryAccessibleInterface(control<QRadioButton>(f, Tab::Settings, "quitRadio"))->parent(),
                 group);
        QCOMPARE(group->childCount(), 2);
        // Still one choice of the two, by click or by arrow key.
        control<QRadioButton>(f, Tab::Settings, "quitRadio")->setChecked(true);
        QVERIFY(!disable->isChecked());
        QCOMPARE(f.settings().tenFailuresAction, TenFailuresAction::Quit);
    }

    // Delete in the host list works as the Delete button: the host with the
    // focus mark goes.
    void deleteKeyInTheHostListDeletesTheHost()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        control<QTabWidget>(f, "pages")->setCurrentIndex(3);
        QListWidget* list = control<QListWidget>(f, Tab::Hosts, "hostList");
        list->setFocus();
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("127.0.0.2"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("127.0.0.4"));
        QCOMPARE(f.settings().hosts, (QStringList{"127.0.0.2", "127.0.0.4"}));
        list->clear();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->count(), 0);
    }

    // Delete in the new host's field edits the field only.
    void deleteKeyInTheNewHostFieldLeavesTheList()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        control<QTabWidget>(f, "pages")->setCurrentIndex(3);
        control<QLineEdit>(f, Tab::Hosts, "newHostEdit")->setFocus();
        control<QLineEdit>(f, Tab::Hosts, "newHostEdit")->setText(QStringLiteral("127.0.0.9"));
        control<QLineEdit>(f, Tab::Hosts, "newHostEdit")->setCursorPosition(0);
        QTest::keyClick(control<QLineEdit>(f, Tab::Hosts, "newHostEdit"), Qt::Key_Delete);
        QCOMPARE(control<QLineEdit>(f, Tab::Hosts, "newHostEdit")->text(), QStringLiteral("27.0.0.9"));
        QCOMPARE(control<QListWidget>(f, Tab::Hosts, "hostList")->count(), 3);
    }
};

KW_ISOLATED_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
