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

class FtpClient {
public:
    FtpClient() = default;
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Where and as whom the next login goes.
    void setHost(const QString& host) { m_host = host; }
    QString host() const { return m_host; }
    void setUser(const QString& user) { m_user = user; }
    QString user() const { return m_user; }
    void setPassword(const QString& password) { m_password = password; }
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }
    // How long connecting, each reply and the transfer may take.
    void setTimeOut(std::chrono::milliseconds timeOut) { m_timeOut = timeOut; }
    std::chrono::milliseconds timeOut() const { return m_timeOut; }

    // Connect, read the greeting, USER, PASS, TYPE I. A connection still
    // open from an earlier login is logged out first.
    void login();
    // SIZE (its failure ignored), PASV, RETR over a passive data
    // connection. Returns the whole file; the control connection stays
    // logged in.
    const QByteArray& retrieve(const QString& remoteFile);
    // QUIT, read its reply, close. Nothing to do when not connected.
    void logout();

    // Drops the connection at once, for a program that is ending. A transfer
    // being waited for then ends by throwing Aborted, which is no failure to
    // report.
    struct Aborted {};
    void abort();

    // The file of the last retrieve, emptied when the next one starts.
    const QByteArray& buffer() const { return m_data; }
    // True while a retrieve waits for its transfer to end.
    bool busy() const { return m_retrieving; }
    bool connected() const { return m_control.state() != QAbstractSocket::UnconnectedState; }

private:
    struct Reply {
        int code = 0;
        QString text;  // after the code; the lines of a long reply joined by "\n"
    };

    void refuseWhileBusy() const;
    void connectToServer();
    void send(const QString& command);
    Reply request(const QString& command);
    bool readReply(Reply& reply);
    Reply nextReply();
    bool takeReply(Reply& reply);
    static Reply expectSuccess(const Reply& reply);
    [[noreturn]] static void refuse(const Reply& reply);
    void openData(QTcpSocket& data, const Reply& pasv);
    Reply receiveFile(QTcpSocket& data, Reply reply);
    QString timeOutText() const;
    [[noreturn]] void abandon(const QString& text);

    QString m_host;
    QString m_user;
    QString m_password;
    quint16 m_port = 21;
    std::chrono::milliseconds m_timeOut{30000};

    QTcpSocket m_control;
    QByteArray m_pending;  // reply bytes read but not yet taken
    QByteArray m_data;
    bool m_retrieving = false;
    bool m_abortRequested = false;
};
