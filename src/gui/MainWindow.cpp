#include "gui/MainWindow.h"

#include "gui/Colours.h"
#include "audio/CuePlayer.h"
#include "gui/MessageBoxes.h"
#include "core/settings/SettingsDir.h"
#include "core/settings/SettingsFile.h"
#include "core/ping/StatusLine.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/WholeNumberLineEdit.h"
#include "gui/TrayPictures.h"
#include "gui/UpdateProgressDialog.h"
#include "gui/VersionCheck.h"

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

#include <cstdio>
#include <cstdlib>

namespace {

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
    for (QPushButton* b : {Apply_btn, Exit_btn})
        Colours::DarkBlue(b);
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

    Connect();
    Timer1.start();
    Timer2.start();
}

TForm1::~TForm1() = default;

void TForm1::Connect()
{
    auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] { Dispatch([this, handler] { (this->*handler)(); }); });
    };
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
    for (QRadioButton* radio : {Disable_error, Quit_error})
        connect(radio, &QRadioButton::toggled, this, [this](bool chosen) {
            if (chosen)
                SettingsChanged = true;
        });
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
        // Tab only moves the focus; it is no character typed into the field.
        const bool focusKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if ((watched == edt_hostname || watched == LogFile) && !key->text().isEmpty() && !focusKey)
            SettingsChanged = true;
        if (watched == HostList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Dispatch([this] { Add_btnClick(); });
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (edit)
            Colours::SetLive(edit, QPalette::Text,
                             event->type() == QEvent::FocusIn ? QColor(0, 0, 255) : palette().color(QPalette::WindowText));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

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

    // Read once: the file as it stands, or the defaults written in its place
    // (held in memory when even that fails).
    QFile file(SettingsPath());
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
    } else {
        Guarded([this] {
            // A file that is there but cannot be read is kept, not overwritten.
            if (QFileInfo::exists(SettingsPath()))
                KeptCopy(SettingsFile::KeepDamaged(SettingsPath()));
            WriteDefaultSettings();
        });
        bytes = SettingsFile::DefaultBytes(WindowsDir);
    }
    LoadSettings(bytes);

    if (SettingsError) {
        // The user's file is kept beside the fresh defaults, never destroyed.
        try {
            KeptCopy(SettingsFile::KeepDamaged(SettingsPath()));
            WriteDefaultSettings();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "keepwire: %s\n", e.what());
        }
        Closing = true;
        hide();
        Terminated = true;
    }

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
    if (!SettingsError) {
        // A failed save is reported, and the close goes on.
        Guarded([this] { SaveSettings(); });
    }
    if (!SettingsError && LogToFile->isChecked()) {
        mem_out->AddLine(StatusLine::Rule());
        AppendLogFile();
    }
}

void TForm1::CloseMainWindow()
{
    if (Closing)
        return;
    FormClose();
    hide();
    if (Form3)
        Form3->RxTrayIcon1->hide();
    SessionEnd();
}

void TForm1::SessionEnd()
{
    Closing = true;
    // The end may come from inside a version check's wait, which dispatches
    // events: no ping may follow the shutdown line, and the check is dropped
    // so the wait returns at once.
    Timer.stop();
    if (UpdateCheck)
        UpdateCheck->Abort();
    EndApplication(0);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (Closing || Guarded([this] { CloseMainWindow(); }))
        event->accept();
    else
        event->ignore();
}

void TForm1::Exit_btnClick() { close(); }

void TForm1::EndProcess(int exitCode) { EndApplication(exitCode); }
