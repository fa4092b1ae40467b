#include "gui/VersionCheck.h"

#include "gui/UpdateProgressDialog.h"
#include "core/update/UpdateServerConfig.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryFile>

#include <cstdio>
#include <stdexcept>

const QString TVersionCheck::RemoteFile = QStringLiteral("keepwire.ver");
const QString TVersionCheck::LocalFile = QStringLiteral("keepwire.ver");

namespace {

[[noreturn]] void Fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// Written under a new name beside it and renamed over it, so whatever stands
// at that name (a symbolic link too) is replaced, never written through.
void WriteLocalCopy(const QString& name, const QByteArray& bytes)
{
    QTemporaryFile temp(name + QStringLiteral(".XXXXXX"));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush())
        Fail(QStringLiteral("Cannot create file ") + name);
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(name).constData()) != 0)
        Fail(QStringLiteral("Cannot create file ") + name);
    temp.setAutoRemove(false);
}

}

TVersionCheck::TVersionCheck(TForm2& form2, QWidget& mainWindow, QLineEdit& latestVer, const QString& settingsDir)
    : Form2(form2)
    , MainWindow(mainWindow)
    , LatestVer(latestVer)
    , SettingsDir(settingsDir)
{
}

void TVersionCheck::Check_btnClick()
{
    // The main window is usable again while a transfer runs; a second check
    // then would log the first one out under its feet.
    if (UpdateFtp.Busy())
        Fail(QStringLiteral("Protocol busy"));
    const TUpdateConfig server = TUpdateConfig::Load(SettingsDir);
    UpdateFtp.Hostname = server.Host;
    UpdateFtp.Username = server.User;
    UpdateFtp.Password = server.Password;
    UpdateFtp.Port = server.Port;

    Form2.FTPStatus->setText(QStringLiteral("Connecting to: ") + server.Host);
    MainWindow.setEnabled(false);
    Form2.show();
    UpdateFtp.Login();
    try {
        UpdateFtp.Retrieve(RemoteFile);
    } catch (const TFtpClient::Aborted&) {
        Form2.close();
        return;
    }
    const QByteArray& file = UpdateFtp.Buffer();
    Form2.FTPStatus->setText(QStringLiteral("Connected. Receiving information..."));
    WriteLocalCopy(LocalFile, file);
    VersionFetched = true;
}

void TVersionCheck::Abort()
{
    VersionFetched = false;
    UpdateFtp.Abort();
}

void TVersionCheck::CompleteIfFetched()
{
    // A check still waiting for its transfer is not finished yet.
    if (!VersionFetched || UpdateFtp.Busy())
        return;
    VersionFetched = false;
    UpdateFtp.Logout();

    QFile local(LocalFile);
    if (!local.open(QIODevice::ReadOnly))
        return;
    LatestVer.clear();
    QByteArray text = local.readAll();
    const qsizetype cr = text.indexOf('\r');
    if (cr >= 0)
        text.truncate(cr);
    LatestVer.setText(QString::fromUtf8(text));
    local.close();
    const bool removed = local.remove();
    Form2.close();
    if (!removed)
        Fail(QStringLiteral("Cannot delete file ") + LocalFile);
}
