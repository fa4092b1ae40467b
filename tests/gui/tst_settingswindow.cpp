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
    TForm1* F = nullptr;

    void Show(int page)
    {
        F->PageControl2->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        Fx = new Fixture;
        TSettings s = Fx->Loopback();
        s.Enabled = false;
        F = &Fx->Start(s);
        Fx->App->Start();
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
        for (int i = 0; i < F->PageControl2->count(); ++i)
            pages << F->PageControl2->tabText(i);
        QCOMPARE(pages, (QStringList{"Main", "Settings", "Options", "Hosts", "About"}));
        QCOMPARE(F->Apply_btn->text(), QStringLiteral("&Apply"));
        QCOMPARE(F->Exit_btn->text(), QStringLiteral("E&xit"));
        QCOMPARE(F->Enable->palette().color(QPalette::WindowText), QColor(0, 0, 160));
        QCOMPARE(F->Apply_btn->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 160));
        // Dark, Apply must still look it.
        QCOMPARE(F->Apply_btn->palette().color(QPalette::Disabled, QPalette::ButtonText),
                 QApplication::palette(F->Apply_btn).color(QPalette::Disabled, QPalette::ButtonText));
        QVERIFY(!(F->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(F->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(F->minimumSize(), F->maximumSize());
    }

    void keyInTheHostFieldLightsApplyAndApplyDarkensIt()
    {
        QCOMPARE(F->Timer1.interval(), 100);
        QVERIFY(F->Timer1.isActive());
        F->edt_hostname->setFocus();
        QTest::keyClick(F->edt_hostname, Qt::Key_X);
        QTRY_VERIFY(F->Apply_btn->isEnabled());
        QTest::mouseClick(F->Apply_btn, Qt::LeftButton);
        QTRY_VERIFY(!F->Apply_btn->isEnabled());
        QVERIFY(Fx->ReadFile(Fx->SettingsPath()).contains("\r\nHost=127.0.0.1x\r\n"));
    }

    void whatMarksTheSettingsChanged_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("marks");
        for (const char* name : {"Enable", "RandomP", "LogToFile", "SMinimized", "Error_choice", "Restore_on_error",
                                 "random_hosts", "Startup_lbl", "Success_lbl", "Error_lbl"})
            QTest::newRow(name) << name << true;
        QTest::newRow("HostCycle") << "HostCycle" << false;
    }
    void whatMarksTheSettingsChanged()
    {
        QFETCH(QString, control);
        QFETCH(bool, marks);
        auto* box = F->findChild<QCheckBox*>(control);
        QVERIFY(box);
        F->PageControl2->setCurrentWidget(box->parentWidget());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(F->SettingsChanged, marks);
    }

    void tabThroughTheTextFieldsMarksNothing()
    {
        Show(1);
        F->LogFile->setFocus();
        QTest::keyClick(F->LogFile, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), F->LogFile);
        Show(0);
        F->edt_hostname->setFocus();
        QTest::keyClick(F->edt_hostname, Qt::Key_Tab);
        QVERIFY(!F->SettingsChanged);
    }

    void hostCycleDisablesTheHostFieldAndLeavesApplyDark()
    {
        QTest::mouseClick(F->HostCycle, Qt::LeftButton, {}, QPoint(5, F->HostCycle->height() / 2));
        QVERIFY(F->HostCycle->isChecked());
        QVERIFY(!F->edt_hostname->isEnabled());
        QTest::qWait(250);
        QVERIFY(!F->Apply_btn->isEnabled());
    }

    void radioAndProgramSetFieldsMarkToo()
    {
        F->Quit_error->setChecked(true);
        QVERIFY(F->SettingsChanged);
        F->SettingsChanged = false;
        F->MaxInterval->setText(QStringLiteral("3"));
        QVERIFY(F->SettingsChanged);
        F->SettingsChanged = false;
        F->Pingtime->setText(QStringLiteral("3"));  // written by the random draw: no mark
        QVERIFY(!F->SettingsChanged);
    }

    void enterAddsAHostOnlyOnTheHostsPage()
    {
        Show(0);
        F->edt_hostname->setFocus();
        QTest::keyClick(F->edt_hostname, Qt::Key_Return);
        QCOMPARE(F->HostList->count(), 3);
        F->SettingsChanged = false;  // Enter is a character key there
        Show(3);
        F->NewHostList->setFocus();
        QTest::keyClicks(F->NewHostList, QStringLiteral("127.0.0.9"));
        QTest::keyClick(F->NewHostList, Qt::Key_Return);
        QCOMPARE(F->HostList->count(), 4);
        QCOMPARE(F->HostList->item(3)->text(), QStringLiteral("127.0.0.9"));
        QCOMPARE(F->NewHostList->text(), QString());
        QVERIFY(F->NewHostList->hasFocus());
        // An empty field adds nothing; Enter on the list adds what is typed.
        QTest::keyClick(F->NewHostList, Qt::Key_Return);
        QCOMPARE(F->HostList->count(), 4);
        F->NewHostList->setText(QStringLiteral(" spaced "));
        F->HostList->setFocus();
        QTest::keyClick(F->HostList, Qt::Key_Return);
        QCOMPARE(F->HostList->item(4)->text(), QStringLiteral(" spaced "));
        QVERIFY(!F->SettingsChanged);
    }

    void deleteRemovesOnlyTheEntryWithTheFocusMark()
    {
        Show(3);
        F->HostList->selectAll();
        F->HostList->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        QCOMPARE(F->HostList->selectedItems().size(), 3);
        QTest::mouseClick(F->Delete_btn, Qt::LeftButton);
        QCOMPARE(F->HostList->count(), 2);
        QCOMPARE(F->HostList->item(0)->text(), QStringLiteral("127.0.0.2"));
        QCOMPARE(F->HostList->item(1)->text(), QStringLiteral("127.0.0.4"));
        F->HostList->clear();
        QTest::mouseClick(F->Delete_btn, Qt::LeftButton);
        QCOMPARE(F->HostList->count(), 0);
    }

    void deleteBeforeAnySelectionTakesTheFirst()
    {
        F->HostList->setCurrentRow(-1);
        F->Delete_btnClick();
        QCOMPARE(F->HostList->item(0)->text(), QStringLiteral("127.0.0.3"));
    }

    void timeOutZeroIsSavedAsZeroAndAppliedAsOneSecond()
    {
        Show(1);
        F->TimeOut->setFocus();
        F->TimeOut->selectAll();
        QTest::keyClicks(F->TimeOut, QStringLiteral("0"));
        QTRY_VERIFY(F->Apply_btn->isEnabled());
        QTest::mouseClick(F->Apply_btn, Qt::LeftButton);
        QVERIFY(Fx->ReadFile(Fx->SettingsPath()).contains("\r\nTimeOut=0\r\n"));
        QCOMPARE(F->TimeOut->text(), QStringLiteral("1"));
        QCOMPARE(F->ping.TimeOut, 1000);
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
        F->TimeOut->setFocus();
        F->TimeOut->selectAll();
        QTest::keyClicks(F->TimeOut, QStringLiteral("75"));
        QCOMPARE(F->TimeOut->text(), QStringLiteral("75"));
        if (leaveFirst) {
            F->LogFile->setFocus();
            QCOMPARE(F->TimeOut->text(), QStringLiteral("60"));
        }
        QTRY_VERIFY(F->Apply_btn->isEnabled());
        if (leaveFirst)
            QTest::mouseClick(F->Apply_btn, Qt::LeftButton);
        else
            QTest::keyClick(F->windowHandle(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(!F->Apply_btn->isEnabled());  // an access key clicks a moment later
        QVERIFY(Fx->ReadFile(Fx->SettingsPath()).contains("\r\nTimeOut=60\r\n"));
        QCOMPARE(F->ping.TimeOut, 60000);
    }

    void numberFieldsAsTyped()
    {
        F->Pingtime->setFocus();
        F->Pingtime->selectAll();
        QTest::keyClicks(F->Pingtime, QStringLiteral("007x"));
        QCOMPARE(F->Pingtime->text(), QStringLiteral("007"));
        QVERIFY(F->SettingsChanged);  // the refused key counts as well
        F->edt_hostname->setFocus();
        QCOMPARE(F->Pingtime->text(), QStringLiteral("7"));
    }

    void applyWithPingingOffSavesAndRestartsWithoutAPing()
    {
        F->Enable->setChecked(true);
        F->Pingtime->setText(QStringLiteral("1"));
        F->TimerTimer();
        QCOMPARE(F->Timer.interval(), 60000);
        QTest::qWait(200);
        F->Enable->setChecked(false);
        const int lines = F->mem_out->Lines().size();
        F->Apply_btnClick();
        QCOMPARE(F->mem_out->Lines().size(), lines);
        QVERIFY(F->Timer.isActive());
        QVERIFY(F->Timer.remainingTime() > 60000 - 150);
        QVERIFY(Fx->ReadFile(Fx->SettingsPath()).contains("\r\nEnabled=0\r\n"));
    }

    void pathsAreHeldInLowerCaseAndEnabledWithTheirSwitch()
    {
        Show(2);
        QVERIFY(!F->Startup_Wav->isEnabled());
        QTest::mouseClick(F->Startup_lbl, Qt::LeftButton, {}, QPoint(5, F->Startup_lbl->height() / 2));
        QVERIFY(F->Startup_Wav->isEnabled());
        F->Startup_Wav->setFocus();
        F->Startup_Wav->selectAll();
        QTest::keyClicks(F->Startup_Wav, QStringLiteral("/Sounds/Ding.WAV"));
        QCOMPARE(F->Startup_Wav->text(), QStringLiteral("/sounds/ding.wav"));
        QTRY_VERIFY(F->Apply_btn->isEnabled());
        QTest::mouseClick(F->Apply_btn, Qt::LeftButton);
        QVERIFY(Fx->ReadFile(Fx->SettingsPath()).contains("\r\nStartupWav=1,\"/sounds/ding.wav\"\r\n"));
    }

    void focusedFieldIsBlue()
    {
        Show(1);
        F->LogFile->setFocus();
        QCOMPARE(F->LogFile->palette().color(QPalette::Text), QColor(0, 0, 255));
        F->TimeOut->setFocus();
        QCOMPARE(F->LogFile->palette().color(QPalette::Text), F->palette().color(QPalette::WindowText));
        QCOMPARE(F->TimeOut->palette().color(QPalette::Text), QColor(0, 0, 255));
        // Disabled after it had the focus, the field still greys its text.
        F->LogFile->setEnabled(false);
        QCOMPARE(F->LogFile->palette().color(QPalette::Disabled, QPalette::Text),
                 QApplication::palette(F->LogFile).color(QPalette::Disabled, QPalette::Text));
    }
};

KW_ISOLATED_TEST_MAIN(SettingsWindowTest)
#include "tst_settingswindow.moc"
