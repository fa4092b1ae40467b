/*
 * Runs the main window: builds its pages, moves settings between file and widgets, pings at
 * intervals and reports each result in the status window, log, tray picture and sounds. The
 * widgets hold the working state: Settings() reads them, ApplySettings() fills them, and DoPing()
 * reads them afresh at each tick. Timer drives the pings, Timer1 polls for changed settings and a
 * fetched version file, and Timer2 puts the normal tray picture back. The constructor builds and
 * connects everything, then FormCreate() must run to load the settings and start Timer.
 */
#include "Unit1.h"

#include "BuiltinHosts.h"
#include "CueCheck.h"
#include "CuePlayer.h"
#include "Dialogs.h"
#include "LogFile.h"
#include "SettingsDir.h"
#include "SettingsFile.h"
#include "StatusLine.h"
#include "TLowerCaseEdit.h"
#include "TNumericEdit.h"
#include "TrayPictures.h"
#include "Unit2.h"
#include "VersionCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Handed to ping as its fatal handler, which must not return. std::exit() does not unwind the
// stack, so FormClose() is not run on this way out and unsaved settings are not written.
void fatal(const QString& message)
{
    Dialogs::ShowIcmpError(message);
    std::exit(0);
}

}

TForm1::TForm1(IcmpPlatform& platform)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ping(platform, fatal), MediaPlayer1(std::make_unique<TCuePlayer>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(TrayPictures::Normal());

    PageControl2 = new QTabWidget;
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    BuildMainPage();
    BuildSettingsPage();
    BuildOptionsPage();
    BuildHostsPage();
    BuildAboutPage();

    Apply_btn = new QPushButton(QStringLiteral("&Apply"));
    Apply_btn->setObjectName(QStringLiteral("Apply_btn"));
    Apply_btn->setEnabled(false);
    Exit_btn = new QPushButton(QStringLiteral("E&xit"));
    Exit_btn->setObjectName(QStringLiteral("Exit_btn"));
    for (QPushButton* b : {Apply_btn, Exit_btn}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, QColor(0, 0, 160));
        b->setPalette(p);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Apply_btn);
    buttons->addWidget(Exit_btn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl2, 1);
    layout->addLayout(buttons);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setNameFilter(QStringLiteral("Wave Files (*.wav)"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);

    Timer.setObjectName(QStringLiteral("Timer"));
    Timer.setTimerType(Qt::PreciseTimer);
    Timer.setInterval(1000);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(100);
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer2.setInterval(1000);

    // One size for every page, fixed, as large as the largest page needs.
    setFixedSize(sizeHint());

    // Has to come after all pages and buttons exist, because Connect() uses their pointers. Timer
    // is left stopped here; FormCreate() starts it once the settings are in the widgets.
    Connect();
    Timer1.start();
    Timer2.start();
}

TForm1::~TForm1() = default;

void TForm1::Connect()
{
    // Drops the signal's arguments and runs the handler through Dispatch(), because an exception
    // must not travel through Qt's signal delivery.
    auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] { Dispatch([this, handler] { (this->*handler)(); }); });
    };
    // Only raises the flag; Timer1Timer() turns it into an enabled Apply button at its next tick.
    auto marks = [this](auto* sender, auto signal) {
        connect(sender, signal, this, [this] { SettingsChanged = true; });
    };
    on(&Timer, &QTimer::timeout, &TForm1::TimerTimer);
    on(&Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
    on(&Timer2, &QTimer::timeout, &TForm1::Timer2Timer);
    on(Apply_btn, &QPushButton::clicked, &TForm1::Apply_btnClick);
    on(Exit_btn, &QPushButton::clicked, &TForm1::Exit_btnClick);
    on(ClearLog_btn, &QPushButton::clicked, &TForm1::ClearLog_btnClick);
    on(Add_btn, &QPushButton::clicked, &TForm1::Add_btnClick);
    on(NewHostList, &QLineEdit::returnPressed, &TForm1::Add_btnClick);
    on(Delete_btn, &QPushButton::clicked, &TForm1::Delete_btnClick);
    on(Check_btn, &QPushButton::clicked, &TForm1::Check_btnClick);
    on(Enable, &QCheckBox::toggled, &TForm1::EnableClick);
    on(HostCycle, &QCheckBox::toggled, &TForm1::HostCycleClick);
    on(Startup_lbl, &QCheckBox::toggled, &TForm1::Startup_lblClick);
    on(Success_lbl, &QCheckBox::toggled, &TForm1::Success_lblClick);
    on(Error_lbl, &QCheckBox::toggled, &TForm1::Error_lblClick);
    on(SpeedButton1, &QToolButton::clicked, &TForm1::SpeedButton1Click);
    on(SpeedButton2, &QToolButton::clicked, &TForm1::SpeedButton2Click);
    on(SpeedButton3, &QToolButton::clicked, &TForm1::SpeedButton3Click);

    for (QCheckBox* box : {RandomP, LogToFile, SMinimized, Error_choice, Restore_on_error, random_hosts})
        marks(box, &QCheckBox::toggled);
    // Changing the choice makes both buttons emit toggled, one off and one on; the one switched on
    // is enough to mark the change.
    for (QRadioButton* radio : {Disable_error, Quit_error})
        connect(radio, &QRadioButton::toggled, this, [this](bool chosen) {
            if (chosen)
                SettingsChanged = true;
        });
    // Marked on every text change, so the correction to 2 in TimerTimer() counts as well. The
    // number fields below are marked by typed keys instead, which keeps the intervals that
    // TimerTimer() draws into Pingtime from enabling Apply.
    marks(MaxInterval, &QLineEdit::textChanged);
    for (TNumericEdit* number : {Pingtime, TimeOut})
        marks(number, &TNumericEdit::keyTyped);
    for (TLowerCaseEdit* path : {Startup_Wav, Success_Wav, Error_Wav})
        marks(path, &TLowerCaseEdit::keyTyped);

    // Character keys in the two plain text fields, Enter on the host list,
    // and the focus colour of every text field.
    for (QWidget* w : {static_cast<QWidget*>(edt_hostname), static_cast<QWidget*>(LogFile),
                       static_cast<QWidget*>(HostList), static_cast<QWidget*>(Pingtime),
                       static_cast<QWidget*>(TimeOut), static_cast<QWidget*>(MaxInterval),
                       static_cast<QWidget*>(Startup_Wav), static_cast<QWidget*>(Success_Wav),
                       static_cast<QWidget*>(Error_Wav)})
        w->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Judged by the key and not by a text change, so the host names DoPing() puts into the
        // field while cycling do not mark the settings. Keys without text, such as the arrows, are
        // ignored.
        if ((watched == edt_hostname || watched == LogFile) && !key->text().isEmpty())
            SettingsChanged = true;
        if (watched == HostList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Dispatch([this] { Add_btnClick(); });
            // The key is used up here, so the list itself never sees Enter.
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (edit) {
            QPalette p = edit->palette();
            // On leaving, the colour is taken from the form's palette, not the field's own, which
            // still holds the blue.
            p.setColor(QPalette::Text, event->type() == QEvent::FocusIn ? QColor(0, 0, 255)
                                                                         : palette().color(QPalette::WindowText));
            edit->setPalette(p);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Either pointer may be null. Without form2 there is no UpdateCheck, and without form3 the tray
// steps are skipped; the code using them tests for both. WindowsDir gets its value in FormCreate()
// and is passed on here.
void TForm1::Attach(TForm2* form2, TForm3* form3)
{
    Form2 = form2;
    Form3 = form3;
    if (Form2)
        UpdateCheck = std::make_unique<TVersionCheck>(*Form2, *this, *LatestVer, WindowsDir);
}

// ---- Start-up and shutdown ------------------------------------------------

void TForm1::FormCreate()
{
    Random.Randomize();
    HostIndex = 1;
    AppVersion = QString::fromLatin1(SettingsFile::AppVersion);
    WindowsDir = SettingsDir::Locate();

    ProgramIcon->setPixmap(windowIcon().pixmap(32, 32));
    Version->setText(QStringLiteral("Version ") + AppVersion);
    setWindowTitle(QStringLiteral("Keepwire ") + AppVersion);
    Dialogs::SetApplicationTitle(windowTitle());

    QFile file(SettingsPath());
    // A trial open that only tells whether the file can be read; LoadSettings() opens it again for
    // its contents.
    bool onDisk = file.open(QIODevice::ReadOnly);
    file.close();
    // With no readable file, the defaults are written first and onDisk becomes the outcome of
    // that. On success LoadSettings() reads the new file back like any other; on failure the
    // branch below takes the same default bytes from memory.
    if (!onDisk)
        onDisk = Guarded([this] {
            // A file that is there but cannot be read is kept, not overwritten.
            if (QFileInfo::exists(SettingsPath()))
                KeptCopy(SettingsFile::KeepDamaged(SettingsPath()));
            WriteDefaultSettings();
        });
    if (onDisk) {
        LoadSettings();
    } else {
        // The default file could not be written: run on its values.
        TSettings s = Settings();
        SettingsError = SettingsFile::Load(SettingsFile::DefaultBytes(WindowsDir), s);
        ApplySettings(s);
        ResetStatusWindow();
    }

    if (SettingsError) {
        // The user's file is kept beside the fresh defaults, never destroyed.
        try {
            KeptCopy(SettingsFile::KeepDamaged(SettingsPath()));
            WriteDefaultSettings();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "keepwire: %s\n", e.what());
        }
        // With Closing set, CloseMainWindow() returns at once and closeEvent() accepts, so the
        // widget values are not saved over the defaults just written.
        Closing = true;
        hide();
        Terminated = true;
    }

    // Filling the widgets has fired their change signals, so the flag is cleared last; otherwise
    // Apply would be enabled from the start. Timer still has the constructor's 1000 ms, so the
    // first tick comes after a second and DoPing() then sets the real interval.
    SettingsChanged = false;
    Timer.start();
}

void TForm1::KeptCopy(const QString& kept)
{
    std::fprintf(stderr, "keepwire: kept the settings file that could not be used as %s; the defaults replace it\n",
                 qPrintable(kept));
}

QString TForm1::SettingsPath() const { return WindowsDir + QLatin1Char('/') + SettingsFile::FileName; }

void TForm1::FormClose()
{
    // After a settings error the widgets may hold values from a file that could not be used, so
    // nothing is saved or logged.
    if (!SettingsError) {
        // A failed save is reported, and the close goes on.
        Guarded([this] { SaveSettings(); });
    }
    if (!SettingsError && LogToFile->isChecked()) {
        // AppendLogFile() writes the last line of the status window, so the rule has to be added
        // there first.
        mem_out->AddLine(StatusLine::Rule());
        AppendLogFile();
    }
}

void TForm1::CloseMainWindow()
{
    // Reached from closeEvent() and from PingFailed(); the flag keeps a second call from saving
    // and logging again.
    if (Closing)
        return;
    FormClose();
    // Set only once FormClose() has returned. An exception from it leaves the window open,
    // closeEvent() ignores the close, and a later attempt runs the whole sequence again.
    Closing = true;
    hide();
    if (Form3)
        Form3->RxTrayIcon1->hide();
    EndApplication(0);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (Closing || Guarded([this] { CloseMainWindow(); }))
        event->accept();
    else
        event->ignore();
}

// Goes through closeEvent(), so the button and the window's own close control take the same path.
void TForm1::Exit_btnClick() { close(); }

void TForm1::EndProcess(int exitCode) { EndApplication(exitCode); }

// ---- Ping cycle -------------------------------------------------------------

void TForm1::TimerTimer()
{
    if (RandomP->isChecked()) {
        Random.Randomize();
        // Draws until the result is not 0, because DoPing() sends nothing for an interval of 0. A
        // maximum of 1, for example, is first raised to 2 in the field, then Draw(2) is called,
        // and a 0 is thrown away and drawn again.
        do {
            if (PingCycle::StrToInt(MaxInterval->text()) < 2)
                MaxInterval->setText(QStringLiteral("2"));
            Pingtime->setText(QString::number(Random.Draw(PingCycle::StrToInt(MaxInterval->text()))));
        } while (Pingtime->text() == QLatin1String("0"));
    }
    if (Enable->isChecked()) {
        DoPing();
        // Starts the second after which Timer2Timer() replaces the green or red picture set by the
        // ping. Timer2 stops itself each time, so it has to be started again here.
        if (!Timer2.isActive())
            Timer2.start();
    }
}

void TForm1::DoPing()
{
    // Takes the host now in the field. The cycling at the end of this method picks the host for
    // the next tick, so after a ping the field already shows the one to come.
    ping.setHostName(edt_hostname->text());
    // An empty or zero interval skips the ping and leaves the timer's interval as it was, but the
    // host still moves on below.
    if (!Pingtime->text().isEmpty()) {
        const int64_t minutes = PingCycle::StrToInt(Pingtime->text());
        if (minutes > 0) {
            const int ms = PingCycle::IntervalMs(minutes);
            // Qt restarts a running timer on every setInterval; only a new
            // value may restart the count.
            if (Timer.interval() != ms)
                Timer.setInterval(ms);
            PingAndReport();
        }
    }
    if (HostCycle->isChecked()) {
        const PingCycle::Step step =
            PingCycle::NextHost(HostList->count(), RandomP->isChecked(), random_hosts->isChecked(), HostIndex, Random);
        // A step of another kind leaves the host field unchanged.
        if (step.kind == PingCycle::Step::Fallback)
            edt_hostname->setText(BuiltinHosts::FallbackHost);
        else if (step.kind == PingCycle::Step::Entry)
            edt_hostname->setText(HostList->item(step.entry)->text());
    }
}

void TForm1::PingAndReport()
{
    const bool replied = ping.Ping() != nullptr;
    // Read after Ping() has returned, so the line carries the time of the outcome and not of the
    // sending.
    const std::time_t now = StatusLine::Now();
    if (replied) {
        mem_out->AddLine(StatusLine::Format(StatusLine::Outcome::Sent, ping.HostName(), now));
        // Every reply sets the count back, so FailedPings counts failures in a row, which is what
        // the limit in PingFailed() relies on.
        FailedPings->setText(QStringLiteral("0"));
        PingSucceeded();
    } else {
        // Has to be set before the line is added; PingFailed() puts black back, also when its
        // sound cue throws.
        mem_out->setInsertionColor(Qt::red);
        mem_out->AddLine(StatusLine::Format(
            ping.status == 2 ? StatusLine::Outcome::CantResolve : StatusLine::Outcome::NoResponse, ping.HostName(),
            now));
        PingFailed();
    }
    AppendLogFile();
}

void TForm1::PingSucceeded()
{
    CueCheck::PlayIfPresent(Success_lbl->isChecked(), Success_Wav->text(), [this](const QString& path) { PlayCue(path); });
    SetTrayPicture(&TForm3::GreenIcon);
    Increment(SentPings);
}

void TForm1::PingFailed()
{
    try {
        CueCheck::PlayIfPresent(Error_lbl->isChecked(), Error_Wav->text(), [this](const QString& path) { PlayCue(path); });
    } catch (...) {
        // The line is written; later lines must not inherit its colour.
        mem_out->setInsertionColor(Qt::black);
        throw;
    }
    SetTrayPicture(&TForm3::RedIcon);
    mem_out->setInsertionColor(Qt::black);
    Increment(FailedPings);
    if (Restore_on_error->isChecked() && Form3)
        Form3->RxTrayIcon1Click();
    // Compared for equality, so the limit acts once, on the tenth failure in a row, and not again
    // at 11. A reply or switching pinging on starts the count anew.
    if (FailedPings->text() == QLatin1String("10") && Error_choice->isChecked()) {
        if (Disable_error->isChecked()) {
            // Unchecking emits toggled, so EnableClick() runs and marks the settings as changed.
            // The count stays at 10 until the box is checked again, which sets it to 0.
            Enable->setChecked(false);
            mem_out->AddLine(StatusLine::Disabling);
        } else {
            mem_out->AddLine(StatusLine::Quiting);
            CloseMainWindow();
        }
    }
}

void TForm1::Increment(QLabel* counter)
{
    // The label's text is the only store of the count: "9" is parsed, raised and written back as
    // "10", the very text PingFailed() compares with. Anything else written into the label would
    // break the counting.
    counter->setText(QString::number(PingCycle::StrToInt(counter->text()) + 1));
}

void TForm1::EnableClick()
{
    SettingsChanged = true;
    if (Enable->isChecked())
        FailedPings->setText(QStringLiteral("0"));
}

// ---- Status window and log --------------------------------------------------

void TForm1::AppendLogFile()
{
    if (!LogToFile->isChecked())
        return;
    // The name before :: is looked up among namespaces and types only, so it is not the LogFile
    // field, while the argument LogFile->text() does read that field.
    LogFile::Append(LogFile->text(), mem_out->LastLine());
}

void TForm1::ClearLog_btnClick() { mem_out->clear(); }

void TForm1::ResetStatusWindow()
{
    mem_out->clear();
    for (const QString& line : StatusLine::StatusHeader())
        mem_out->AddLine(line);
}

// ---- Settings file ----------------------------------------------------------

TSettings TForm1::Settings() const
{
    // Reads the widgets as they stand, including a host put there by cycling or an interval drawn
    // at random, so a save stores those values too.
    TSettings s;
    s.RandomP = RandomP->isChecked();
    s.Enabled = Enable->isChecked();
    s.Host = edt_hostname->text();
    s.HostCycle = HostCycle->isChecked();
    s.PingInterval = Pingtime->Value();
    s.LogToFile = LogToFile->isChecked();
    s.LogFile = LogFile->text();
    s.TimeOut = TimeOut->Value();
    s.ErrorChoice = Error_choice->isChecked();
    s.DisableError = Disable_error->isChecked();
    s.RestoreOnError = Restore_on_error->isChecked();
    s.RandomHosts = random_hosts->isChecked();
    s.RandomMax = MaxInterval->Value();
    s.StartMinimized = SMinimized->isChecked();
    s.StartupWav = {Startup_lbl->isChecked(), Startup_Wav->text()};
    s.SuccessWav = {Success_lbl->isChecked(), Success_Wav->text()};
    s.ErrorWav = {Error_lbl->isChecked(), Error_Wav->text()};
    for (int i = 0; i < HostList->count(); ++i)
        s.Hosts << HostList->item(i)->text();
    return s;
}

// Setting a widget to a new state fires its signals, so handlers such as EnableClick() and
// HostCycleClick() run during this call and SettingsChanged may end up true. A caller that wants
// it false has to clear it afterwards, as FormCreate() does.
void TForm1::ApplySettings(const TSettings& s)
{
    RandomP->setChecked(s.RandomP);
    Enable->setChecked(s.Enabled);
    edt_hostname->setText(s.Host);
    HostCycle->setChecked(s.HostCycle);
    Pingtime->setText(QString::number(s.PingInterval));
    LogToFile->setChecked(s.LogToFile);
    LogFile->setText(s.LogFile);
    TimeOut->setText(QString::number(s.TimeOut));
    Error_choice->setChecked(s.ErrorChoice);
    (s.DisableError ? Disable_error : Quit_error)->setChecked(true);
    Restore_on_error->setChecked(s.RestoreOnError);
    random_hosts->setChecked(s.RandomHosts);
    MaxInterval->setText(QString::number(s.RandomMax));
    SMinimized->setChecked(s.StartMinimized);
    Startup_lbl->setChecked(s.StartupWav.On);
    Startup_Wav->setText(s.StartupWav.Path);
    Success_lbl->setChecked(s.SuccessWav.On);
    Success_Wav->setText(s.SuccessWav.Path);
    Error_lbl->setChecked(s.ErrorWav.On);
    Error_Wav->setText(s.ErrorWav.Path);
    HostList->clear();
    HostList->addItems(s.Hosts);
}

void TForm1::SaveSettings() { SettingsFile::WriteAtomically(SettingsPath(), SettingsFile::SaveBytes(Settings())); }

void TForm1::WriteDefaultSettings()
{
    // The file is written first, so if that throws, the three fields below keep their values.
    SettingsFile::WriteAtomically(SettingsPath(), SettingsFile::DefaultBytes(WindowsDir));
    edt_hostname->setText(BuiltinHosts::DefaultHost);
    Pingtime->setText(QStringLiteral("10"));
    Enable->setChecked(true);
}

void TForm1::LoadSettings()
{
    QFile file(SettingsPath());
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Loading starts from the values now in the widgets, so a setting that Load() does not touch
    // keeps its present value. The hosts are emptied so that no present entry is carried into the
    // loaded list.
    TSettings s = Settings();
    s.Hosts.clear();
    SettingsError = SettingsFile::Load(bytes, s);
    ApplySettings(s);
    if (!SettingsError) {
        // Done by hand because setChecked() emits toggled only when the state changes. A box that
        // already had the loaded state would not run its click handler, and its path field could
        // be left wrongly enabled or disabled.
        Startup_Wav->setEnabled(Startup_lbl->isChecked());
        Success_Wav->setEnabled(Success_lbl->isChecked());
        Error_Wav->setEnabled(Error_lbl->isChecked());
        ResetStatusWindow();
    }
}

// ---- Settings window --------------------------------------------------------

void TForm1::Apply_btnClick()
{
    // Saved before the flag is cleared: if the save throws, SettingsChanged stays true and Apply
    // remains available for another try.
    SaveSettings();
    SettingsChanged = false;
    // The time-out is kept within 1 to 60 seconds: 0 becomes 1 in the field and gives 1000 ms,
    // while 90 is cut to 60 and gives 60000 ms.
    if (TimeOut->Value() <= 0)
        TimeOut->setText(QStringLiteral("1"));
    // The field holds 0 to 60 once left; a value still being typed is held
    // to the same bound.
    ping.TimeOut = static_cast<int32_t>(std::min<int64_t>(TimeOut->Value(), 60) * 1000);
    // Pings at once with the new values, and DoPing() sets the new interval on the way. Restarting
    // the timer afterwards makes the next tick come a full interval after this ping, not after the
    // rest of the old one.
    TimerTimer();
    Timer.stop();
    Timer.start();
}

void TForm1::HostCycleClick() { edt_hostname->setEnabled(!HostCycle->isChecked()); }

void TForm1::Add_btnClick()
{
    // Empty text adds nothing, but a name already in the list is added again. Enter in either the
    // new-host field or the list arrives here as well as the button.
    if (!NewHostList->text().isEmpty())
        HostList->addItem(NewHostList->text());
    NewHostList->clear();
    NewHostList->setFocus();
}

void TForm1::Delete_btnClick()
{
    if (HostList->count() == 0)
        return;
    const int current = HostList->currentRow();
    // With no row selected, currentRow() is -1 and the first entry goes. takeItem() hands the
    // item's ownership to the caller, hence the delete.
    delete HostList->takeItem(current < 0 ? 0 : current);
}

void TForm1::Timer1Timer()
{
    Apply_btn->setEnabled(SettingsChanged);
    if (UpdateCheck)
        UpdateCheck->CompleteIfFetched();
    // Runs at every tick that gets this far, so a main window that was disabled is usable again
    // soon. An exception from the version check skips it until a later tick.
    setEnabled(true);
}

// ---- Tray -------------------------------------------------------------------

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // AppMinimized records which state has already been handled, so repeated events do nothing.
    // The isVisible() test keeps state changes of a window hidden in the tray from counting as a
    // restore.
    if (isMinimized() && !AppMinimized)
        Dispatch([this] { AppEventsMinimize(); });
    else if (!isMinimized() && AppMinimized && isVisible()) {
        // Un-minimized by the desktop (no tray host to hide into).
        AppMinimized = false;
        Dispatch([this] { AppEventsRestore(); });
    }
}

void TForm1::AppEventsMinimize()
{
    AppMinimized = true;
    // Picked while minimizing, so the window comes back on the main page unless ShowPage() chooses
    // another.
    PageControl2->setCurrentWidget(TabSheet3);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        hide();  // no task-bar entry while in the tray
    } else if (!NoTrayReported) {
        NoTrayReported = true;
        std::fprintf(stderr, "keepwire: no system tray is running; the window stays minimized instead\n");
    }
    if (!Form3)
        return;
    // The tray icon is shown only while minimized; AppEventsRestore() hides it again. Its picture,
    // hint and menu mark are set each time because Enable may have changed since.
    Form3->RxTrayIcon1->show();
    if (Enable->isChecked()) {
        Form3->RxTrayIcon1->setToolTip(QStringLiteral("Keepwire - Active"));
        Form3->RxTrayIcon1->setIcon(Form3->Icon);
        Form3->Active1->setChecked(true);
    } else {
        Form3->RxTrayIcon1->setToolTip(QStringLiteral("Keepwire - Inactive"));
        Form3->RxTrayIcon1->setIcon(Form3->RedIcon);
        Form3->Active1->setChecked(false);
    }
}

void TForm1::AppEventsRestore()
{
    if (Form3)
        Form3->RxTrayIcon1->hide();
}

void TForm1::RestoreApplication()
{
    if (!AppMinimized)
        return;
    // Cleared before showNormal(), so the state change that call causes does not make
    // changeEvent() handle the same restore again.
    AppMinimized = false;
    showNormal();
    raise();
    activateWindow();
    AppEventsRestore();
}

// The picture is named by a pointer to a TForm3 member, so callers can choose one without having
// to test Form3 themselves.
void TForm1::SetTrayPicture(QIcon TForm3::*picture)
{
    if (Form3)
        Form3->RxTrayIcon1->setIcon(Form3->*picture);
}

void TForm1::Timer2Timer()
{
    SetTrayPicture(&TForm3::Icon);
    // Makes the repeating timer fire once per start; TimerTimer() starts it after the next ping.
    Timer2.stop();
}

bool TForm1::PingingActive() const { return Enable->isChecked(); }
// Has the same effect as a click on the box: when the state changes, EnableClick() marks the
// settings and, on switching on, clears the failure count.
void TForm1::SetPingingActive(bool active) { Enable->setChecked(active); }

void TForm1::ShowPage(Page page)
{
    PageControl2->setCurrentWidget(page == Page::Main ? TabSheet3 : page == Page::Options ? TabSheet5 : TabSheet6);
}

TTrayOwner::Cue TForm1::Cues(int index) const
{
    // The order fixes the meaning of index: 0 is start-up, 1 success and 2 error. Other values are
    // outside both arrays, so the caller must keep to this range.
    const QCheckBox* switches[] = {Startup_lbl, Success_lbl, Error_lbl};
    const TLowerCaseEdit* paths[] = {Startup_Wav, Success_Wav, Error_Wav};
    return {switches[index]->isChecked(), paths[index]->text()};
}

void TForm1::PlayCue(const QString& path) { MediaPlayer1->PlayCue(path); }
void TForm1::ShowErrorDialog(const QString& text) { Dialogs::ShowErrorDialog(text); }
// Drops the result of Guarded(). Callers that must know whether the handler succeeded, such as
// closeEvent(), call Guarded() themselves.
void TForm1::Dispatch(const std::function<void()>& handler) { Guarded(handler); }

// ---- Sound cues -------------------------------------------------------------

void TForm1::Startup_lblClick()
{
    Startup_Wav->setEnabled(Startup_lbl->isChecked());
    SettingsChanged = true;
}

void TForm1::Success_lblClick()
{
    Success_Wav->setEnabled(Success_lbl->isChecked());
    SettingsChanged = true;
}

void TForm1::Error_lblClick()
{
    Error_Wav->setEnabled(Error_lbl->isChecked());
    SettingsChanged = true;
}

// The three buttons share one dialog. The picked file is selected in it again, so the next pick
// starts from there. A cancelled dialog leaves the field alone, but the settings are marked as
// changed either way.
void TForm1::PickWave(TLowerCaseEdit* field)
{
    if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty()) {
        const QString picked = OpenDialog1->selectedFiles().constFirst();
        field->setText(picked);
        OpenDialog1->selectFile(picked);
    }
    SettingsChanged = true;
}

void TForm1::SpeedButton1Click() { PickWave(Startup_Wav); }
void TForm1::SpeedButton2Click() { PickWave(Success_Wav); }
void TForm1::SpeedButton3Click() { PickWave(Error_Wav); }

// ---- Latest version ---------------------------------------------------------

void TForm1::Check_btnClick()
{
    // Null when Attach() was given no progress window; the button then does nothing.
    if (UpdateCheck)
        UpdateCheck->Check_btnClick();
}
