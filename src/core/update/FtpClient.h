// A small FTP client for fetching one file: log in, retrieve into memory
// over a passive data connection, log out.
//
// Connecting, logging in and reading replies block without dispatching
// events. The wait for a transfer's end dispatches them, so the program's
// timers and clicks run meanwhile; another operation started from inside
// that wait is refused with "Protocol busy".
//
// Every failure is thrown as std::runtime_error carrying the text to show.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

#include <chrono>

class TFtpClient {
public:
    TFtpClient() = default;
    TFtpClient(const TFtpClient&) = delete;
    TFtpClient& operator=(const TFtpClient&) = delete;

    QString Hostname;
    QString Username;
    QString Password;
    quint16 Port = 21;
    // How long connecting, each reply and the transfer may take.
    std::chrono::milliseconds TimeOut{30000};

    // Connect, read the greeting, USER, PASS, TYPE I. A connection still
    // open from an earlier login is logged out first.
    void Login();
    // SIZE (its failure ignored), PASV, RETR over a passive data
    // connection. Returns the whole file; the control connection stays
    // logged in.
    const QByteArray& Retrieve(const QString& remoteFile);
    // QUIT, read its reply, close. Nothing to do when not connected.
    void Logout();

    // Drops the connection at once, for a program that is ending. A transfer
    // being waited for then ends by throwing Aborted, which is no failure to
    // report.
    struct Aborted {};
    void Abort();

    // The file of the last Retrieve, emptied when the next one starts.
    const QByteArray& Buffer() const { return Data; }
    // True while a Retrieve waits for its transfer to end.
    bool Busy() const { return Retrieving; }
    bool Connected() const { return Control.state() != QAbstractSocket::UnconnectedState; }

private:
    struct Reply {
        int Code = 0;
        QString Text;  // after the code; the lines of a long reply joined by "\n"
    };

    void RefuseWhileBusy() const;
    void Connect();
    void Send(const QString& command);
    Reply Command(const QString& command);
    bool ReadReply(Reply& reply);
    Reply NextReply();
    bool TakeReply(Reply& reply);
    static Reply ExpectSuccess(const Reply& reply);
    [[noreturn]] static void Refuse(const Reply& reply);
    void OpenData(QTcpSocket& data, const Reply& pasv);
    Reply ReceiveFile(QTcpSocket& data, Reply reply);
    QString TimeOutText() const;
    [[noreturn]] void Abandon(const QString& text);

    QTcpSocket Control;
    QByteArray Pending;  // reply bytes read but not yet taken
    QByteArray Data;
    bool Retrieving = false;
    bool AbortRequested = false;
};
