// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt tray program costs: a window with a label, a tray icon it
// hides into when minimized, and a 100 ms timer like Keepwire's poll. The
// footprint benchmark measures Keepwire against it.
//
// minimal_tray [--minimized]    (or MINIMAL_TRAY_MINIMIZED=1) starts in the tray.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

namespace {

class MinimalTray : public QWidget {
public:
    MinimalTray()
    {
        setWindowTitle(QStringLiteral("Minimal Tray"));
        QPixmap picture(16, 16);
        picture.fill(QColor(0, 128, 0));
        setWindowIcon(QIcon(picture));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Minimal Tray")), 0, Qt::AlignCenter);
        // About the size of Keepwire's window.
        setFixedSize(455, 400);

        tray.setIcon(windowIcon());
        tray.setToolTip(windowTitle());
        connect(&tray, &QSystemTrayIcon::activated, this, [this] { restore(); });

        poll.setInterval(100);
        connect(&poll, &QTimer::timeout, this, [this] { ++ticks; });
        poll.start();
    }

    void toTray()
    {
        hide();
        tray.show();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible())
            toTray();
    }

private:
    void restore()
    {
        tray.hide();
        showNormal();
        activateWindow();
    }

    QSystemTrayIcon tray;
    QTimer poll;
    unsigned long ticks = 0;
};

bool startMinimized(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--minimized") == 0)
        return true;
    return qEnvironmentVariableIntValue("MINIMAL_TRAY_MINIMIZED") == 1;
}

}

int main(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("minimal_tray"));
    QApplication app(argc, argv);
    MinimalTray window;
    if (startMinimized(argc, argv)) {
        window.toTray();
    } else {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.move(screen->availableGeometry().center() - window.rect().center());
        window.show();
    }
    return app.exec();
}
