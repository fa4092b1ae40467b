#include "app/KeepwireApp.h"
#include "core/icmp/LinuxIcmpPlatform.h"
#include "gui/MessageBoxes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("keepwire"));
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("keepwire"));
    // The main window's close ends the program, also while it sits hidden
    // in the tray.
    app.setQuitOnLastWindowClosed(false);
    LinuxIcmpPlatform platform;
    KeepwireApp keepwire(platform);
    if (!keepwire.start()) {
        MessageBoxes::waitForOpenBoxes();
        return 0;
    }
    return app.exec();
}
