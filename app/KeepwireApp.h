// The program: its three windows, created in order, and its first pass.
#pragma once

#include "gui/MainWindow.h"
#include "gui/UpdateProgressDialog.h"
#include "gui/TrayIcon.h"

#include <QObject>

#include <memory>

class TKeepwire : public QObject {
public:
    explicit TKeepwire(IcmpPlatform& platform);

    // Shows the main window, or sends the program to the tray when it starts
    // minimized. False when start-up has already told the program to end.
    bool Start();

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;

protected:
    // The session manager ends a log-off or shut-down by telling the
    // application to quit, which would close every window and so run the
    // close handling; the program ends at once instead.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
