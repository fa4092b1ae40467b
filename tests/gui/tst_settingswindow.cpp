// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window driven as a person types and clicks.
#include "Fixture.h"
#include "NetSandbox.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/WholeNumberLineEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

class SettingsWindowTest : public QObject {
    Q_OBJECT

    Fixture* m_fixture = nullptr;
    MainWindow* m_window = nullptr;

    void showPage(int page)
    {
        control<QTabWidget>(*m_window, "pages")->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        m_fixture = new Fixture;
        Settings s = m_fixture->loopback();
        s.enabled = false;
        m_window = &m_fixture->start(s);
        m_fixture->app->start();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    void cleanup()
    {
        delete m_fixture;
        m_fixture = nullptr;
    }

    void pagesAndButtons()
    {
        QStringList pages;
        for (int i = 0; i < control<QTabWidget>(*m_window, "pages")->count(); ++i)
            pages << control<QTabWidget>(*m_window, "pages")->tabText(i);
        QCOMPARE(pages, (QStringList{"Main", "Settings", "Options", "Hosts", "About", "No&tices"}));
        QCOMPARE(control<QPushButton>(*m_window, "applyButton")->text(), QStringLiteral("&Apply"));
        QCOMPARE(control<QPushButton>(*m_window, "exitButton")->text(), QStringLiteral("E&xit"));
        QCOMPARE(control<QCheckBox>(*m_window, Tab::Main, "activeCheckBox")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 160));
        QCOMPARE(
            control<QPushButton>(*m_window, "applyButton")->palette().color(QPalette::Active, QPalette::ButtonText),
            QColor(0, 0, 160));
        // Dark, Apply must still look it.
        QCOMPARE(
            control<QPushButton>(*m_window, "applyButton")->palette().color(QPalette::Disabled, QPalette::ButtonText),
            QApplication::palette(control<QPushButton>(*m_window, "applyButton"))
                .color(QPalette::Disabled, QPalette::ButtonText));
        QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Opens at its designed size, the least it takes.
        QCOMPARE(m_window->size(), m_window->minimumSize());
    }

    // Options, Hosts, About and Notices are made when first selected. Until then
    // Apply saves what they would hold; made, they show it at once, and the
    // window keeps its size.
    void latePagesHoldTheirValuesUntilFirstSelected()
    {
        // A page not made yet is an empty tab.
        const auto made = [this](Tab tab) { return !control<QWidget>(*m_window, pageName(tab))->children().isEmpty(); };
        for (Tab tab : {Tab::Options, Tab::Hosts, Tab::About, Tab::Notices})
            QVERIFY(!made(tab));
        QVERIFY(!m_window->findChild<QListWidget*>());
        // As read, the cue paths in lower case as their fields hold them.
        Settings expected = m_fixture->loopback();
        expected.enabled = false;
        for (Cue* cue : {&expected.startupCue, &expected.successCue, &expected.errorCue})
            cue->path = cue->path.toLower();
        const QByteArray saved = SettingsFile::saveBytes(expected);
        m_window->showConf({{QStringLiteral("Notices/LinkDownAndUp"), QStringLiteral("true")},
                            {QStringLiteral("Link/DownAfterFailures"), QStringLiteral("4")}});
        m_window->versionView().showLatestVersion(QStringLiteral("2.3"));
        m_window->applySettings();
        QCOMPARE(TestFiles::read(m_fixture->settingsPath()), saved);

        const QSize size = m_window->size();
        control<QTabWidget>(*m_window, "pages")->setCurrentIndex(3);
        QVERIFY(made(Tab::Hosts));
        QVERIFY(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->isVisible());
        QStringList hosts;
        for (int i = 0; i < control<QListWidget>(*m_window, Tab::Hosts, "hostList")->count(); ++i)
            hosts << control<QListWidget>(*m_window, Tab::Hosts, "hostList")->item(i)->text();
        QCOMPARE(hosts, expected.hosts);
        control<QTabWidget>(*m_window, "pages")->setCurrentIndex(2);
        QVERIFY(control<QCheckBox>(*m_window, Tab::Options, "startupCueCheckBox")->isVisible());
        QCOMPARE(control<QCheckBox>(*m_window, Tab::Options, "startupCueCheckBox")->isChecked(),
                 expected.startupCue.on);
        QVERIFY(!control<LowerCaseLineEdit>(*m_window, Tab::Options, "startupCuePathEdit")->isEnabled());
        QCOMPARE(control<LowerCaseLineEdit>(*m_window, Tab::Options, "startupCuePathEdit")->text(),
                 expected.startupCue.path);
        QCOMPARE(control<QLineEdit>(*m_window, Tab::Options, "latestVersionEdit")->text(), QStringLiteral("2.3"));
        control<QTabWidget>(*m_window, "pages")->setCurrentIndex(4);
        QVERIFY(control<QLabel>(*m_window, Tab::About, "versionLabel")->isVisible());
        QCOMPARE(m_window->size(), size);
        QVERIFY(control<QCheckBox>(*m_window, Tab::Notices, "linkNoticesCheckBox")->isChecked());
        QCOMPARE(control<QSpinBox>(*m_window, Tab::Notices, "downAfterBox")->value(), 4);
        QCOMPARE(m_window->size(), size);
        // Tab reaches Apply and Exit after the page's controls, as on the
        // pages made with the window.
        QWidgetList chain;
        for (QWidget* w = m_window->nextInFocusChain(); w != m_window; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w;
        }
        QCOMPARE(chain.mid(chain.size() - 2),
                 (QWidgetList{control<QPushButton>(*m_window, "applyButton"),
                              control<QPushButton>(*m_window, "exitButton")}));
        QVERIFY(!settingsChanged(*m_window));
        m_window->applySettings();
        QCOMPARE(TestFiles::read(m_fixture->settingsPath()), saved);
    }

    void keyInTheHostFieldLightsApplyAndApplyDarkensIt()
    {
        auto* poll = m_window->findChild<QTimer*>(QStringLiteral("applyPollTimer"));
        QVERIFY(poll);
        QCOMPARE(poll->interval(), 100);
        QVERIFY(poll->isActive());
        control<QLineEdit>(*m_window, Tab::Main, "hostEdit")->setFocus();
        QTest::keyClick(control<QLineEdit>(*m_window, Tab::Main, "hostEdit"), Qt::Key_X);
        QTRY_VERIFY(control<QPushButton>(*m_window, "applyButton")->isEnabled());
        QTest::mouseClick(control<QPushButton>(*m_window, "applyButton"), Qt::LeftButton);
        QTRY_VERIFY(!control<QPushButton>(*m_window, "applyButton")->isEnabled());
        QVERIFY(TestFiles::read(m_fixture->settingsPath()).contains("\r\nHost=127.0.0.1x\r\n"));
    }

    void whatMarksTheSettingsChanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marks");
        for (const char* name : {"activeCheckBox", "randomIntervalCheckBox", "logToFileCheckBox",
                                 "startMinimizedCheckBox", "tenFailuresCheckBox", "restoreOnFailureCheckBox",
                                 "randomHostsCheckBox", "startupCueCheckBox", "successCueCheckBox", "errorCueCheckBox"})
            QTest::newRow(name) << name << true;
        QTest::newRow("hostCycleCheckBox") << "hostCycleCheckBox" << false;
    }
    void whatMarksTheSettingsChanged()
    {
        QFETCH(QString, name);
        QFETCH(bool, marks);
        Fixture::openEveryPage(*m_window);
        auto* box = m_window->findChild<QCheckBox*>(name);
        QVERIFY(box);
        control<QTabWidget>(*m_window, "pages")->setCurrentWidget(box->parentWidget());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(settingsChanged(*m_window), marks);
    }

    void tabThroughTheTextFieldsMarksNothing()
    {
        showPage(1);
        control<QLineEdit>(*m_window, Tab::Settings, "logFileEdit")->setFocus();
        QTest::keyClick(control<QLineEdit>(*m_window, Tab::Settings, "logFileEdit"), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(*m_window, Tab::Settings, "logFileEdit"));
        showPage(0);
        control<QLineEdit>(*m_window, Tab::Main, "hostEdit")->setFocus();
        QTest::keyClick(control<QLineEdit>(*m_window, Tab::Main, "hostEdit"), Qt::Key_Tab);
        QVERIFY(!settingsChanged(*m_window));
    }

    // Ctrl+Tab from a field turns the page and counts as no typing; on a page
    // seen for the first time the focus is on its first control.
    void controlTabTurnsThePageAndMarksNothing()
    {
        showPage(1);
        control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit")->setFocus();
        QTest::keyClick(control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit"), Qt::Key_Tab,
                        Qt::ControlModifier);
        QCOMPARE(control<QTabWidget>(*m_window, "pages")->currentIndex(), 2);
        QCOMPARE(QApplication::focusWidget(), control<QCheckBox>(*m_window, Tab::Options, "startupCueCheckBox"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(control<QTabWidget>(*m_window, "pages")->currentIndex(), 3);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(*m_window, Tab::Hosts, "newHostEdit"));
        control<QTabWidget>(*m_window, "pages")->setCurrentIndex(2);
        control<LowerCaseLineEdit>(*m_window, Tab::Options, "successCuePathEdit")->setEnabled(true);
        control<LowerCaseLineEdit>(*m_window, Tab::Options, "successCuePathEdit")->setFocus();
        QTest::keyClick(control<LowerCaseLineEdit>(*m_window, Tab::Options, "successCuePathEdit"), Qt::Key_Tab,
                        Qt::ControlModifier);
        QCOMPARE(control<QTabWidget>(*m_window, "pages")->currentIndex(), 3);
        QVERIFY(!settingsChanged(*m_window));
    }

    void hostCycleDisablesTheHostFieldAndLeavesApplyDark()
    {
        QTest::mouseClick(control<QCheckBox>(*m_window, Tab::Main, "hostCycleCheckBox"), Qt::LeftButton, {},
                          QPoint(5, control<QCheckBox>(*m_window, Tab::Main, "hostCycleCheckBox")->height() / 2));
        QVERIFY(control<QCheckBox>(*m_window, Tab::Main, "hostCycleCheckBox")->isChecked());
        QVERIFY(!control<QLineEdit>(*m_window, Tab::Main, "hostEdit")->isEnabled());
        QTest::qWait(250);
        QVERIFY(!control<QPushButton>(*m_window, "applyButton")->isEnabled());
    }

    void radioAndProgramSetFieldsMarkToo()
    {
        control<QRadioButton>(*m_window, Tab::Settings, "quitRadio")->setChecked(true);
        QVERIFY(settingsChanged(*m_window));
        m_window->setSettingsChanged(false);
        control<WholeNumberLineEdit>(*m_window, Tab::Settings, "randomMaxEdit")->setText(QStringLiteral("3"));
        QVERIFY(settingsChanged(*m_window));
        m_window->setSettingsChanged(false);
        control<WholeNumberLineEdit>(*m_window, Tab::Main, "intervalEdit")
            ->setText(QStringLiteral("3"));  // written by the random draw: no mark
        QVERIFY(!settingsChanged(*m_window));
    }

    void enterAddsAHostOnlyOnTheHostsPage()
    {
        showPage(0);
        control<QLineEdit>(*m_window, Tab::Main, "hostEdit")->setFocus();
        QTest::keyClick(control<QLineEdit>(*m_window, Tab::Main, "hostEdit"), Qt::Key_Return);
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->count(), 3);
        m_window->setSettingsChanged(false);  // Enter is a character key there
        showPage(3);
        control<QLineEdit>(*m_window, Tab::Hosts, "newHostEdit")->setFocus();
        QTest::keyClicks(control<QLineEdit>(*m_window, Tab::Hosts, "newHostEdit"), QStringLiteral("127.0.0.9"));
        QTest::keyClick(control<QLineEdit>(*m_window, Tab::Hosts, "newHostEdit"), Qt::Key_Return);
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->count(), 4);
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->item(3)->text(), QStringLiteral("127.0.0.9"));
        QCOMPARE(control<QLineEdit>(*m_window, Tab::Hosts, "newHostEdit")->text(), QString());
        QVERIFY(control<QLineEdit>(*m_window, Tab::Hosts, "newHostEdit")->hasFocus());
        // An empty field adds nothing; Enter on the list adds what is typed.
        QTest::keyClick(control<QLineEdit>(*m_window, Tab::Hosts, "newHostEdit"), Qt::Key_Return);
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->count(), 4);
        control<QLineEdit>(*m_window, Tab::Hosts, "newHostEdit")->setText(QStringLiteral(" spaced "));
        control<QListWidget>(*m_window, Tab::Hosts, "hostList")->setFocus();
        QTest::keyClick(control<QListWidget>(*m_window, Tab::Hosts, "hostList"), Qt::Key_Return);
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->item(4)->text(), QStringLiteral(" spaced "));
        QVERIFY(!settingsChanged(*m_window));
    }

    void deleteRemovesOnlyTheEntryWithTheFocusMark()
    {
        showPage(3);
        control<QListWidget>(*m_window, Tab::Hosts, "hostList")->selectAll();
        control<QListWidget>(*m_window, Tab::Hosts, "hostList")->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->selectedItems().size(), 3);
        QTest::mouseClick(control<QPushButton>(*m_window, Tab::Hosts, "deleteHostButton"), Qt::LeftButton);
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->count(), 2);
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->item(0)->text(), QStringLiteral("127.0.0.2"));
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->item(1)->text(), QStringLiteral("127.0.0.4"));
        control<QListWidget>(*m_window, Tab::Hosts, "hostList")->clear();
        QTest::mouseClick(control<QPushButton>(*m_window, Tab::Hosts, "deleteHostButton"), Qt::LeftButton);
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->count(), 0);
    }

    void deleteBeforeAnySelectionTakesTheFirst()
    {
        control<QListWidget>(*m_window, Tab::Hosts, "hostList")->setCurrentRow(-1);
        m_window->deleteHost();
        QCOMPARE(control<QListWidget>(*m_window, Tab::Hosts, "hostList")->item(0)->text(), QStringLiteral("127.0.0.3"));
    }

    void timeOutZeroIsSavedAsZeroAndAppliedAsOneSecond()
    {
        showPage(1);
        control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit")->setFocus();
        control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit")->selectAll();
        QTest::keyClicks(control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit"), QStringLiteral("0"));
        QTRY_VERIFY(control<QPushButton>(*m_window, "applyButton")->isEnabled());
        QTest::mouseClick(control<QPushButton>(*m_window, "applyButton"), Qt::LeftButton);
        QVERIFY(TestFiles::read(m_fixture->settingsPath()).contains("\r\nTimeOut=0\r\n"));
        QCOMPARE(control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit")->text(), QStringLiteral("1"));
        // Pinging is off: the next echo is the first to wait the time.
        control<QCheckBox>(*m_window, Tab::Main, "activeCheckBox")->setChecked(true);
        m_fixture->pingNow();
        QCOMPARE(m_fixture->platform.lastTimeOutMs(), 1000);
    }

    void timeOutAboveSixtyIsHeldToSixty_data()
    {
        QTest::addColumn<bool>("leaveFirst");
        QTest::newRow("field left, then Apply clicked") << true;
        QTest::newRow("Apply by its access key, field still being typed") << false;
    }
    void timeOutAboveSixtyIsHeldToSixty()
    {
        QFETCH(bool, leaveFirst);
        showPage(1);
        control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit")->setFocus();
        control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit")->selectAll();
        QTest::keyClicks(control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit"), QStringLiteral("75"));
        QCOMPARE(control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit")->text(), QStringLiteral("75"));
        if (leaveFirst) {
            control<QLineEdit>(*m_window, Tab::Settings, "logFileEdit")->setFocus();
            QCOMPARE(control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit")->text(),
                     QStringLiteral("60"));
        }
        QTRY_VERIFY(control<QPushButton>(*m_window, "applyButton")->isEnabled());
        if (leaveFirst)
            QTest::mouseClick(control<QPushButton>(*m_window, "applyButton"), Qt::LeftButton);
        else
            QTest::keyClick(m_window->windowHandle(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(
            !control<QPushButton>(*m_window, "applyButton")->isEnabled());  // an access key clicks a moment later
        QVERIFY(TestFiles::read(m_fixture->settingsPath()).contains("\r\nTimeOut=60\r\n"));
        control<QCheckBox>(*m_window, Tab::Main, "activeCheckBox")->setChecked(true);
        m_fixture->pingNow();
        QCOMPARE(m_fixture->platform.lastTimeOutMs(), 60000);
    }

    void numberFieldsAsTyped()
    {
        control<WholeNumberLineEdit>(*m_window, Tab::Main, "intervalEdit")->setFocus();
        control<WholeNumberLineEdit>(*m_window, Tab::Main, "intervalEdit")->selectAll();
        QTest::keyClicks(control<WholeNumberLineEdit>(*m_window, Tab::Main, "intervalEdit"), QStringLiteral("007x"));
        QCOMPARE(control<WholeNumberLineEdit>(*m_window, Tab::Main, "intervalEdit")->text(), QStringLiteral("007"));
        QVERIFY(settingsChanged(*m_window));  // the refused key counts as well
        control<QLineEdit>(*m_window, Tab::Main, "hostEdit")->setFocus();
        QCOMPARE(control<WholeNumberLineEdit>(*m_window, Tab::Main, "intervalEdit")->text(), QStringLiteral("7"));
    }

    void applyWithPingingOffSavesAndRestartsWithoutAPing()
    {
        control<QCheckBox>(*m_window, Tab::Main, "activeCheckBox")->setChecked(true);
        control<WholeNumberLineEdit>(*m_window, Tab::Main, "intervalEdit")->setText(QStringLiteral("1"));
        m_fixture->pingNow();
        QCOMPARE(m_fixture->controller().pingTimer().interval(), 60000);
        QTest::qWait(200);
        control<QCheckBox>(*m_window, Tab::Main, "activeCheckBox")->setChecked(false);
        const qsizetype lines = control<StatusWindow>(*m_window, Tab::Main, "statusWindow")->lines().size();
        m_window->applySettings();
        QCOMPARE(control<StatusWindow>(*m_window, Tab::Main, "statusWindow")->lines().size(), lines);
        QVERIFY(m_fixture->controller().pingTimer().isActive());
        QVERIFY(m_fixture->controller().pingTimer().remainingTime() > 60000 - 150);
        QVERIFY(TestFiles::read(m_fixture->settingsPath()).contains("\r\nEnabled=0\r\n"));
    }

    void pathsAreHeldInLowerCaseAndEnabledWithTheirSwitch()
    {
        showPage(2);
        QVERIFY(!control<LowerCaseLineEdit>(*m_window, Tab::Options, "startupCuePathEdit")->isEnabled());
        QTest::mouseClick(control<QCheckBox>(*m_window, Tab::Options, "startupCueCheckBox"), Qt::LeftButton, {},
                          QPoint(5, control<QCheckBox>(*m_window, Tab::Options, "startupCueCheckBox")->height() / 2));
        QVERIFY(control<LowerCaseLineEdit>(*m_window, Tab::Options, "startupCuePathEdit")->isEnabled());
        control<LowerCaseLineEdit>(*m_window, Tab::Options, "startupCuePathEdit")->setFocus();
        control<LowerCaseLineEdit>(*m_window, Tab::Options, "startupCuePathEdit")->selectAll();
        QTest::keyClicks(control<LowerCaseLineEdit>(*m_window, Tab::Options, "startupCuePathEdit"),
                         QStringLiteral("/Sounds/Ding.WAV"));
        QCOMPARE(control<LowerCaseLineEdit>(*m_window, Tab::Options, "startupCuePathEdit")->text(),
                 QStringLiteral("/sounds/ding.wav"));
        QTRY_VERIFY(control<QPushButton>(*m_window, "applyButton")->isEnabled());
        QTest::mouseClick(control<QPushButton>(*m_window, "applyButton"), Qt::LeftButton);
        QVERIFY(TestFiles::read(m_fixture->settingsPath()).contains("\r\nStartupWav=1,\"/sounds/ding.wav\"\r\n"));
    }

    void focusedFieldIsBlue()
    {
        showPage(1);
        control<QLineEdit>(*m_window, Tab::Settings, "logFileEdit")->setFocus();
        QCOMPARE(control<QLineEdit>(*m_window, Tab::Settings, "logFileEdit")->palette().color(QPalette::Text),
                 QColor(0, 0, 255));
        control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit")->setFocus();
        QCOMPARE(control<QLineEdit>(*m_window, Tab::Settings, "logFileEdit")->palette().color(QPalette::Text),
                 m_window->palette().color(QPalette::WindowText));
        QCOMPARE(control<WholeNumberLineEdit>(*m_window, Tab::Settings, "timeOutEdit")->palette().color(QPalette::Text),
                 QColor(0, 0, 255));
        // Disabled after it had the focus, the field still greys its text.
        control<QLineEdit>(*m_window, Tab::Settings, "logFileEdit")->setEnabled(false);
        QCOMPARE(control<QLineEdit>(*m_window, Tab::Settings, "logFileEdit")
                     ->palette()
                     .color(QPalette::Disabled, QPalette::Text),
                 QApplication::palette(control<QLineEdit>(*m_window, Tab::Settings, "logFileEdit"))
                     .color(QPalette::Disabled, QPalette::Text));
    }
};

KW_ISOLATED_TEST_MAIN(SettingsWindowTest)
#include "tst_settingswindow.moc"
