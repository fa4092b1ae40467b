// The main window's pages and controls.
#include "gui/MainWindow.h"

#include "core/settings/BuiltinHosts.h"
#include "gui/Colours.h"
#include "core/settings/SettingsFile.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/WholeNumberLineEdit.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QCheckBox* checkBox(const QString& caption, const QString& name)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    Colours::DarkBlue(box);
    return box;
}

QLabel* label(const QString& text) { return new QLabel(text); }

template <class Edit>
Edit* field(const QString& name)
{
    auto* e = new Edit;
    e->setObjectName(name);
    return e;
}

QRadioButton* radio(const QString& caption, const QString& name)
{
    auto* button = new QRadioButton(caption);
    button->setObjectName(name);
    Colours::DarkBlue(button);
    return button;
}

// A row of controls, left-aligned.
void addRow(QBoxLayout* box, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch(1);
    box->addLayout(row);
}

// A number field wide enough for what the settings file may hold.
TNumericEdit* numberField(const QString& name)
{
    auto* e = field<TNumericEdit>(name);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    return e;
}

QWidget* page(QTabWidget* tabs, const QString& title, const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    tabs->addTab(w, title);
    return w;
}

}

void TForm1::BuildMainPage()
{
    TabSheet3 = page(PageControl2, QStringLiteral("Main"), QStringLiteral("TabSheet3"));
    auto* grid = new QGridLayout(TabSheet3);

    HostCycle = checkBox(QString(), QStringLiteral("HostCycle"));
    HostCycle->setToolTip(QStringLiteral("Cycle though host list"));
    edt_hostname = field<QLineEdit>(QStringLiteral("edt_hostname"));
    edt_hostname->setText(BuiltinHosts::DefaultHost);
    auto* hostLabel = label(QStringLiteral("Hostname:"));
    hostLabel->setBuddy(edt_hostname);
    grid->addWidget(hostLabel, 0, 0);
    auto* hostRow = new QHBoxLayout;
    hostRow->addWidget(HostCycle);
    hostRow->addWidget(edt_hostname, 1);
    grid->addLayout(hostRow, 0, 1, 1, 3);

    Pingtime = numberField(QStringLiteral("Pingtime"));
    Pingtime->setText(QStringLiteral("10"));
    grid->addWidget(label(QStringLiteral("Ping interval:")), 1, 0);
    grid->addWidget(Pingtime, 1, 1);
    grid->addWidget(label(QStringLiteral("minutes.")), 1, 2, 1, 2);

    Enable = checkBox(QStringLiteral("A&ctive"), QStringLiteral("Enable"));
    Enable->setToolTip(QStringLiteral("Enables Pinging"));
    Enable->setChecked(true);
    RandomP = checkBox(QStringLiteral("&Random"), QStringLiteral("RandomP"));
    RandomP->setToolTip(QStringLiteral("Random Ping interval"));
    SentPings = new QLabel(QStringLiteral("0"));
    SentPings->setObjectName(QStringLiteral("SentPings"));
    SentPings->setToolTip(QStringLiteral("Sent Pings"));
    QFont bold = SentPings->font();
    bold.setBold(true);
    SentPings->setFont(bold);
    FailedPings = new QLabel(QStringLiteral("0"));
    FailedPings->setObjectName(QStringLiteral("FailedPings"));
    FailedPings->setToolTip(QStringLiteral("Failed Pings in a row"));
    FailedPings->setFont(bold);
    QPalette red = FailedPings->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    FailedPings->setPalette(red);
    auto* flags = new QHBoxLayout;
    flags->addWidget(Enable);
    flags->addWidget(RandomP);
    flags->addStretch(1);
    flags->addWidget(SentPings);
    flags->addSpacing(8);
    flags->addWidget(FailedPings);
    grid->addLayout(flags, 2, 0, 1, 4);

    mem_out = new TStatusWindow;
    mem_out->setObjectName(QStringLiteral("mem_out"));
    ResetStatusWindow();
    grid->addWidget(mem_out, 3, 0, 1, 4);
    grid->setRowStretch(3, 1);

    LogToFile = checkBox(QStringLiteral("&Log to file"), QStringLiteral("LogToFile"));
    LogToFile->setToolTip(QStringLiteral("Log to external file"));
    ClearLog_btn = new QPushButton(QStringLiteral("&Clear Log"));
    ClearLog_btn->setObjectName(QStringLiteral("ClearLog_btn"));
    ClearLog_btn->setToolTip(QStringLiteral("Clears Status Window"));
    ClearLog_btn->setFlat(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LogToFile);
    bottom->addStretch(1);
    bottom->addWidget(ClearLog_btn);
    grid->addLayout(bottom, 4, 0, 1, 4);
    grid->setColumnStretch(3, 1);
}

void TForm1::BuildSettingsPage()
{
    TabSheet4 = page(PageControl2, QStringLiteral("Settings"), QStringLiteral("TabSheet4"));
    auto* box = new QVBoxLayout(TabSheet4);

    box->addWidget(label(QStringLiteral("When logging to file, log to:")));
    LogFile = field<QLineEdit>(QStringLiteral("LogFile"));
    LogFile->setText(QStringLiteral("/Keepwire.log"));
    box->addWidget(LogFile);

    TimeOut = numberField(QStringLiteral("TimeOut"));
    TimeOut->setBounds(SettingsFile::MinTimeOut, SettingsFile::MaxTimeOut);
    TimeOut->setText(QStringLiteral("5"));
    addRow(box, {label(QStringLiteral("Ping time out:")), TimeOut, label(QStringLiteral("seconds."))});

    Error_choice = checkBox(QStringLiteral("After 10 strait errors:"), QStringLiteral("Error_choice"));
    Disable_error = radio(QStringLiteral("Disable"), QStringLiteral("Disable_error"));
    Disable_error->setChecked(true);
    Quit_error = radio(QStringLiteral("Quit"), QStringLiteral("Quit_error"));
    addRow(box, {Error_choice, Disable_error, Quit_error});

    Restore_on_error = checkBox(QStringLiteral("Restore on error"), QStringLiteral("Restore_on_error"));
    box->addWidget(Restore_on_error);
    random_hosts = checkBox(QStringLiteral("Random includes random hosts"), QStringLiteral("random_hosts"));
    box->addWidget(random_hosts);

    MaxInterval = numberField(QStringLiteral("MaxInterval"));
    MaxInterval->setText(QStringLiteral("15"));
    addRow(box, {label(QStringLiteral("Random function will interval from")), MaxInterval,
                 label(QStringLiteral("minutes and down."))});

    SMinimized = checkBox(QStringLiteral("Start Minimized."), QStringLiteral("SMinimized"));
    box->addWidget(SMinimized);
    box->addStretch(1);
}

void TForm1::BuildOptionsPage()
{
    TabSheet5 = page(PageControl2, QStringLiteral("Options"), QStringLiteral("TabSheet5"));
    auto* box = new QVBoxLayout(TabSheet5);
    box->addWidget(label(QStringLiteral("Play sounds on..")));

    auto* sounds = new QGridLayout;
    auto row = [&](int r, const QString& caption, const QString& name, QCheckBox*& sw, TLowerCaseEdit*& path,
                   QToolButton*& picker, const QString& pickerName) {
        sw = checkBox(caption, name + QStringLiteral("_lbl"));
        path = field<TLowerCaseEdit>(name + QStringLiteral("_Wav"));
        path->setEnabled(false);
        picker = new QToolButton;
        picker->setObjectName(pickerName);
        picker->setText(QStringLiteral("..."));
        sounds->addWidget(sw, r, 0);
        sounds->addWidget(path, r, 1);
        sounds->addWidget(picker, r, 2);
    };
    row(0, QStringLiteral("Startup"), QStringLiteral("Startup"), Startup_lbl, Startup_Wav, SpeedButton1,
        QStringLiteral("SpeedButton1"));
    row(1, QStringLiteral("Success"), QStringLiteral("Success"), Success_lbl, Success_Wav, SpeedButton2,
        QStringLiteral("SpeedButton2"));
    row(2, QStringLiteral("Error"), QStringLiteral("Error"), Error_lbl, Error_Wav, SpeedButton3,
        QStringLiteral("SpeedButton3"));
    sounds->setColumnStretch(1, 1);
    box->addLayout(sounds);

    auto* explain = label(
        QStringLiteral("Click the Check button to check our server for the latest version of Keepwire released."));
    explain->setWordWrap(true);
    box->addWidget(explain);
    Check_btn = new QPushButton(QStringLiteral("&Check"));
    Check_btn->setObjectName(QStringLiteral("Check_btn"));
    LatestVer = field<QLineEdit>(QStringLiteral("LatestVer"));
    LatestVer->setText(QStringLiteral("????"));
    LatestVer->setReadOnly(true);
    LatestVer->setFocusPolicy(Qt::NoFocus);
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(Check_btn);
    checkRow->addWidget(label(QStringLiteral("Latest Version:")));
    checkRow->addWidget(LatestVer, 1);
    box->addLayout(checkRow);
    box->addStretch(1);
}

void TForm1::BuildHostsPage()
{
    TabSheet1 = page(PageControl2, QStringLiteral("Hosts"), QStringLiteral("TabSheet1"));
    auto* box = new QVBoxLayout(TabSheet1);
    auto* explain = label(QStringLiteral("This is your list of Hosts that Keepwire will use to keep you connected."));
    explain->setWordWrap(true);
    box->addWidget(explain);
    NewHostList = field<QLineEdit>(QStringLiteral("NewHostList"));
    Add_btn = new QPushButton(QStringLiteral("&Add"));
    Add_btn->setObjectName(QStringLiteral("Add_btn"));
    Add_btn->setDefault(true);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(NewHostList, 1);
    addRow->addWidget(Add_btn);
    box->addLayout(addRow);
    HostList = new QListWidget;
    HostList->setObjectName(QStringLiteral("HostList"));
    HostList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    box->addWidget(HostList, 1);
    Delete_btn = new QPushButton(QStringLiteral("&Delete"));
    Delete_btn->setObjectName(QStringLiteral("Delete_btn"));
    auto* deleteRow = new QHBoxLayout;
    deleteRow->addStretch(1);
    deleteRow->addWidget(Delete_btn);
    box->addLayout(deleteRow);
}

void TForm1::BuildAboutPage()
{
    TabSheet6 = page(PageControl2, QStringLiteral("About"), QStringLiteral("TabSheet6"));
    auto* box = new QVBoxLayout(TabSheet6);
    ProgramIcon = new QLabel;
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProductName = new QLabel(QStringLiteral("Keepwire"));
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    Version = new QLabel;
    Version->setObjectName(QStringLiteral("Version"));
    auto* head = new QHBoxLayout;
    head->addWidget(ProgramIcon);
    auto* names = new QVBoxLayout;
    names->addWidget(ProductName);
    names->addWidget(Version);
    head->addLayout(names, 1);
    box->addLayout(head);
    auto* description = label(QStringLiteral("Internet Connection \"Keep Alive\" Tool for Windows 95."));
    description->setWordWrap(true);
    box->addWidget(description);
    box->addWidget(label(QStringLiteral("Copyright (C) 2026 the Keepwire developers.")));
    auto* licence = label(QStringLiteral("Free software: you may use, copy and share it. It comes with no warranty."));
    licence->setWordWrap(true);
    box->addWidget(licence);
    box->addStretch(1);
}
