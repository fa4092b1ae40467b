// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"
#include "NetSandbox.h"
#include "core/cues/CueOutput.h"
#include "core/icmp/LinuxIcmpPlatform.h"
#include "core/ping/PingController.h"
#include "core/settings/SettingsStore.h"
#include "gui/MainWindow.h"
#include "gui/MessageBoxes.h"
#include "gui/UpdateProgressDialog.h"
#include "update/FtpClient.h"
#include "update/UpdateServerConfig.h"
#include "update/VersionFetcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestUpdateDialog : public QObject {
    Q_OBJECT
private slots:
    void lookAndPlace();
    void closing_data();
    void closing();
    void paintedWhileTheServerIsSilent();
    void checkEnds_data();
    void checkEnds();
    void checkPressedDuringACheck();
};

namespace {

// Gives PingController the cue output it needs and keeps the tests silent.
class NoCues : public CueOutput {
public:
    void play(const QString&) override {}
};

// A few lines of FTP on 127.0.0.1, in this process: the greeting (or none),
// then USER, TYPE, SIZE, PASV, RETR (the file is "2.3") and QUIT.
class TinyFtpServer : public QObject {
public:
    // No port is given, so the system picks a free one for each listener; port() tells the control
    // one, and PASV announces the data one.
    explicit TinyFtpServer(QByteArray greeting) : m_greeting(std::move(greeting))
    {
        if (!m_control.listen(QHostAddress::LocalHost) || !m_data.listen(QHostAddress::LocalHost))
            qFatal("cannot listen on 127.0.0.1");
        connect(&m_control, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = m_control.nextPendingConnection();
            // With an empty greeting the connection is still accepted but nothing is sent, which
            // leaves the client waiting until its time-out.
            if (!m_greeting.isEmpty())
                socket->write(m_greeting + "\r\n");
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(*socket); });
        });
    }
    quint16 port() const { return m_control.serverPort(); }

private:
    void answer(QTcpSocket& control)
    {
        // One readyRead can bring several commands or only part of one. Whole lines are answered
        // in order; an unfinished one stays in the buffer for the next signal.
        while (control.canReadLine()) {
            const QByteArray command = control.readLine().trimmed();
            if (command.startsWith("USER")) {
                control.write("230 Logged in\r\n");
            } else if (command.startsWith("TYPE")) {
                control.write("200 Type set to I\r\n");
            } else if (command.startsWith("SIZE")) {
                // Five bytes: the three of "2.3" and the line end that sendFile writes after them.
                control.write("213 5\r\n");
            } else if (command.startsWith("PASV")) {
                // The port goes out as two bytes, high one first: 50000 becomes 195,80, since 195
                // * 256 + 80 = 50000.
                const quint16 port = m_data.serverPort();
                control.write(QStringLiteral("227 Entering Passive Mode (127,0,0,1,%1,%2)\r\n")
                                  .arg(port / 256)
                                  .arg(port % 256)
                                  .toLatin1());
            } else if (command.startsWith("RETR")) {
                control.write("150 Opening data connection\r\n");
                sendFile(control);
            } else if (command.startsWith("QUIT")) {
                control.write("221 Bye\r\n");
                control.disconnectFromHost();
            }
        }
    }
    void sendFile(QTcpSocket& control)
    {
        // The control socket is held by reference and must still exist when this runs, which may
        // be after sendFile has returned.
        auto send = [this, &control] {
            QTcpSocket* data = m_data.nextPendingConnection();
            data->write("2.3\r\n");
            // Closing the data connection marks the end of the file for the client; what was
            // written is still sent first.
            data->disconnectFromHost();
            control.write("226 Transfer complete\r\n");
        };
        // The client may have reached the data port before RETR is read or may come later, so both
        // orders are handled. The single-shot connection keeps a later transfer from running this
        // send again.
        if (m_data.hasPendingConnections())
            send();
        else
            connect(&m_data, &QTcpServer::newConnection, this, send, Qt::SingleShotConnection);
    }

    QByteArray m_greeting;
    QTcpServer m_control;
    QTcpServer m_data;
};

// The real main window over a settings directory whose update.conf names the
// server; the local copy goes to a cache directory of its own. Reports are
// recorded, not shown.
class CheckingWindow {
public:
    explicit CheckingWindow(quint16 port) : m_oldCurrent(QDir::currentPath()), m_oldCache(qgetenv("XDG_CACHE_HOME"))
    {
        QDir::setCurrent(m_work.path());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
        QFile conf(m_settings.filePath(UpdateServerConfig::FileName));
        if (!conf.open(QIODevice::WriteOnly)
            || conf.write(QStringLiteral("host=127.0.0.1\nuser=kw\nport=%1\n").arg(port).toUtf8()) < 0)
            qFatal("cannot write update.conf");
        conf.close();
        conf.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        MessageBoxes::setHook([this](const MessageBoxes::Shown& box) { reports << box.text; });
        auto fetcher = std::make_unique<VersionFetcher>(window.versionView(), m_settings.path());
        this->fetcher = fetcher.get();
        window.setVersionCheck(std::move(fetcher));
        window.show();
        dialog = &window.updateDialog();
    }
    ~CheckingWindow()
    {
        MessageBoxes::setHook(nullptr);
        QDir::setCurrent(m_oldCurrent);
        if (m_oldCache.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", m_oldCache);
    }
    void clickCheck()
    {
        window.showPage(MainWindow::Page::Options);
        QTest::mouseClick(window.findChild<QPushButton*>("checkButton"), Qt::LeftButton);
    }
    // A local copy in the cache directory or the current one.
    bool localCopyExists() const
    {
        return QFile::exists(m_cache.filePath(QStringLiteral("keepwire/") + VersionFetcher::LocalFile))
            || QFile::exists(m_work.filePath(VersionFetcher::LocalFile));
    }

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_work;
    QTemporaryDir m_cache;
    QString m_oldCurrent;
    QByteArray m_oldCache;
    LinuxIcmpPlatform m_platform;
    NoCues m_cues;
    PingController m_controller{m_platform, [](const QString&) {}, m_cues};
    SettingsStore m_store{m_settings.path()};

public:
    // Declared after the controller and the store it refers to, so it is destroyed before them.
    MainWindow window{m_controller, m_store};
    UpdateProgressDialog* dialog = nullptr;
    VersionFetcher* fetcher = nullptr;
    QStringList reports;
};

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget, which paints as usual.
        return false;
    }
};

}

void TestUpdateDialog::lookAndPlace()
{
    QWidget main;
    UpdateProgressDialog dialog(main);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Keepwire"));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
    // Equal limits mean the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.width() >= 209 && dialog.height() >= 70);
    QCOMPARE(dialog.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());

    QCOMPARE(dialog.status(), QStringLiteral("Connecting to:"));
    QVERIFY(dialog.statusLabel().wordWrap());
    // Both texts of a check fit: the longer one on two lines.
    dialog.setStatus(QStringLiteral("Connected. Receiving information..."));
    // The height the wrapped text needs at the label's width must not exceed the height the label
    // has.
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
    // The guarded pointer turns null if closing deletes the dialog, which the check after each
    // close would catch.
    QPointer<UpdateProgressDialog> dialog = new UpdateProgressDialog(main);
    // The second round shows that a dialog closed once can be opened and closed again.
    for (int round = 0; round < 2; ++round) {
        // Disabled as during a check, so that finding it enabled afterwards proves the closing did
        // it.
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

// While a server keeps the check waiting, the dialog shows where it
// connects and goes on being painted, its busy bar moving; the check's end
// takes it away.
void TestUpdateDialog::paintedWhileTheServerIsSilent()
{
    TinyFtpServer server{QByteArray()};
    CheckingWindow checking(server.port());
    // Longer than the one second waited below, so about half a second is left when the dialog is
    // examined in mid-check.
    checking.fetcher->ftpClient().setTimeOut(std::chrono::milliseconds(1500));
    const PaintCounter labelPaints(checking.dialog->statusLabel());
    const PaintCounter barPaints(checking.dialog->busyIndicator());

    checking.clickCheck();
    QVERIFY(checking.dialog->isVisible());
    QCOMPARE(checking.dialog->status(), QStringLiteral("Connecting to: 127.0.0.1"));
    QTest::qWait(1000);
    QVERIFY(checking.reports.isEmpty());  // still waiting
    QVERIFY(checking.dialog->isVisible());
    QVERIFY(labelPaints.count >= 1);
    // The label's text stands still and needs one paint; several paints of the bar show that it is
    // animated.
    QVERIFY2(barPaints.count >= 5, qPrintable(QString::number(barPaints.count)));

    QTRY_VERIFY(!checking.dialog->isVisible());
    QCOMPARE(checking.reports, QStringList{"The update server did not answer within 1.5 seconds."});
}

void TestUpdateDialog::checkEnds_data()
{
    QTest::addColumn<QByteArray>("greeting");  // empty: none
    QTest::addColumn<QString>("report");       // empty: none
    QTest::addColumn<QString>("latest");
    QTest::newRow("the version shown") << QByteArray("220 Keepwire test server") << ""
                                       << "2.3";
    // The report carries the server's text without its reply code, and the version field shows
    // question marks as it does after a time-out.
    QTest::newRow("refused") << QByteArray("421 Too many connections.") << "Too many connections."
                             << "????";
    QTest::newRow("no answer") << QByteArray() << "The update server did not answer within 0.3 seconds."
                               << "????";
}

// However the check ends, the dialog is hidden and the main window usable;
// a failure is reported once.
void TestUpdateDialog::checkEnds()
{
    QFETCH(QByteArray, greeting);
    QFETCH(QString, report);
    QFETCH(QString, latest);
    TinyFtpServer server{greeting};
    CheckingWindow checking(server.port());
    checking.fetcher->ftpClient().setTimeOut(std::chrono::milliseconds(300));

    checking.clickCheck();
    QVERIFY(checking.dialog->isVisible());
    QVERIFY(!checking.window.isEnabled());
    QTRY_VERIFY(!checking.fetcher->checking());
    QVERIFY(!checking.dialog->isVisible());
    QVERIFY(checking.window.isEnabled());
    QCOMPARE(control<QLineEdit>(checking.window, Tab::Options, "latestVersionEdit")->text(), latest);
    QCOMPARE(checking.reports, report.isEmpty() ? QStringList() : QStringList{report});
    QVERIFY(!checking.localCopyExists());
}

// The "Protocol busy" boxes open now.
QList<QMessageBox*> busyBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->isVisible() && box->text() == QStringLiteral("Protocol busy."))
            boxes << box;
    }
    return boxes;
}

// Check pressed again and again while a slow check runs: each press is told
// the check is busy, by one box at a time.
void TestUpdateDialog::checkPressedDuringACheck()
{
    TinyFtpServer server{QByteArray()};  // no greeting: the check waits
    CheckingWindow checking(server.port());
    checking.fetcher->ftpClient().setTimeOut(std::chrono::milliseconds(30000));
    MessageBoxes::setHook(nullptr);  // real boxes: which are still open is the point

    checking.clickCheck();
    QTRY_VERIFY(checking.window.isEnabled());  // the poll gives the window back meanwhile
    for (int press = 0; press < 20; ++press)
        checking.clickCheck();
    QCOMPARE(busyBoxes().size(), 1);
    QVERIFY(checking.fetcher->checking());  // the first check goes on

    // Once the box is closed, the next press opens one again.
    const QPointer<QMessageBox> box = busyBoxes().constFirst();
    box->close();
    QTRY_VERIFY(!box);  // gone, as it is by the time a user presses again
    checking.clickCheck();
    checking.clickCheck();
    QCOMPARE(busyBoxes().size(), 1);
    busyBoxes().constFirst()->close();
    checking.fetcher->abort();
}

KW_ISOLATED_TEST_MAIN(TestUpdateDialog)
#include "tst_update_dialog.moc"
