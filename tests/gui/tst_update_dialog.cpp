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
    UpdateProgressDialog dialog(main);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Keepwire"));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.width() >= 209 && dialog.height() >= 70);
    QCOMPARE(dialog.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());

    QCOMPARE(dialog.status(), QStringLiteral("Connecting to:"));
    QVERIFY(dialog.statusLabel().wordWrap());
    // Both texts of a check fit: the longer one on two lines.
    dialog.setStatus(QStringLiteral("Connected. Receiving information..."));
    QVERIFY(dialog.statusLabel().heightForWidth(dialog.statusLabel().width()) <= dialog.statusLabel().height());
    QCOMPARE(dialog.busyIndicator().minimum(), 0);
    QCOMPARE(dialog.busyIndicator().maximum(), 0);  // busy, not a measure
    QCOMPARE(dialog.cancelButton().text(), QStringLiteral("Cancel"));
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
    QPointer<UpdateProgressDialog> dialog = new UpdateProgressDialog(main);
    for (int round = 0; round < 2; ++round) {
        main.setEnabled(false);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        if (how == 0)
            QTest::mouseClick(&dialog->cancelButton(), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        QVERIFY(main.isEnabled());
    }
    delete dialog;
}

QTEST_MAIN(TestUpdateDialog)
#include "tst_update_dialog.moc"
