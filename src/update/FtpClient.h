// SPDX-License-Identifier: GPL-3.0-or-later
// A small FTP client for fetching one file: log in, retrieve it into memory
// over a passive data connection, log out.
//
// Driven by the event loop of the thread it lives on: each call starts an
// exchange and returns at once, the sockets' signals move it on, a timer
// bounds each wait, and its end comes as a signal from the event loop,
// never from inside the call that started it. Nothing here waits or runs an
// event loop of its own, so the program paints and pings meanwhile.
//
// What a server sends is bounded: a reply line by 4 KiB, a reply by
// 64 KiB, the file by 64 KiB, and the sockets read no further ahead than
// one piece of 16 KiB.
#pragma once

#include "update/FtpReplyReader.h"
#include "update/HostLookup.h"
#include "update/ResetWatch.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <optional>

class FtpClient : public QObject {
    Q_OBJECT
public:
    // The largest file retrieve takes: the version file is a line or two.
    static constexpr qint64 MaxFileSize = 64 * qint64(1024);

    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;

    // Where and as whom the next login goes.
    void setHost(const QString& host) { m_host = host; }
    QString host() const { return m_host; }
    void setUser(const QString& user) { m_user = user; }
    QString user() const { return m_user; }
    void setPassword(const QString& password) { m_password = password; }
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }
    // How long connecting, each reply, opening the data connection and the
    // transfer may take.
    void setTimeOut(std::chrono::milliseconds timeOut) { m_timeOut = timeOut; }
    std::chrono::milliseconds timeOut() const { return m_timeOut; }

    // A connection still open from an earlier fetch is logged out first
    // (how that goes does not matter). Then: connect, the greeting, USER,
    // PASS, TYPE I, SIZE (its refusal ignored, a size over MaxFileSize
    // refused), PASV, RETR over a passive data connection. Ends in
    // fetched(), with the file in buffer() and the control connection still
    // logged in, or in failed(): also when the data connection was reset or
    // brought fewer bytes than SIZE said. Throws "Protocol busy" while
    // another exchange runs.
    void fetch(const QString& remoteFile);
    // QUIT, its reply, close. Ends in loggedOut() or failed(); a server that
    // closes the connection as its answer has logged out too.
    void logout();
    // Drops both connections and the exchange under way, which then ends
    // with no signal at all.
    void abort();

    // The file of the last fetch, emptied when the next one starts.
    const QByteArray& buffer() const { return m_file; }
    // True from fetch() or logout() until its end.
    bool busy() const { return m_step != Step::Idle; }
    bool connected() const { return m_control.state() != QAbstractSocket::UnconnectedState; }

signals:
    void fetched();
    void loggedOut();
    // The text to show.
    void failed(const QString& text);

private:
    enum class Step {
        Idle,
        SayingGoodbye,  // QUIT on a connection left from before
        LookingUp,
        Connecting,
        Greeting,
        User,
        Password,
        TypeImage,
        Size,
        Passive,
        OpeningData,
        Retrieve,  // the first reply to RETR
        Transfer,  // until the closing reply has come and the data connection is drained
        Quitting,
    };
    enum class Outcome { Fetched, LoggedOut, Failed };
    using Reply = FtpReplyReader::Reply;

    void connectToServer();
    void addressesFound(const QList<QHostAddress>& addresses);
    void connectToNextAddress(quint64 attempt);
    void controlError();
    bool send(const QString& command);
    void request(Step step, const QString& command);
    void expectReply(Step step);
    bool waitsForReply() const;
    void readReplies();
    void readingFailed(const QString& text);
    void handleReply(const Reply& reply);
    void controlClosed();
    void endGoodbye();
    void openData(const Reply& pasv);
    void dataConnected();
    void dataError();
    void beginTransfer(const Reply& reply);
    void checkTransfer();
    void endTransfer();
    void waitExpired();
    void refuse(const Reply& reply);
    QString timeOutText() const;
    QString refusedText() const;
    void abandon(const QString& text);
    void fail(const QString& text) { finish(Outcome::Failed, text); }
    void finish(Outcome outcome, const QString& text = {});

    QString m_host;
    QString m_user;
    QString m_password;
    quint16 m_port = 21;
    std::chrono::milliseconds m_timeOut{30000};

    QTcpSocket m_control;
    QTcpSocket m_data;
    ResetWatch m_dataReset;  // how the data connection ended
    HostLookup m_lookup;
    QTimer m_wait;  // bounds the wait of the step under way
    FtpReplyReader m_reader;
    Step m_step = Step::Idle;
    bool m_readingReplies = false;
    QString m_remoteFile;
    QByteArray m_file;
    std::optional<quint64> m_announcedSize;  // the answer to SIZE, if it gave one
    QList<QHostAddress> m_addresses;
    qsizetype m_nextAddress = 0;
    QAbstractSocket::SocketError m_connectError = QAbstractSocket::UnknownSocketError;
    QString m_connectErrorText;
    quint64 m_attempt = 0;     // the connection attempt a queued retry belongs to
    quint64 m_generation = 0;  // an ending posted before abort() is dropped
    bool m_closing = false;    // the transfer's closing reply has come
    Reply m_closingReply;
};
