#include "gui/UpdateProgressDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

class TestUpdateDialog : public QObject {
    Q_OBJECT
private slots:
    void lookAndPlace();
    void closing_data();
    void closing();
};

void TestUpdateDialog::lookAndPlace()
{
    QWidget main;
    TForm2 form2(main);
    QVERIFY(!form2.isVisible());
    QCOMPARE(form2.windowTitle(), QStringLiteral("Keepwire"));
    const Qt::WindowFlags flags = form2.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
    QCOMPARE(form2.minimumSize(), form2.maximumSize());
    QVERIFY(form2.width() >= 209 && form2.height() >= 70);
    QCOMPARE(form2.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());

    QCOMPARE(form2.FTPStatus->text(), QStringLiteral("Connecting to:"));
    QVERIFY(form2.FTPStatus->wordWrap());
    // Both texts of a check fit: the longer one on two lines.
    form2.FTPStatus->setText(QStringLiteral("Connected. Receiving information..."));
    QVERIFY(form2.FTPStatus->heightForWidth(form2.FTPStatus->width()) <= form2.FTPStatus->height());
    QCOMPARE(form2.Animate1->minimum(), 0);
    QCOMPARE(form2.Animate1->maximum(), 0);  // busy, not a measure
    QCOMPARE(form2.BitBtn1->text(), QStringLiteral("Cancel"));
}

void TestUpdateDialog::closing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

// However it closes, the dialog is only hidden and the main window usable.
void TestUpdateDialog::closing()
{
    QFETCH(int, how);
    QWidget main;
    main.show();
    QPointer<TForm2> form2 = new TForm2(main);
    for (int round = 0; round < 2; ++round) {
        main.setEnabled(false);
        form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(form2));
        if (how == 0)
            QTest::mouseClick(form2->BitBtn1, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(form2, Qt::Key_Escape);
        else
            form2->close();
        QVERIFY(form2);
        QVERIFY(!form2->isVisible());
        QVERIFY(main.isEnabled());
    }
    delete form2;
}

QTEST_MAIN(TestUpdateDialog)
#include "tst_update_dialog.moc"
