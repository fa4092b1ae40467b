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
#include <QTabWidget>

class SettingsWindowTest : public QObject {
    Q_OBJECT

    Fixture* m_fixture = nullptr;
    MainWindow* m_window = nullptr;

    void showPage(int page)
    {
        m_window->pages()->setCurrentIndex(page);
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
        for (int i = 0; i < m_window->pages()->count(); ++i)
            pages << m_window->pages()->tabText(i);
        QCOMPARE(pages, (QStringList{"Main", "Settings", "Options", "Hosts", "About"}));
        QCOMPARE(m_window->applyButton()->text(), QStringLiteral("&Apply"));
        QCOMPARE(m_window->exitButton()->text(), QStringLiteral("E&xit"));
        QCOMPARE(m_window->activeCheckBox()->palette().color(QPalette::WindowText), QColor(0, 0, 160));
        QCOMPARE(m_window->applyButton()->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 160));
        // Dark, Apply must still look it.
        QCOMPARE(m_window->applyButton()->palette().color(QPalette::Disabled, QPalette::ButtonText),
                 QApplication::palette(m_window->applyButton()).color(QPalette::Disabled, QPalette::ButtonText));
        QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    }

    // Options, Hosts and About are made when first selected. Until then
    // Apply saves what they would hold; made, they show it at once, and the
    // window keeps its size.
    void latePagesHoldTheirValuesUntilFirstSelected()
    {
        using Late = MainWindow::LatePage;
        for (Late page : {Late::Options, Late::Hosts, Late::About})
            QVERIFY(!m_window->isPageBuilt(page));
        QVERIFY(!m_window->findChild<QListWidget*>());
        // As read, the cue paths in lower case as their fields hold them.
        Settings expected = m_fixture->loopback();
        expected.enabled = false;
        for (Cue* cue : {&expected.startupCue, &expected.successCue, &expected.errorCue})
            cue->path = cue->path.toLower();
        const QByteArray saved = SettingsFile::saveBytes(expected);
        m_window->showLinkNotices(true);
        m_window->versionView().showLatestVersion(QStringLiteral("2.3"));
        m_window->applySettings();
        QCOMPARE(m_fixture->readFile(m_fixture->settingsPath()), saved);

        const QSize size = m_window->size();
        m_window->pages()->setCurrentIndex(3);
        QVERIFY(m_window->isPageBuilt(Late::Hosts));
        QVERIFY(m_window->hostList()->isVisible());
        QStringList hosts;
        for (int i = 0; i < m_window->hostList()->count(); ++i)
            hosts << m_window->hostList()->item(i)->text();
        QCOMPARE(hosts, expected.hosts);
        m_window->pages()->setCurrentIndex(2);
        QVERIFY(m_window->startupCueCheckBox()->isVisible());
        QCOMPARE(m_window->startupCueCheckBox()->isChecked(), expected.startupCue.on);
        QVERIFY(!m_window->startupCuePathEdit()->isEnabled());
        QCOMPARE(m_window->startupCuePathEdit()->text(), expected.startupCue.path);
        QVERIFY(m_window->linkNoticesCheckBox()->isChecked());
        QCOMPARE(m_window->latestVersionEdit()->text(), QStringLiteral("2.3"));
        m_window->pages()->setCurrentIndex(4);
        QVERIFY(m_window->versionLabel()->isVisible());
        QCOMPARE(m_window->size(), size);
        // Tab reaches Apply and Exit after the page's controls, as on the
        // pages made with the window.
        QWidgetList chain;
        for (QWidget* w = m_window->nextInFocusChain(); w != m_window; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w;
        }
        QCOMPARE(chain.mid(chain.size() - 2), (QWidgetList{m_window->applyButton(), m_window->exitButton()}));
        QVERIFY(!m_window->settingsChanged());
        m_window->applySettings();
        QCOMPARE(m_fixture->readFile(m_fixture->settingsPath()), saved);
    }

    void keyInTheHostFieldLightsApplyAndApplyDarkensIt()
    {
        QCOMPARE(m_window->applyPollTimer().interval(), 100);
        QVERIFY(m_window->applyPollTimer().isActive());
        m_window->hostEdit()->setFocus();
        QTest::keyClick(m_window->hostEdit(), Qt::Key_X);
        QTRY_VERIFY(m_window->applyButton()->isEnabled());
        QTest::mouseClick(m_window->applyButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_window->applyButton()->isEnabled());
        QVERIFY(m_fixture->readFile(m_fixture->settingsPath()).contains("\r\nHost=127.0.0.1x\r\n"));
    }

    void whatMarksTheSettingsChanged_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("marks");
        for (const char* name : {"activeCheckBox", "randomIntervalCheckBox", "logToFileCheckBox",
                                 "startMinimizedCheckBox", "tenFailuresCheckBox", "restoreOnFailureCheckBox",
                                 "randomHostsCheckBox", "startupCueCheckBox", "successCueCheckBox", "errorCueCheckBox"})
            QTest::newRow(name) << name << true;
        QTest::newRow("hostCycleCheckBox") << "hostCycleCheckBox" << false;
    }
    void whatMarksTheSettingsChanged()
    {
        QFETCH(QString, control);
        QFETCH(bool, marks);
        Fixture::openEveryPage(*m_window);
        auto* box = m_window->findChild<QCheckBox*>(control);
        QVERIFY(box);
        m_window->pages()->setCurrentWidget(box->parentWidget());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(m_window->settingsChanged(), marks);
    }

    void tabThroughTheTextFieldsMarksNothing()
    {
        showPage(1);
        m_window->logFileEdit()->setFocus();
        QTest::keyClick(m_window->logFileEdit(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), m_window->logFileEdit());
        showPage(0);
        m_window->hostEdit()->setFocus();
        QTest::keyClick(m_window->hostEdit(), Qt::Key_Tab);
        QVERIFY(!m_window->settingsChanged());
    }

    // Ctrl+Tab from a field turns the page and counts as no typing; on a page
    // seen for the first time the focus is on its first control.
    void controlTabTurnsThePageAndMarksNothing()
    {
        showPage(1);
        m_window->timeOutEdit()->setFocus();
        QTest::keyClick(m_window->timeOutEdit(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(m_window->pages()->currentIndex(), 2);
        QCOMPARE(QApplication::focusWidget(), m_window->startupCueCheckBox());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(m_window->pages()->currentIndex(), 3);
        QCOMPARE(QApplication::focusWidget(), m_window->newHostEdit());
        m_window->pages()->setCurrentIndex(2);
        m_window->successCuePathEdit()->setEnabled(true);
        m_window->successCuePathEdit()->setFocus();
        QTest::keyClick(m_window->successCuePathEdit(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(m_window->pages()->currentIndex(), 3);
        QVERIFY(!m_window->settingsChanged());
    }

    void hostCycleDisablesTheHostFieldAndLeavesApplyDark()
    {
        QTest::mouseClick(m_window->hostCycleCheckBox(), Qt::LeftButton, {},
                          QPoint(5, m_window->hostCycleCheckBox()->height() / 2));
        QVERIFY(m_window->hostCycleCheckBox()->isChecked());
        QVERIFY(!m_window->hostEdit()->isEnabled());
        QTest::qWait(250);
        QVERIFY(!m_window->applyButton()->isEnabled());
    }

    void radioAndProgramSetFieldsMarkToo()
    {
        m_window->quitRadio()->setChecked(true);
        QVERIFY(m_window->settingsChanged());
        m_window->setSettingsChanged(false);
        m_window->randomMaxEdit()->setText(QStringLiteral("3"));
        QVERIFY(m_window->settingsChanged());
        m_window->setSettingsChanged(false);
        m_window->intervalEdit()->setText(QStringLiteral("3"));  // written by the random draw: no mark
        QVERIFY(!m_window->settingsChanged());
    }

    void enterAddsAHostOnlyOnTheHostsPage()
    {
        showPage(0);
        m_window->hostEdit()->setFocus();
        QTest::keyClick(m_window->hostEdit(), Qt::Key_Return);
        QCOMPARE(m_window->hostList()->count(), 3);
        m_window->setSettingsChanged(false);  // Enter is a character key there
        showPage(3);
        m_window->newHostEdit()->setFocus();
        QTest::keyClicks(m_window->newHostEdit(), QStringLiteral("127.0.0.9"));
        QTest::keyClick(m_window->newHostEdit(), Qt::Key_Return);
        QCOMPARE(m_window->hostList()->count(), 4);
        QCOMPARE(m_window->hostList()->item(3)->text(), QStringLiteral("127.0.0.9"));
        QCOMPARE(m_window->newHostEdit()->text(), QString());
        QVERIFY(m_window->newHostEdit()->hasFocus());
        // An empty field adds nothing; Enter on the list adds what is typed.
        QTest::keyClick(m_window->newHostEdit(), Qt::Key_Return);
        QCOMPARE(m_window->hostList()->count(), 4);
        m_window->newHostEdit()->setText(QStringLiteral(" spaced "));
        m_window->hostList()->setFocus();
        QTest::keyClick(m_window->hostList(), Qt::Key_Return);
        QCOMPARE(m_window->hostList()->item(4)->text(), QStringLiteral(" spaced "));
        QVERIFY(!m_window->settingsChanged());
    }

    void deleteRemovesOnlyTheEntryWithTheFocusMark()
    {
        showPage(3);
        m_window->hostList()->selectAll();
        m_window->hostList()->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        QCOMPARE(m_window->hostList()->selectedItems().size(), 3);
        QTest::mouseClick(m_window->deleteHostButton(), Qt::LeftButton);
        QCOMPARE(m_window->hostList()->count(), 2);
        QCOMPARE(m_window->hostList()->item(0)->text(), QStringLiteral("127.0.0.2"));
        QCOMPARE(m_window->hostList()->item(1)->text(), QStringLiteral("127.0.0.4"));
        m_window->hostList()->clear();
        QTest::mouseClick(m_window->deleteHostButton(), Qt::LeftButton);
        QCOMPARE(m_window->hostList()->count(), 0);
    }

    void deleteBeforeAnySelectionTakesTheFirst()
    {
        m_window->hostList()->setCurrentRow(-1);
        m_window->deleteHost();
        QCOMPARE(m_window->hostList()->item(0)->text(), QStringLiteral("127.0.0.3"));
    }

    void timeOutZeroIsSavedAsZeroAndAppliedAsOneSecond()
    {
        showPage(1);
        m_window->timeOutEdit()->setFocus();
        m_window->timeOutEdit()->selectAll();
        QTest::keyClicks(m_window->timeOutEdit(), QStringLiteral("0"));
        QTRY_VERIFY(m_window->applyButton()->isEnabled());
        QTest::mouseClick(m_window->applyButton(), Qt::LeftButton);
        QVERIFY(m_fixture->readFile(m_fixture->settingsPath()).contains("\r\nTimeOut=0\r\n"));
        QCOMPARE(m_window->timeOutEdit()->text(), QStringLiteral("1"));
        // Pinging is off: the next echo is the first to wait the time.
        m_window->activeCheckBox()->setChecked(true);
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
        m_window->timeOutEdit()->setFocus();
        m_window->timeOutEdit()->selectAll();
        QTest::keyClicks(m_window->timeOutEdit(), QStringLiteral("75"));
        QCOMPARE(m_window->timeOutEdit()->text(), QStringLiteral("75"));
        if (leaveFirst) {
            m_window->logFileEdit()->setFocus();
            QCOMPARE(m_window->timeOutEdit()->text(), QStringLiteral("60"));
        }
        QTRY_VERIFY(m_window->applyButton()->isEnabled());
        if (leaveFirst)
            QTest::mouseClick(m_window->applyButton(), Qt::LeftButton);
        else
            QTest::keyClick(m_window->windowHandle(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(!m_window->applyButton()->isEnabled());  // an access key clicks a moment later
        QVERIFY(m_fixture->readFile(m_fixture->settingsPath()).contains("\r\nTimeOut=60\r\n"));
        m_window->activeCheckBox()->setChecked(true);
        m_fixture->pingNow();
        QCOMPARE(m_fixture->platform.lastTimeOutMs(), 60000);
    }

    void numberFieldsAsTyped()
    {
        m_window->intervalEdit()->setFocus();
        m_window->intervalEdit()->selectAll();
        QTest::keyClicks(m_window->intervalEdit(), QStringLiteral("007x"));
        QCOMPARE(m_window->intervalEdit()->text(), QStringLiteral("007"));
        QVERIFY(m_window->settingsChanged());  // the refused key counts as well
        m_window->hostEdit()->setFocus();
        QCOMPARE(m_window->intervalEdit()->text(), QStringLiteral("7"));
    }

    void applyWithPingingOffSavesAndRestartsWithoutAPing()
    {
        m_window->activeCheckBox()->setChecked(true);
        m_window->intervalEdit()->setText(QStringLiteral("1"));
        m_fixture->pingNow();
        QCOMPARE(m_fixture->controller().pingTimer().interval(), 60000);
        QTest::qWait(200);
        m_window->activeCheckBox()->setChecked(false);
        const qsizetype lines = m_window->statusWindow()->lines().size();
        m_window->applySettings();
        QCOMPARE(m_window->statusWindow()->lines().size(), lines);
        QVERIFY(m_fixture->controller().pingTimer().isActive());
        QVERIFY(m_fixture->controller().pingTimer().remainingTime() > 60000 - 150);
        QVERIFY(m_fixture->readFile(m_fixture->settingsPath()).contains("\r\nEnabled=0\r\n"));
    }

    void pathsAreHeldInLowerCaseAndEnabledWithTheirSwitch()
    {
        showPage(2);
        QVERIFY(!m_window->startupCuePathEdit()->isEnabled());
        QTest::mouseClick(m_window->startupCueCheckBox(), Qt::LeftButton, {},
                          QPoint(5, m_window->startupCueCheckBox()->height() / 2));
        QVERIFY(m_window->startupCuePathEdit()->isEnabled());
        m_window->startupCuePathEdit()->setFocus();
        m_window->startupCuePathEdit()->selectAll();
        QTest::keyClicks(m_window->startupCuePathEdit(), QStringLiteral("/Sounds/Ding.WAV"));
        QCOMPARE(m_window->startupCuePathEdit()->text(), QStringLiteral("/sounds/ding.wav"));
        QTRY_VERIFY(m_window->applyButton()->isEnabled());
        QTest::mouseClick(m_window->applyButton(), Qt::LeftButton);
        QVERIFY(m_fixture->readFile(m_fixture->settingsPath()).contains("\r\nStartupWav=1,\"/sounds/ding.wav\"\r\n"));
    }

    void focusedFieldIsBlue()
    {
        showPage(1);
        m_window->logFileEdit()->setFocus();
        QCOMPARE(m_window->logFileEdit()->palette().color(QPalette::Text), QColor(0, 0, 255));
        m_window->timeOutEdit()->setFocus();
        QCOMPARE(m_window->logFileEdit()->palette().color(QPalette::Text),
                 m_window->palette().color(QPalette::WindowText));
        QCOMPARE(m_window->timeOutEdit()->palette().color(QPalette::Text), QColor(0, 0, 255));
        // Disabled after it had the focus, the field still greys its text.
        m_window->logFileEdit()->setEnabled(false);
        QCOMPARE(m_window->logFileEdit()->palette().color(QPalette::Disabled, QPalette::Text),
                 QApplication::palette(m_window->logFileEdit()).color(QPalette::Disabled, QPalette::Text));
    }
};

KW_ISOLATED_TEST_MAIN(SettingsWindowTest)
#include "tst_settingswindow.moc"
