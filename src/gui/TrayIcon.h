// The tray holder: the tray icon, its menu and the start-up check of the
// sound cues. Never shown; it works on the main window through TTrayOwner.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

class QAction;

// What the tray needs of the main window.
class TTrayOwner {
public:
    enum class Page { Main, Options, About };
    struct Cue {
        bool On;
        QString Path;
    };

    virtual ~TTrayOwner() = default;
    virtual bool PingingActive() const = 0;
    virtual void SetPingingActive(bool active) = 0;  // as a click on the check box
    virtual void TimerTimer() = 0;
    virtual void ShowPage(Page page) = 0;
    virtual void AppEventsRestore() = 0;
    virtual void RestoreApplication() = 0;
    virtual void Check_btnClick() = 0;
    virtual void CloseMainWindow() = 0;
    virtual void EndProcess(int exitCode) = 0;
    // Cues in the order startup, success, error.
    virtual Cue Cues(int index) const = 0;
    virtual void PlayCue(const QString& path) = 0;
    virtual void ShowErrorDialog(const QString& text) = 0;
    // Runs a handler and shows what it lets through in the standard report.
    virtual void Dispatch(const std::function<void()>& handler) = 0;
};

class TForm3 : public QObject {
    Q_OBJECT
public:
    explicit TForm3(TTrayOwner& owner, QObject* parent = nullptr);

    // The start-up check of the sound cues; the startup cue plays.
    void FormCreate();

    void RxTrayIcon1Click();
    void Settings1Click();
    void About1Click();
    void Checkforlatestversion1Click();
    void Active1Click();
    void Ping1Click();
    void Exit1Click();

    // The picture shown while no ping flashes: the program's own icon.
    QIcon Icon;
    QIcon GreenIcon;
    QIcon RedIcon;

    QSystemTrayIcon* RxTrayIcon1;
    QMenu* PopupMenu1;
    QAction* Active1;
    QAction* Ping1;
    QAction* Settings1;
    QAction* Checkforlatestversion1;
    QAction* About1;
    QAction* Exit1;

private:
    TTrayOwner& Owner;
    QMenu Menu;
};
