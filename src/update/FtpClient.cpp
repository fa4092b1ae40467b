// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/FtpClient.h"

#include <QMetaObject>

#include <algorithm>
#include <stdexcept>

namespace {

// How far ahead a socket reads, and the most taken from it at a time.
constexpr qint64 ReadPiece = 16 * qint64(1024);

const char* const closedText = QT_TRANSLATE_NOOP("FtpClient", "The update server closed the connection");
const char* const notFtpText = QT_TRANSLATE_NOOP("FtpClient", "The update server sent a reply that is not FTP");
const char* const tooLongText = QT_TRANSLATE_NOOP("FtpClient", "The update server sent a reply line that is too long.");
const char* const tooLargeText =
    QT_TRANSLATE_NOOP("FtpClient", "The version file on the update server is larger than 64 KiB.");
const char* const socketText = QT_TRANSLATE_NOOP("FtpClient", "Error creating socket");
const char* const cutShortText = QT_TRANSLATE_NOOP("FtpClient", "The transfer of the version file was cut short.");

}

FtpClient::FtpClient(QObject* parent) : QObject(parent)
{
    m_control.setReadBufferSize(ReadPiece);
    m_data.setReadBufferSize(ReadPiece);
    m_wait.setSingleShot(true);
    m_wait.setTimerType(Qt::PreciseTimer);

    connect(&m_control, &QTcpSocket::connected, this, [this] {
        if (m_step != Step::Connecting)
            return;
        expectReply(Step::Greeting);
        readReplies();
    });
    connect(&m_control, &QTcpSocket::readyRead, this, &FtpClient::readReplies);
    connect(&m_control, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            readReplies();
    });
    connect(&m_control, &QTcpSocket::errorOccurred, this, &FtpClient::controlError);

    connect(&m_data, &QTcpSocket::connected, this, &FtpClient::dataConnected);
    connect(&m_data, &QTcpSocket::readyRead, this, &FtpClient::checkTransfer);
    connect(&m_data, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            checkTransfer();
    });
    connect(&m_data, &QTcpSocket::errorOccurred, this, &FtpClient::dataError);

    connect(&m_lookup, &HostLookup::found, this, &FtpClient::addressesFound);
    connect(&m_wait, &QTimer::timeout, this, &FtpClient::waitExpired);
}

FtpClient::~FtpClient()
{
    // The sockets report their own closing as they go; nothing here is left
    // to hear it.
    m_control.disconnect(this);
    m_data.disconnect(this);
    m_data.abort();
    m_control.abort();
}

void FtpClient::fetch(const QString& remoteFile)
{
    if (busy())
        throw std::runtime_error("Protocol busy");
    ++m_generation;
    m_remoteFile = remoteFile;
    m_file.clear();
    if (!connected()) {
        connectToServer();
        return;
    }
    // A connection left from an earlier check is being thrown away; how its
    // goodbye goes does not concern the new login.
    request(Step::SayingGoodbye, QStringLiteral("QUIT"));
    readReplies();
}

void FtpClient::logout()
{
    if (busy())
        throw std::runtime_error("Protocol busy");
    ++m_generation;
    if (!connected()) {
        m_control.abort();
        m_reader.clear();
        finish(Outcome::LoggedOut);
        return;
    }
    request(Step::Quitting, QStringLiteral("QUIT"));
    readReplies();
}

void FtpClient::abort()
{
    ++m_generation;
    m_step = Step::Idle;
    m_wait.stop();
    m_lookup.cancel();
    m_closing = false;
    m_data.abort();
    m_dataReset.release();
    m_control.abort();
    m_reader.clear();
    m_file.clear();
}

void FtpClient::connectToServer()
{
    m_step = Step::LookingUp;
    // One limit for the lookup and every address tried.
    m_wait.start(m_timeOut);
    m_control.abort();
    m_reader.clear();
    m_lookup.start(m_host);
}

void FtpClient::addressesFound(const QList<QHostAddress>& addresses)
{
    if (m_step != Step::LookingUp)
        return;
    if (addresses.isEmpty()) {
        fail(tr("Couldn't resolve hostname ") + m_host);
        return;
    }
    // Each address in turn, as a lookup may give one that does not answer
    // (::1 for a server that listens on IPv4 only, say).
    m_addresses = addresses;
    m_nextAddress = 0;
    m_connectError = QAbstractSocket::UnknownSocketError;
    m_step = Step::Connecting;
    connectToNextAddress(m_attempt);
}

// The contract's words, then what was tried and what to check.
QString FtpClient::refusedText() const
{
    const QHostAddress& tried = m_addresses.at(m_addresses.size() - 1);
    return tr(socketText)
        + tr(".\nNo connection to %1 (%2) port %3: %4. Check host= and port= in update.conf, and that "
             "the server runs")
              .arg(m_host, tried.toString())
              .arg(m_port)
              .arg(m_connectErrorText);
}

void FtpClient::connectToNextAddress(quint64 attempt)
{
    if (m_step != Step::Connecting || attempt != m_attempt)
        return;
    m_control.abort();
    if (m_nextAddress >= m_addresses.size()) {
        fail(m_connectError == QAbstractSocket::SocketTimeoutError ? timeOutText() : refusedText());
        return;
    }
    ++m_attempt;
    m_control.connectToHost(m_addresses.at(m_nextAddress++), m_port);
}

void FtpClient::controlError()
{
    if (m_step != Step::Connecting)
        return;  // a connection that breaks later is seen as closed
    m_connectError = m_control.error();
    m_connectErrorText = m_control.errorString();
    // The socket is still inside its own error handling: the next address
    // is tried from the event loop.
    const quint64 attempt = m_attempt;
    QMetaObject::invokeMethod(
        this, [this, attempt] { connectToNextAddress(attempt); }, Qt::QueuedConnection);
}

bool FtpClient::send(const QString& command)
{
    // One command per line: a line break inside would smuggle in another.
    if (command.contains(QLatin1Char('\r')) || command.contains(QLatin1Char('\n'))) {
        fail(tr("The update server's settings must not contain line breaks"));
        return false;
    }
    m_control.write(command.toUtf8() + "\r\n");
    return true;
}

void FtpClient::request(Step step, const QString& command)
{
    if (send(command))
        expectReply(step);
}

// Each reply has the whole time-out, preliminary ones too.
void FtpClient::expectReply(Step step)
{
    m_step = step;
    m_wait.start(m_timeOut);
}

bool FtpClient::waitsForReply() const
{
    switch (m_step) {
    case Step::SayingGoodbye:
    case Step::Greeting:
    case Step::User:
    case Step::Password:
    case Step::TypeImage:
    case Step::Size:
    case Step::Passive:
    case Step::Retrieve:
    case Step::Quitting:
        return true;
    case Step::Transfer:
        return !m_closing;
    default:
        return false;
    }
}

// Takes the replies the control connection holds, a piece at a time, for as
// long as the exchange wants one. Bytes that come while it wants none (while
// the data connection opens, or between checks) wait in the socket, which
// then reads no further.
void FtpClient::readReplies()
{
    if (m_readingReplies)
        return;  // the loop below goes on with whatever step the reply led to
    m_readingReplies = true;
    while (waitsForReply()) {
        Reply reply;
        const FtpReplyReader::Status status = m_reader.take(reply);
        if (status == FtpReplyReader::Status::Complete) {
            handleReply(reply);
        } else if (status == FtpReplyReader::Status::NotFtp) {
            readingFailed(tr(notFtpText));
        } else if (status == FtpReplyReader::Status::TooLong) {
            readingFailed(tr(tooLongText));
        } else {
            const QByteArray piece = m_control.read(ReadPiece);
            if (piece.isEmpty())
                break;
            m_reader.append(piece);
        }
    }
    m_readingReplies = false;
    if (waitsForReply() && m_control.state() != QAbstractSocket::ConnectedState && m_control.bytesAvailable() == 0)
        controlClosed();
}

void FtpClient::readingFailed(const QString& text)
{
    if (m_step == Step::SayingGoodbye)
        endGoodbye();
    else
        abandon(text);
}

void FtpClient::handleReply(const Reply& reply)
{
    switch (m_step) {
    case Step::SayingGoodbye:
        endGoodbye();
        return;
    case Step::Quitting:
        if (reply.code > 399)
            refuse(reply);
        else
            finish(Outcome::LoggedOut);
        m_control.abort();
        m_reader.clear();
        return;
    case Step::Retrieve:
        if (reply.code > 399)
            refuse(reply);
        else
            beginTransfer(reply);
        return;
    case Step::Transfer:
        // Preliminary replies during the transfer change nothing.
        if (reply.code >= 200) {
            m_closing = true;
            m_closingReply = reply;
            checkTransfer();
        }
        return;
    default:
        break;
    }

    // The replies to commands sent by request(): a preliminary one is
    // followed by the one that counts.
    if (reply.code < 200) {
        expectReply(m_step);
        return;
    }
    if (reply.code > 399 && m_step != Step::Size) {
        refuse(reply);
        return;
    }
    switch (m_step) {
    case Step::Greeting:
        request(Step::User, QStringLiteral("USER ") + m_user);
        break;
    case Step::User:
        // 230 means the account needs no password: it is then not sent at all.
        if (reply.code == 230)
            request(Step::TypeImage, QStringLiteral("TYPE I"));
        else
            request(Step::Password, QStringLiteral("PASS ") + m_password);
        break;
    case Step::Password:
        request(Step::TypeImage, QStringLiteral("TYPE I"));
        break;
    case Step::TypeImage:
        if (!connected())
            fail(tr("Not connected to the update server"));
        else
            request(Step::Size, QStringLiteral("SIZE ") + m_remoteFile);
        break;
    case Step::Size:
        // Only a courtesy, and a refusal changes nothing; a size it does
        // give is believed when it is too large, and when the file then
        // comes shorter.
        m_announcedSize = reply.code == 213 ? FtpReplyReader::fileSize(reply.text) : std::nullopt;
        if (m_announcedSize.value_or(0) > quint64(MaxFileSize))
            fail(tr(tooLargeText));
        else
            request(Step::Passive, QStringLiteral("PASV"));
        break;
    case Step::Passive:
        if (reply.code != 227)
            refuse(reply);
        else
            openData(reply);
        break;
    default:
        break;
    }
}

void FtpClient::controlClosed()
{
    if (m_step == Step::SayingGoodbye) {
        endGoodbye();
    } else if (m_step == Step::Quitting) {
        // The server may well close the connection as its answer.
        finish(Outcome::LoggedOut);
        m_control.abort();
        m_reader.clear();
    } else {
        abandon(tr(closedText));
    }
}

void FtpClient::endGoodbye() { connectToServer(); }

// The data connection goes to the server the control connection reached,
// at the port the reply names. The address in the reply is not followed: it
// would let the server (or anyone rewriting its reply) point this program at
// any host.
void FtpClient::openData(const Reply& pasv)
{
    const std::optional<quint16> port = FtpReplyReader::passivePort(pasv.text);
    if (!port) {
        fail(tr("The update server's passive-mode reply could not be understood: ") + pasv.text);
        return;
    }
    m_data.abort();
    m_dataReset.release();
    m_step = Step::OpeningData;
    m_wait.start(m_timeOut);
    m_data.connectToHost(m_control.peerAddress(), *port);
}

void FtpClient::dataConnected()
{
    if (m_step != Step::OpeningData)
        return;
    if (!m_dataReset.watch(m_data.socketDescriptor())) {
        fail(tr(socketText));
        return;
    }
    m_wait.stop();
    request(Step::Retrieve, QStringLiteral("RETR ") + m_remoteFile);
    readReplies();
}

void FtpClient::dataError()
{
    // Once open, the data connection's end is the file's end.
    if (m_step == Step::OpeningData)
        fail(tr(socketText));
}

void FtpClient::beginTransfer(const Reply& reply)
{
    m_step = Step::Transfer;
    m_closing = reply.code >= 200;
    m_closingReply = reply;
    // One time-out for the whole transfer.
    m_wait.start(m_timeOut);
    checkTransfer();
}

// The transfer is over once the closing reply has come and the data
// connection is closed and drained, or at once when that reply is a failure
// or the data connection was reset.
void FtpClient::checkTransfer()
{
    if (m_step != Step::Transfer)
        return;
    while (m_data.bytesAvailable() > 0) {
        m_file += m_data.read(std::min<qint64>(ReadPiece, MaxFileSize + 1 - m_file.size()));
        if (m_file.size() > MaxFileSize) {
            // The replies on the control connection would no longer match.
            m_file.clear();
            abandon(tr(tooLargeText));
            return;
        }
    }
    if (m_closing && m_closingReply.code > 399) {
        refuse(m_closingReply);
    } else if (m_data.state() == QAbstractSocket::UnconnectedState) {
        // A server may well report success for a file it could not send.
        if (m_dataReset.wasReset())
            abandon(tr(cutShortText));  // its closing reply may be still to come
        else if (m_closing)
            endTransfer();
    }
}

void FtpClient::endTransfer()
{
    if (m_announcedSize && quint64(m_file.size()) < *m_announcedSize)
        fail(tr(cutShortText));
    else
        finish(Outcome::Fetched);
}

void FtpClient::waitExpired()
{
    switch (m_step) {
    case Step::Idle:
        return;
    case Step::SayingGoodbye:
        endGoodbye();
        return;
    case Step::LookingUp:
    case Step::OpeningData:
        fail(timeOutText());
        return;
    case Step::Connecting:
        fail(timeOutText());
        m_control.abort();
        return;
    default:
        abandon(timeOutText());
        return;
    }
}

void FtpClient::refuse(const Reply& reply)
{
    // A refusal without a reason is still a refusal.
    if (reply.text.isEmpty())
        fail(tr("The update server refused the request with reply %1").arg(reply.code));
    else
        fail(reply.text);
}

QString FtpClient::timeOutText() const
{
    return tr("The update server did not answer within %1 seconds")
        .arg(QString::number(double(m_timeOut.count()) / 1000.0));
}

// After a time-out or a reply that makes no sense the replies would no
// longer match the commands: the connection is dropped.
void FtpClient::abandon(const QString& text)
{
    fail(text);
    m_control.abort();
    m_reader.clear();
}

// Every exchange ends here, as Idle first, so that what the sockets report
// while they are closed finds nothing left to do. The signal comes from the
// event loop.
void FtpClient::finish(Outcome outcome, const QString& text)
{
    m_step = Step::Idle;
    m_wait.stop();
    m_lookup.cancel();
    m_closing = false;
    m_data.abort();
    m_dataReset.release();
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, outcome, text] {
            if (generation != m_generation)
                return;
            if (outcome == Outcome::Fetched)
                emit fetched();
            else if (outcome == Outcome::LoggedOut)
                emit loggedOut();
            else
                emit failed(text);
        },
        Qt::QueuedConnection);
}
