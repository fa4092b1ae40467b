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

    Fixture* Fx = nullptr;
    MainWindow* F = nullptr;

    void Show(int page)
    {
        F->pages()->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        Fx = new Fixture;
        Settings s = Fx->loopback();
        s.enabled = false;
        F = &Fx->start(s);
        Fx->app->start();
        QVERIFY(QTest::qWaitForWindowExposed(F));
        F->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F));
    }
    void cleanup()
    {
        delete Fx;
        Fx = nullptr;
    }

    void pagesAndButtons()
    {
        QStringList pages;
        for (int i = 0; i < F->pages()->count(); ++i)
            pages << F->pages()->tabText(i);
        QCOMPARE(pages, (QStringList{"Main", "Settings", "Options", "Hosts", "About"}));
        QCOMPARE(F->applyButton()->text(), QStringLiteral("&Apply"));
        QCOMPARE(F->exitButton()->text(), QStringLiteral("E&xit"));
        QCOMPARE(F->activeCheckBox()->palette().color(QPalette::WindowText), QColor(0, 0, 160));
        QCOMPARE(F->applyButton()->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 160));
        // Dark, Apply must still look it.
        QCOMPARE(F->applyButton()->palette().color(QPalette::Disabled, QPalette::ButtonText),
                 QApplication::palette(F->applyButton()).color(QPalette::Disabled, QPalette::ButtonText));
        QVERIFY(!(F->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(F->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(F->minimumSize(), F->maximumSize());
    }

    void keyInTheHostFieldLightsApplyAndApplyDarkensIt()
    {
        QCOMPARE(F->applyPollTimer().interval(), 100);
        QVERIFY(F->applyPollTimer().isActive());
        F->hostEdit()->setFocus();
        QTest::keyClick(F->hostEdit(), Qt::Key_X);
        QTRY_VERIFY(F->applyButton()->isEnabled());
        QTest::mouseClick(F->applyButton(), Qt::LeftButton);
        QTRY_VERIFY(!F->applyButton()->isEnabled());
        QVERIFY(Fx->readFile(Fx->settingsPath()).contains("\r\nHost=127.0.0.1x\r\n"));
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
        auto* box = F->findChild<QCheckBox*>(control);
        QVERIFY(box);
        F->pages()->setCurrentWidget(box->parentWidget());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(F->settingsChanged(), marks);
    }

    void tabThroughTheTextFieldsMarksNothing()
    {
        Show(1);
        F->logFileEdit()->setFocus();
        QTest::keyClick(F->logFileEdit(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), F->logFileEdit());
        Show(0);
        F->hostEdit()->setFocus();
        QTest::keyClick(F->hostEdit(), Qt::Key_Tab);
        QVERIFY(!F->settingsChanged());
    }

    void hostCycleDisablesTheHostFieldAndLeavesApplyDark()
    {
        QTest::mouseClick(F->hostCycleCheckBox(), Qt::LeftButton, {}, QPoint(5, F->hostCycleCheckBox()->height() / 2));
        QVERIFY(F->hostCycleCheckBox()->isChecked());
        QVERIFY(!F->hostEdit()->isEnabled());
        QTest::qWait(250);
        QVERIFY(!F->applyButton()->isEnabled());
    }

    void radioAndProgramSetFieldsMarkToo()
    {
        F->quitRadio()->setChecked(true);
        QVERIFY(F->settingsChanged());
        F->setSettingsChanged(false);
        F->randomMaxEdit()->setText(QStringLiteral("3"));
        QVERIFY(F->settingsChanged());
        F->setSettingsChanged(false);
        F->intervalEdit()->setText(QStringLiteral("3"));  // written by the random draw: no mark
        QVERIFY(!F->settingsChanged());
    }

    void enterAddsAHostOnlyOnTheHostsPage()
    {
        Show(0);
        F->hostEdit()->setFocus();
        QTest::keyClick(F->hostEdit(), Qt::Key_Return);
        QCOMPARE(F->hostList()->count(), 3);
        F->setSettingsChanged(false);  // Enter is a character key there
        Show(3);
        F->newHostEdit()->setFocus();
        QTest::keyClicks(F->newHostEdit(), QStringLiteral("127.0.0.9"));
        QTest::keyClick(F->newHostEdit(), Qt::Key_Return);
        QCOMPARE(F->hostList()->count(), 4);
        QCOMPARE(F->hostList()->item(3)->text(), QStringLiteral("127.0.0.9"));
        QCOMPARE(F->newHostEdit()->text(), QString());
        QVERIFY(F->newHostEdit()->hasFocus());
        // An empty field adds nothing; Enter on the list adds what is typed.
        QTest::keyClick(F->newHostEdit(), Qt::Key_Return);
        QCOMPARE(F->hostList()->count(), 4);
        F->newHostEdit()->setText(QStringLiteral(" spaced "));
        F->hostList()->setFocus();
        QTest::keyClick(F->hostList(), Qt::Key_Return);
        QCOMPARE(F->hostList()->item(4)->text(), QStringLiteral(" spaced "));
        QVERIFY(!F->settingsChanged());
    }

    void deleteRemovesOnlyTheEntryWithTheFocusMark()
    {
        Show(3);
        F->hostList()->selectAll();
        F->hostList()->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        QCOMPARE(F->hostList()->selectedItems().size(), 3);
        QTest::mouseClick(F->deleteHostButton(), Qt::LeftButton);
        QCOMPARE(F->hostList()->count(), 2);
        QCOMPARE(F->hostList()->item(0)->text(), QStringLiteral("127.0.0.2"));
        QCOMPARE(F->hostList()->item(1)->text(), QStringLiteral("127.0.0.4"));
        F->hostList()->clear();
        QTest::mouseClick(F->deleteHostButton(), Qt::LeftButton);
        QCOMPARE(F->hostList()->count(), 0);
    }

    void deleteBeforeAnySelectionTakesTheFirst()
    {
        F->hostList()->setCurrentRow(-1);
        F->deleteHost();
        QCOMPARE(F->hostList()->item(0)->text(), QStringLiteral("127.0.0.3"));
    }

    void timeOutZeroIsSavedAsZeroAndAppliedAsOneSecond()
    {
        Show(1);
        F->timeOutEdit()->setFocus();
        F->timeOutEdit()->selectAll();
        QTest::keyClicks(F->timeOutEdit(), QStringLiteral("0"));
        QTRY_VERIFY(F->applyButton()->isEnabled());
        QTest::mouseClick(F->applyButton(), Qt::LeftButton);
        QVERIFY(Fx->readFile(Fx->settingsPath()).contains("\r\nTimeOut=0\r\n"));
        QCOMPARE(F->timeOutEdit()->text(), QStringLiteral("1"));
        QCOMPARE(Fx->controller().pinger().timeOutMs(), 1000);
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
        Show(1);
        F->timeOutEdit()->setFocus();
        F->timeOutEdit()->selectAll();
        QTest::keyClicks(F->timeOutEdit(), QStringLiteral("75"));
        QCOMPARE(F->timeOutEdit()->text(), QStringLiteral("75"));
        if (leaveFirst) {
            F->logFileEdit()->setFocus();
            QCOMPARE(F->timeOutEdit()->text(), QStringLiteral("60"));
        }
        QTRY_VERIFY(F->applyButton()->isEnabled());
        if (leaveFirst)
            QTest::mouseClick(F->applyButton(), Qt::LeftButton);
        else
            QTest::keyClick(F->windowHandle(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(!F->applyButton()->isEnabled());  // an access key clicks a moment later
        QVERIFY(Fx->readFile(Fx->settingsPath()).contains("\r\nTimeOut=60\r\n"));
        QCOMPARE(Fx->controller().pinger().timeOutMs(), 60000);
    }

    void numberFieldsAsTyped()
    {
        F->intervalEdit()->setFocus();
        F->intervalEdit()->selectAll();
        QTest::keyClicks(F->intervalEdit(), QStringLiteral("007x"));
        QCOMPARE(F->intervalEdit()->text(), QStringLiteral("007"));
        QVERIFY(F->settingsChanged());  // the refused key counts as well
        F->hostEdit()->setFocus();
        QCOMPARE(F->intervalEdit()->text(), QStringLiteral("7"));
    }

    void applyWithPingingOffSavesAndRestartsWithoutAPing()
    {
        F->activeCheckBox()->setChecked(true);
        F->intervalEdit()->setText(QStringLiteral("1"));
        Fx->pingNow();
        QCOMPARE(Fx->controller().pingTimer().interval(), 60000);
        QTest::qWait(200);
        F->activeCheckBox()->setChecked(false);
        const int lines = F->statusWindow()->lines().size();
        F->applySettings();
        QCOMPARE(F->statusWindow()->lines().size(), lines);
        QVERIFY(Fx->controller().pingTimer().isActive());
        QVERIFY(Fx->controller().pingTimer().remainingTime() > 60000 - 150);
        QVERIFY(Fx->readFile(Fx->settingsPath()).contains("\r\nEnabled=0\r\n"));
    }

    void pathsAreHeldInLowerCaseAndEnabledWithTheirSwitch()
    {
        Show(2);
        QVERIFY(!F->startupCuePathEdit()->isEnabled());
        QTest::mouseClick(F->startupCueCheckBox(), Qt::LeftButton, {},
                          QPoint(5, F->startupCueCheckBox()->height() / 2));
        QVERIFY(F->startupCuePathEdit()->isEnabled());
        F->startupCuePathEdit()->setFocus();
        F->startupCuePathEdit()->selectAll();
        QTest::keyClicks(F->startupCuePathEdit(), QStringLiteral("/Sounds/Ding.WAV"));
        QCOMPARE(F->startupCuePathEdit()->text(), QStringLiteral("/sounds/ding.wav"));
        QTRY_VERIFY(F->applyButton()->isEnabled());
        QTest::mouseClick(F->applyButton(), Qt::LeftButton);
        QVERIFY(Fx->readFile(Fx->settingsPath()).contains("\r\nStartupWav=1,\"/sounds/ding.wav\"\r\n"));
    }

    void focusedFieldIsBlue()
    {
        Show(1);
        F->logFileEdit()->setFocus();
        QCOMPARE(F->logFileEdit()->palette().color(QPalette::Text), QColor(0, 0, 255));
        F->timeOutEdit()->setFocus();
        QCOMPARE(F->logFileEdit()->palette().color(QPalette::Text), F->palette().color(QPalette::WindowText));
        QCOMPARE(F->timeOutEdit()->palette().color(QPalette::Text), QColor(0, 0, 255));
        // Disabled after it had the focus, the field still greys its text.
        F->logFileEdit()->setEnabled(false);
        QCOMPARE(F->logFileEdit()->palette().color(QPalette::Disabled, QPalette::Text),
                 QApplication::palette(F->logFileEdit()).color(QPalette::Disabled, QPalette::Text));
    }
};

KW_ISOLATED_TEST_MAIN(SettingsWindowTest)
#include "tst_settingswindow.moc"
