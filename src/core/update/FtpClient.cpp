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

[[noreturn]] void Fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

QByteArray LineAt(const QByteArray& bytes, qsizetype start, qsizetype end)
{
    QByteArray line = bytes.mid(start, end - start);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool StartsWithCode(const QByteArray& line)
{
    return line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
        && std::isdigit(uchar(line[2]));
}

// Clears a flag however the scope is left.
class Raised {
public:
    explicit Raised(bool& flag) : Flag(flag) { Flag = true; }
    ~Raised() { Flag = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& Flag;
};

const QString ClosedText = QStringLiteral("The update server closed the connection");

}

void TFtpClient::Login()
{
    RefuseWhileBusy();
    if (Connected()) {
        // A connection left from an earlier check is being thrown away; how
        // its goodbye goes does not concern the new login.
        try {
            Logout();
        } catch (const std::runtime_error&) {
        }
    }
    Connect();
    Reply greeting = NextReply();
    while (greeting.Code < 200)
        greeting = NextReply();
    ExpectSuccess(greeting);
    // 230 means the account needs no password: it is then not sent at all.
    if (ExpectSuccess(Command(QStringLiteral("USER ") + Username)).Code != 230)
        ExpectSuccess(Command(QStringLiteral("PASS ") + Password));
    ExpectSuccess(Command(QStringLiteral("TYPE I")));
}

const QByteArray& TFtpClient::Retrieve(const QString& remoteFile)
{
    RefuseWhileBusy();
    const Raised busy(Retrieving);
    Data.clear();
    if (!Connected())
        Fail(QStringLiteral("Not connected to the update server"));

    Command(QStringLiteral("SIZE ") + remoteFile);  // only a courtesy: a refusal changes nothing
    const Reply pasv = Command(QStringLiteral("PASV"));
    if (pasv.Code != 227)
        Refuse(pasv);

    QTcpSocket data;
    OpenData(data, pasv);
    Send(QStringLiteral("RETR ") + remoteFile);
    ExpectSuccess(ReceiveFile(data, ExpectSuccess(NextReply())));
    return Data;
}

void TFtpClient::Logout()
{
    RefuseWhileBusy();
    if (!Connected()) {
        Control.abort();
        Pending.clear();
        return;
    }
    Send(QStringLiteral("QUIT"));
    Reply reply;
    // The server may well close the connection as its answer.
    const bool answered = ReadReply(reply);
    Control.abort();
    Pending.clear();
    if (answered)
        ExpectSuccess(reply);
}

void TFtpClient::Abort()
{
    AbortRequested = Retrieving;
    Control.abort();
    Pending.clear();
}

void TFtpClient::RefuseWhileBusy() const
{
    if (Retrieving)
        Fail(QStringLiteral("Protocol busy"));
}

void TFtpClient::Connect()
{
    Control.abort();
    Pending.clear();
    const QDeadlineTimer deadline(TimeOut);
    const std::optional<QList<QHostAddress>> addresses = HostLookup::Resolve(Hostname, TimeOut);
    if (!addresses)
        Fail(TimeOutText());
    if (addresses->isEmpty())
        Fail(QStringLiteral("Couldn't resolve hostname ") + Hostname);
    // Each address in turn, as a lookup may give one that does not answer
    // (::1 for a server that listens on IPv4 only, say).
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    for (const QHostAddress& address : *addresses) {
        Control.connectToHost(address, Port);
        if (Control.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1))))
            return;
        error = Control.error();
        Control.abort();
        if (deadline.hasExpired())
            break;
    }
    if (error == QAbstractSocket::SocketTimeoutError || deadline.hasExpired())
        Fail(TimeOutText());
    Fail(QStringLiteral("Error creating socket"));
}

void TFtpClient::Send(const QString& command)
{
    // One command per line: a line break inside would smuggle in another.
    if (command.contains(QLatin1Char('\r')) || command.contains(QLatin1Char('\n')))
        Fail(QStringLiteral("The update server's settings must not contain line breaks"));
    Control.write(command.toUtf8() + "\r\n");
    Control.flush();
}

TFtpClient::Reply TFtpClient::Command(const QString& command)
{
    Send(command);
    Reply reply = NextReply();
    while (reply.Code < 200)
        reply = NextReply();
    return reply;
}

bool TFtpClient::ReadReply(Reply& reply)
{
    const QDeadlineTimer deadline(TimeOut);
    for (;;) {
        Pending += Control.readAll();
        if (TakeReply(reply))
            return true;
        if (Control.state() != QAbstractSocket::ConnectedState) {
            Control.abort();
            Pending.clear();
            return false;
        }
        if (deadline.hasExpired())
            Abandon(TimeOutText());
        if (!Control.waitForReadyRead(int(deadline.remainingTime()))
            && Control.state() == QAbstractSocket::ConnectedState)
            Abandon(TimeOutText());
    }
}

TFtpClient::Reply TFtpClient::NextReply()
{
    Reply reply;
    if (!ReadReply(reply))
        Fail(ClosedText);
    return reply;
}

// Takes one whole reply off the front of Pending: "NNN text", or a long one
// from "NNN-text" through the line that starts with "NNN ".
bool TFtpClient::TakeReply(Reply& reply)
{
    const qsizetype firstEnd = Pending.indexOf('\n');
    if (firstEnd < 0)
        return false;
    const QByteArray first = LineAt(Pending, 0, firstEnd);
    if (!StartsWithCode(first))
        Abandon(QStringLiteral("The update server sent a reply that is not FTP"));
    const QByteArray code = first.left(3);
    QByteArrayList lines{first.mid(4).trimmed()};
    qsizetype end = firstEnd;
    if (first.size() > 3 && first[3] == '-') {
        for (;;) {
            const qsizetype start = end + 1;
            end = Pending.indexOf('\n', start);
            if (end < 0)
                return false;
            const QByteArray line = LineAt(Pending, start, end);
            const bool last = line.startsWith(code) && (line.size() == 3 || line[3] == ' ');
            // Many servers repeat "NNN-" on the lines between; it is no part of the text.
            const bool repeated = line.startsWith(code + '-');
            lines.append((last || repeated ? line.mid(4) : line).trimmed());
            if (last)
                break;
        }
    }
    Pending.remove(0, end + 1);
    reply.Code = code.toInt();
    reply.Text = QString::fromUtf8(lines.join('\n'));
    return true;
}

TFtpClient::Reply TFtpClient::ExpectSuccess(const Reply& reply)
{
    if (reply.Code > 399)
        Refuse(reply);
    return reply;
}

void TFtpClient::Refuse(const Reply& reply)
{
    // A refusal without a reason is still a refusal.
    if (reply.Text.isEmpty())
        Fail(QStringLiteral("The update server refused the request with reply %1").arg(reply.Code));
    Fail(reply.Text);
}

// The data connection goes to the server the control connection reached,
// at the port the reply names. The address in the reply is not followed: it
// would let the server (or anyone rewriting its reply) point this program at
// any host.
void TFtpClient::OpenData(QTcpSocket& data, const Reply& pasv)
{
    static const QRegularExpression six(
        QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
    const QRegularExpressionMatch match = six.match(pasv.Text);
    int high = 256;
    int low = 256;
    if (match.hasMatch()) {
        high = match.captured(5).toInt();
        low = match.captured(6).toInt();
    }
    const int port = high * 256 + low;
    if (high > 255 || low > 255 || port == 0)
        Fail(QStringLiteral("The update server's passive-mode reply could not be understood: ") + pasv.Text);

    data.connectToHost(Control.peerAddress(), quint16(port));
    if (data.waitForConnected(int(TimeOut.count())))
        return;
    const bool timedOut = data.error() == QAbstractSocket::SocketTimeoutError;
    data.abort();
    Fail(timedOut ? TimeOutText() : QStringLiteral("Error creating socket"));
}

// After the reply to RETR: receives the file until the server's closing
// reply has come and the data connection is drained. The wait dispatches
// events. Returns the closing reply.
TFtpClient::Reply TFtpClient::ReceiveFile(QTcpSocket& data, Reply reply)
{
    const QDeadlineTimer deadline(TimeOut);
    QTimer wake;  // gets the wait below out of its sleep at the deadline
    wake.setSingleShot(true);
    wake.start(TimeOut);
    bool closing = reply.Code >= 200;
    for (;;) {
        if (AbortRequested) {
            AbortRequested = false;
            data.abort();
            Data.clear();
            throw Aborted{};
        }
        Data += data.readAll();
        Pending += Control.readAll();
        while (!closing && TakeReply(reply))
            closing = reply.Code >= 200;
        if (closing && reply.Code > 399)
            return reply;  // the transfer failed: there is nothing more to wait for
        if (closing && data.state() == QAbstractSocket::UnconnectedState && data.bytesAvailable() == 0)
            return reply;
        if (!closing && Control.state() != QAbstractSocket::ConnectedState)
            Abandon(ClosedText);
        if (deadline.hasExpired())
            Abandon(TimeOutText());
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

QString TFtpClient::TimeOutText() const
{
    return QStringLiteral("The update server did not answer within %1 seconds")
        .arg(QString::number(double(TimeOut.count()) / 1000.0));
}

// After a time-out or a reply that makes no sense the replies would no
// longer match the commands: the connection is dropped.
void TFtpClient::Abandon(const QString& text)
{
    Control.abort();
    Pending.clear();
    Fail(text);
}
