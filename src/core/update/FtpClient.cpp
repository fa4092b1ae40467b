#include "core/update/FtpClient.h"

#include "core/update/HostLookup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

QByteArray lineAt(const QByteArray& bytes, qsizetype start, qsizetype end)
{
    QByteArray line = bytes.mid(start, end - start);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool startsWithCode(const QByteArray& line)
{
    return line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
        && std::isdigit(uchar(line[2]));
}

// Clears a flag however the scope is left.
class Raised {
public:
    explicit Raised(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Raised() { m_flag = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& m_flag;
};

const QString closedText = QStringLiteral("The update server closed the connection");

}

void FtpClient::login()
{
    refuseWhileBusy();
    if (connected()) {
        // A connection left from an earlier check is being thrown away; how
        // its goodbye goes does not concern the new login.
        try {
            logout();
        } catch (const std::runtime_error&) {
        }
    }
    connectToServer();
    Reply greeting = nextReply();
    while (greeting.code < 200)
        greeting = nextReply();
    expectSuccess(greeting);
    // 230 means the account needs no password: it is then not sent at all.
    if (expectSuccess(request(QStringLiteral("USER ") + m_user)).code != 230)
        expectSuccess(request(QStringLiteral("PASS ") + m_password));
    expectSuccess(request(QStringLiteral("TYPE I")));
}

const QByteArray& FtpClient::retrieve(const QString& remoteFile)
{
    refuseWhileBusy();
    const Raised busy(m_retrieving);
    m_data.clear();
    if (!connected())
        fail(QStringLiteral("Not connected to the update server"));

    request(QStringLiteral("SIZE ") + remoteFile);  // only a courtesy: a refusal changes nothing
    const Reply pasv = request(QStringLiteral("PASV"));
    if (pasv.code != 227)
        refuse(pasv);

    QTcpSocket data;
    openData(data, pasv);
    send(QStringLiteral("RETR ") + remoteFile);
    expectSuccess(receiveFile(data, expectSuccess(nextReply())));
    return m_data;
}

void FtpClient::logout()
{
    refuseWhileBusy();
    if (!connected()) {
        m_control.abort();
        m_pending.clear();
        return;
    }
    send(QStringLiteral("QUIT"));
    Reply reply;
    // The server may well close the connection as its answer.
    const bool answered = readReply(reply);
    m_control.abort();
    m_pending.clear();
    if (answered)
        expectSuccess(reply);
}

void FtpClient::abort()
{
    m_abortRequested = m_retrieving;
    m_control.abort();
    m_pending.clear();
}

void FtpClient::refuseWhileBusy() const
{
    if (m_retrieving)
        fail(QStringLiteral("Protocol busy"));
}

void FtpClient::connectToServer()
{
    m_control.abort();
    m_pending.clear();
    const QDeadlineTimer deadline(m_timeOut);
    const std::optional<QList<QHostAddress>> addresses = HostLookup::resolve(m_host, m_timeOut);
    if (!addresses)
        fail(timeOutText());
    if (addresses->isEmpty())
        fail(QStringLiteral("Couldn't resolve hostname ") + m_host);
    // Each address in turn, as a lookup may give one that does not answer
    // (::1 for a server that listens on IPv4 only, say).
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    for (const QHostAddress& address : *addresses) {
        m_control.connectToHost(address, m_port);
        if (m_control.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1))))
            return;
        error = m_control.error();
        m_control.abort();
        if (deadline.hasExpired())
            break;
    }
    if (error == QAbstractSocket::SocketTimeoutError || deadline.hasExpired())
        fail(timeOutText());
    fail(QStringLiteral("Error creating socket"));
}

void FtpClient::send(const QString& command)
{
    // One command per line: a line break inside would smuggle in another.
    if (command.contains(QLatin1Char('\r')) || command.contains(QLatin1Char('\n')))
        fail(QStringLiteral("The update server's settings must not contain line breaks"));
    m_control.write(command.toUtf8() + "\r\n");
    m_control.flush();
}

FtpClient::Reply FtpClient::request(const QString& command)
{
    send(command);
    Reply reply = nextReply();
    while (reply.code < 200)
        reply = nextReply();
    return reply;
}

bool FtpClient::readReply(Reply& reply)
{
    const QDeadlineTimer deadline(m_timeOut);
    for (;;) {
        m_pending += m_control.readAll();
        if (takeReply(reply))
            return true;
        if (m_control.state() != QAbstractSocket::ConnectedState) {
            m_control.abort();
            m_pending.clear();
            return false;
        }
        if (deadline.hasExpired())
            abandon(timeOutText());
        if (!m_control.waitForReadyRead(int(deadline.remainingTime()))
            && m_control.state() == QAbstractSocket::ConnectedState)
            abandon(timeOutText());
    }
}

FtpClient::Reply FtpClient::nextReply()
{
    Reply reply;
    if (!readReply(reply))
        fail(closedText);
    return reply;
}

// Takes one whole reply off the front of m_pending: "NNN text", or a long one
// from "NNN-text" through the line that starts with "NNN ".
bool FtpClient::takeReply(Reply& reply)
{
    const qsizetype firstEnd = m_pending.indexOf('\n');
    if (firstEnd < 0)
        return false;
    const QByteArray first = lineAt(m_pending, 0, firstEnd);
    if (!startsWithCode(first))
        abandon(QStringLiteral("The update server sent a reply that is not FTP"));
    const QByteArray code = first.left(3);
    QByteArrayList lines{first.mid(4).trimmed()};
    qsizetype end = firstEnd;
    if (first.size() > 3 && first[3] == '-') {
        for (;;) {
            const qsizetype start = end + 1;
            end = m_pending.indexOf('\n', start);
            if (end < 0)
                return false;
            const QByteArray line = lineAt(m_pending, start, end);
            const bool last = line.startsWith(code) && (line.size() == 3 || line[3] == ' ');
            // Many servers repeat "NNN-" on the lines between; it is no part of the text.
            const bool repeated = line.startsWith(code + '-');
            lines.append((last || repeated ? line.mid(4) : line).trimmed());
            if (last)
                break;
        }
    }
    m_pending.remove(0, end + 1);
    reply.code = code.toInt();
    reply.text = QString::fromUtf8(lines.join('\n'));
    return true;
}

FtpClient::Reply FtpClient::expectSuccess(const Reply& reply)
{
    if (reply.code > 399)
        refuse(reply);
    return reply;
}

void FtpClient::refuse(const Reply& reply)
{
    // A refusal without a reason is still a refusal.
    if (reply.text.isEmpty())
        fail(QStringLiteral("The update server refused the request with reply %1").arg(reply.code));
    fail(reply.text);
}

// The data connection goes to the server the control connection reached,
// at the port the reply names. The address in the reply is not followed: it
// would let the server (or anyone rewriting its reply) point this program at
// any host.
void FtpClient::openData(QTcpSocket& data, const Reply& pasv)
{
    static const QRegularExpression six(
        QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
    const QRegularExpressionMatch match = six.match(pasv.text);
    int high = 256;
    int low = 256;
    if (match.hasMatch()) {
        high = match.captured(5).toInt();
        low = match.captured(6).toInt();
    }
    const int port = high * 256 + low;
    if (high > 255 || low > 255 || port == 0)
        fail(QStringLiteral("The update server's passive-mode reply could not be understood: ") + pasv.text);

    data.connectToHost(m_control.peerAddress(), quint16(port));
    if (data.waitForConnected(int(m_timeOut.count())))
        return;
    const bool timedOut = data.error() == QAbstractSocket::SocketTimeoutError;
    data.abort();
    fail(timedOut ? timeOutText() : QStringLiteral("Error creating socket"));
}

// After the reply to RETR: receives the file until the server's closing
// reply has come and the data connection is drained. The wait dispatches
// events. Returns the closing reply.
FtpClient::Reply FtpClient::receiveFile(QTcpSocket& data, Reply reply)
{
    const QDeadlineTimer deadline(m_timeOut);
    QTimer wake;  // gets the wait below out of its sleep at the deadline
    wake.setSingleShot(true);
    wake.start(m_timeOut);
    bool closing = reply.code >= 200;
    for (;;) {
        if (m_abortRequested) {
            m_abortRequested = false;
            data.abort();
            m_data.clear();
            throw Aborted{};
        }
        m_data += data.readAll();
        m_pending += m_control.readAll();
        while (!closing && takeReply(reply))
            closing = reply.code >= 200;
        if (closing && reply.code > 399)
            return reply;  // the transfer failed: there is nothing more to wait for
        if (closing && data.state() == QAbstractSocket::UnconnectedState && data.bytesAvailable() == 0)
            return reply;
        if (!closing && m_control.state() != QAbstractSocket::ConnectedState)
            abandon(closedText);
        if (deadline.hasExpired())
            abandon(timeOutText());
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

QString FtpClient::timeOutText() const
{
    return QStringLiteral("The update server did not answer within %1 seconds")
        .arg(QString::number(double(m_timeOut.count()) / 1000.0));
}

// After a time-out or a reply that makes no sense the replies would no
// longer match the commands: the connection is dropped.
void FtpClient::abandon(const QString& text)
{
    m_control.abort();
    m_pending.clear();
    fail(text);
}
