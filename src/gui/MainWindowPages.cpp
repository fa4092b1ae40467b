// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's pages and controls.
#include "gui/MainWindow.h"

#include "core/Version.h"
#include "core/events/NoticesSetting.h"
#include "core/settings/SettingsFile.h"
#include "gui/Colours.h"
#include "gui/FolderPicker.h"
#include "gui/FrameOverlay.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/StatusWindow.h"
#include "gui/WholeNumberLineEdit.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QCheckBox* checkBox(const QString& caption, const QString& name)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    Colours::darkBlue(box);
    return box;
}

QLabel* label(const QString& text) { return new QLabel(text); }

// A caption that names the field beside it to a screen reader.
QLabel* labelFor(const QString& text, QWidget* field)
{
    auto* l = label(text);
    l->setBuddy(field);
    return l;
}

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
    Colours::darkBlue(button);
    return button;
}

// Radio buttons as one group a screen reader names. It draws no frame and
// takes no room for one, so the row looks as without it.
class RadioGroup : public QGroupBox {
public:
    RadioGroup(const QString& name, std::initializer_list<QRadioButton*> buttons)
    {
        setObjectName(QStringLiteral("radioGroup"));
        setAccessibleName(name);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(QMargins());
        for (QRadioButton* b : buttons)
            row->addWidget(b);
        setContentsMargins(QMargins());
    }

    // What the buttons need, without the frame's room.
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {}
    void changeEvent(QEvent* event) override
    {
        QGroupBox::changeEvent(event);
        // The style keeps asking room for the frame and title.
        setContentsMargins(QMargins());
    }
};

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
WholeNumberLineEdit* numberField(const QString& name)
{
    auto* e = field<WholeNumberLineEdit>(name);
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

void MainWindow::buildMainPage()
{
    m_mainPage = page(m_pages, tr("Main"), QStringLiteral("mainPage"));
    auto* grid = new QGridLayout(m_mainPage);

    m_hostCycleCheckBox = checkBox(QString(), QStringLiteral("hostCycleCheckBox"));
    m_hostCycleCheckBox->setToolTip(tr("Cycle though host list"));
    m_hostCycleCheckBox->setAccessibleName(tr("Cycle through host list"));
    m_hostEdit = field<QLineEdit>(QStringLiteral("hostEdit"));
    auto* hostLabel = label(tr("Hostname:"));
    hostLabel->setBuddy(m_hostEdit);
    grid->addWidget(hostLabel, 0, 0);
    auto* hostRow = new QHBoxLayout;
    hostRow->addWidget(m_hostCycleCheckBox);
    hostRow->addWidget(m_hostEdit, 1);
    grid->addLayout(hostRow, 0, 1, 1, 3);

    m_intervalEdit = numberField(QStringLiteral("intervalEdit"));
    m_intervalEdit->setAccessibleDescription(tr("minutes"));
    grid->addWidget(labelFor(tr("Ping interval:"), m_intervalEdit), 1, 0);
    grid->addWidget(m_intervalEdit, 1, 1);
    grid->addWidget(label(tr("minutes.")), 1, 2, 1, 2);

    m_activeCheckBox = checkBox(tr("A&ctive"), QStringLiteral("activeCheckBox"));
    m_activeCheckBox->setToolTip(tr("Enables Pinging"));
    m_randomIntervalCheckBox = checkBox(tr("&Random"), QStringLiteral("randomIntervalCheckBox"));
    m_randomIntervalCheckBox->setToolTip(tr("Random Ping interval"));
    m_sentCountLabel = new QLabel;
    m_sentCountLabel->setObjectName(QStringLiteral("sentCountLabel"));
    m_sentCountLabel->setToolTip(tr("Sent Pings"));
    QFont bold = m_sentCountLabel->font();
    bold.setBold(true);
    m_sentCountLabel->setFont(bold);
    m_failuresInARowLabel = new QLabel;
    m_failuresInARowLabel->setObjectName(QStringLiteral("failuresInARowLabel"));
    m_failuresInARowLabel->setToolTip(tr("Failed Pings in a row"));
    m_failuresInARowLabel->setFont(bold);
    // Red on a black chip: pure red is readable on nothing lighter, in any theme.
    QPalette red = m_failuresInARowLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    red.setColor(QPalette::Window, Qt::black);
    m_failuresInARowLabel->setPalette(red);
    m_failuresInARowLabel->setAutoFillBackground(true);
    m_failuresInARowLabel->setAlignment(Qt::AlignCenter);
    m_failuresInARowLabel->setContentsMargins(4, 0, 4, 0);
    auto* flags = new QHBoxLayout;
    m_pauseLabel = new QLabel;
    m_pauseLabel->setObjectName(QStringLiteral("pauseLabel"));
    m_pauseLabel->setAccessibleName(tr("Pause"));
    flags->addWidget(m_activeCheckBox);
    flags->addWidget(m_pauseLabel);
    flags->addWidget(m_randomIntervalCheckBox);
    flags->addStretch(1);
    flags->addWidget(m_sentCountLabel);
    flags->addSpacing(8);
    flags->addWidget(m_failuresInARowLabel);
    grid->addLayout(flags, 2, 0, 1, 4);

    grid->addWidget(m_keptStatusWindow.release(), 3, 0, 1, 4);
    new FrameOverlay(m_statusWindow);
    grid->setRowStretch(3, 1);

    m_logToFileCheckBox = checkBox(tr("&Log to file"), QStringLiteral("logToFileCheckBox"));
    m_logToFileCheckBox->setToolTip(tr("Log to external file"));
    m_clearLogButton = new QPushButton(tr("&Clear Log"));
    m_clearLogButton->setObjectName(QStringLiteral("clearLogButton"));
    m_clearLogButton->setToolTip(tr("Clears Status Window"));
    m_clearLogButton->setFlat(true);
    // Flat as Clear Log, so the row keeps its height.
    auto* historyButton = new QPushButton(tr("&History"));
    historyButton->setObjectName(QStringLiteral("historyButton"));
    historyButton->setToolTip(tr("Round-trip times, outages and statistics of the recorded history"));
    historyButton->setFlat(true);
    connect(historyButton, &QPushButton::clicked, this, &MainWindow::historyRequested);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_logToFileCheckBox);
    bottom->addStretch(1);
    bottom->addWidget(historyButton);
    bottom->addWidget(m_clearLogButton);
    grid->addLayout(bottom, 4, 0, 1, 4);
    grid->setColumnStretch(3, 1);
}

void MainWindow::buildSettingsPage()
{
    m_settingsPage = page(m_pages, tr("Settings"), QStringLiteral("settingsPage"));
    auto* box = new QVBoxLayout(m_settingsPage);

    m_logFileEdit = field<QLineEdit>(QStringLiteral("logFileEdit"));
    box->addWidget(labelFor(tr("When logging to file, log to:"), m_logFileEdit));
    box->addWidget(m_logFileEdit);

    m_timeOutEdit = numberField(QStringLiteral("timeOutEdit"));
    m_timeOutEdit->setBounds(SettingsFile::MinTimeOut, SettingsFile::MaxTimeOut);
    m_timeOutEdit->setAccessibleDescription(tr("seconds"));
    addRow(box, {labelFor(tr("Ping time out:"), m_timeOutEdit), m_timeOutEdit, label(tr("seconds."))});

    m_tenFailuresCheckBox = checkBox(tr("After 10 strait errors:"), QStringLiteral("tenFailuresCheckBox"));
    m_disableRadio = radio(tr("Disable"), QStringLiteral("disableRadio"));
    m_quitRadio = radio(tr("Quit"), QStringLiteral("quitRadio"));
    addRow(
        box,
        {m_tenFailuresCheckBox, new RadioGroup(tr("Action after 10 errors in a row"), {m_disableRadio, m_quitRadio})});

    m_restoreOnFailureCheckBox = checkBox(tr("Restore on error"), QStringLiteral("restoreOnFailureCheckBox"));
    box->addWidget(m_restoreOnFailureCheckBox);
    m_randomHostsCheckBox = checkBox(tr("Random includes random hosts"), QStringLiteral("randomHostsCheckBox"));
    box->addWidget(m_randomHostsCheckBox);

    m_randomMaxEdit = numberField(QStringLiteral("randomMaxEdit"));
    m_randomMaxEdit->setAccessibleDescription(tr("minutes and down"));
    addRow(box,
           {labelFor(tr("Random function will interval from"), m_randomMaxEdit), m_randomMaxEdit,
            label(tr("minutes and down."))});

    m_startMinimizedCheckBox = checkBox(tr("Start Minimized."), QStringLiteral("startMinimizedCheckBox"));
    box->addWidget(m_startMinimizedCheckBox);
    box->addStretch(1);
}

void MainWindow::addLatePages()
{
    // Empty until first selected: most runs never open them.
    m_optionsPage = page(m_pages, tr("Options"), QStringLiteral("optionsPage"));
    m_hostsPage = page(m_pages, tr("Hosts"), QStringLiteral("hostsPage"));
    m_aboutPage = page(m_pages, tr("About"), QStringLiteral("aboutPage"));
    // Last, so the pages before keep their places.
    m_noticesPage = page(m_pages, tr("No&tices"), QStringLiteral("noticesPage"));
}

void MainWindow::buildOptionsPage()
{
    auto* box = new QVBoxLayout(m_optionsPage);
    box->addWidget(label(tr("Play sounds on..")));

    auto* sounds = new QGridLayout;
    // name: "startup" gives startupCueCheckBox, startupCuePathEdit and browseStartupCueButton.
    // fileName and chooseName: what a screen reader calls the field and its button.
    auto row = [&](int r, const QString& caption, const QString& name, const QString& fileName,
                   const QString& chooseName, QCheckBox*& onOff, LowerCaseLineEdit*& path, QToolButton*& browse) {
        onOff = checkBox(caption, name + QStringLiteral("CueCheckBox"));
        path = field<LowerCaseLineEdit>(name + QStringLiteral("CuePathEdit"));
        path->setEnabled(false);
        path->setAccessibleName(fileName);
        browse = new QToolButton;
        browse->setObjectName(QStringLiteral("browse") + name.at(0).toUpper() + name.mid(1)
                              + QStringLiteral("CueButton"));
        browse->setText(QStringLiteral("..."));
        browse->setAccessibleName(chooseName);
        sounds->addWidget(onOff, r, 0);
        sounds->addWidget(path, r, 1);
        sounds->addWidget(browse, r, 2);
    };
    row(0, tr("Startup"), QStringLiteral("startup"), tr("Startup sound file"), tr("Choose startup sound file"),
        m_startupCueCheckBox, m_startupCuePathEdit, m_browseStartupCueButton);
    row(1, tr("Success"), QStringLiteral("success"), tr("Success sound file"), tr("Choose success sound file"),
        m_successCueCheckBox, m_successCuePathEdit, m_browseSuccessCueButton);
    row(2, tr("Error"), QStringLiteral("error"), tr("Error sound file"), tr("Choose error sound file"),
        m_errorCueCheckBox, m_errorCuePathEdit, m_browseErrorCueButton);
    sounds->setColumnStretch(1, 1);
    box->addLayout(sounds);

    // Lives in the desktop's autostart entry, not in the settings file.
    m_startAtLoginCheckBox = checkBox(tr("&Start Keepwire at login"), QStringLiteral("startAtLoginCheckBox"));
    box->addWidget(m_startAtLoginCheckBox);
    // Kept in keepwire.conf; older months go at start and at each Apply.
    m_historyCheckBox = checkBox(tr("Keep a &history of the echoes for"), QStringLiteral("historyCheckBox"));
    m_historyMonthsBox = new QSpinBox;
    m_historyMonthsBox->setObjectName(QStringLiteral("historyMonthsBox"));
    m_historyMonthsBox->setRange(1, 120);
    m_historyMonthsBox->setAccessibleName(tr("Months of history kept"));
    // Its field is what takes the focus, and what a screen reader names.
    m_historyMonthsBox->findChild<QLineEdit*>()->setAccessibleName(m_historyMonthsBox->accessibleName());
    addRow(box, {m_historyCheckBox, m_historyMonthsBox, label(tr("months"))});
    // Lives in keepwire.conf: off, the close box ends the program as it always has.
    m_closeKeepsInTrayCheckBox =
        checkBox(tr("Closing the window keeps Keepwire in the tray"), QStringLiteral("closeKeepsInTrayCheckBox"));
    box->addWidget(m_closeKeepsInTrayCheckBox);

    auto* explain =
        label(tr("Click the Check button to check our server for the latest version of Keepwire released."));
    explain->setWordWrap(true);
    box->addWidget(explain);
    m_checkButton = new QPushButton(tr("&Check"));
    m_checkButton->setObjectName(QStringLiteral("checkButton"));
    m_latestVersionEdit = field<QLineEdit>(QStringLiteral("latestVersionEdit"));
    m_latestVersionEdit->setText(QStringLiteral("????"));
    m_latestVersionEdit->setReadOnly(true);
    m_latestVersionEdit->setFocusPolicy(Qt::NoFocus);
    m_latestVersionEdit->setAccessibleName(tr("Latest version"));
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(m_checkButton);
    checkRow->addWidget(label(tr("Latest Version:")));
    checkRow->addWidget(m_latestVersionEdit, 1);
    box->addLayout(checkRow);
    box->addStretch(1);
}

void MainWindow::buildHostsPage()
{
    auto* box = new QVBoxLayout(m_hostsPage);
    auto* explain = label(tr("This is your list of Hosts that Keepwire will use to keep you connected."));
    explain->setWordWrap(true);
    box->addWidget(explain);
    m_newHostEdit = field<QLineEdit>(QStringLiteral("newHostEdit"));
    m_newHostEdit->setAccessibleName(tr("New host"));
    m_addHostButton = new QPushButton(tr("&Add"));
    m_addHostButton->setObjectName(QStringLiteral("addHostButton"));
    m_addHostButton->setDefault(true);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_newHostEdit, 1);
    addRow->addWidget(m_addHostButton);
    box->addLayout(addRow);
    m_hostList = new QListWidget;
    m_hostList->setObjectName(QStringLiteral("hostList"));
    m_hostList->setAccessibleName(tr("Host list"));
    m_hostList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    box->addWidget(m_hostList, 1);
    new FrameOverlay(m_hostList);
    m_deleteHostButton = new QPushButton(tr("&Delete"));
    m_deleteHostButton->setObjectName(QStringLiteral("deleteHostButton"));
    auto* deleteRow = new QHBoxLayout;
    deleteRow->addStretch(1);
    deleteRow->addWidget(m_deleteHostButton);
    box->addLayout(deleteRow);
}

void MainWindow::buildAboutPage()
{
    auto* box = new QVBoxLayout(m_aboutPage);
    m_programIconLabel = new QLabel;
    m_programIconLabel->setPixmap(windowIcon().pixmap(32, 32));
    m_programIconLabel->setObjectName(QStringLiteral("programIconLabel"));
    m_programIconLabel->setAccessibleName(tr("Keepwire icon"));
    m_productNameLabel = new QLabel(QStringLiteral("Keepwire"));
    m_productNameLabel->setObjectName(QStringLiteral("productNameLabel"));
    QFont bold = m_productNameLabel->font();
    bold.setBold(true);
    m_productNameLabel->setFont(bold);
    m_versionLabel = new QLabel(tr("Version %1").arg(QStringLiteral(KEEPWIRE_VERSION)));
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    auto* head = new QHBoxLayout;
    head->addWidget(m_programIconLabel);
    auto* names = new QVBoxLayout;
    names->addWidget(m_productNameLabel);
    names->addWidget(m_versionLabel);
    head->addLayout(names, 1);
    box->addLayout(head);
    auto* description = label(tr("Internet Connection \"Keep Alive\" Tool for Linux."));
    description->setWordWrap(true);
    box->addWidget(description);
    box->addWidget(label(tr("Copyright (C) 2026 the Keepwire developers.")));
    auto* licence = label(tr("Free software under the GNU General Public License, version 3 or later "
                             "(GPL-3.0-or-later). It comes with no warranty."));
    licence->setWordWrap(true);
    box->addWidget(licence);
    box->addStretch(1);
}

void MainWindow::buildNoticesPage()
{
    auto* box = new QVBoxLayout(m_noticesPage);
    m_linkNoticesCheckBox =
        checkBox(tr("&Notify when the link goes down and comes back"), QStringLiteral("linkNoticesCheckBox"));
    box->addWidget(m_linkNoticesCheckBox);

    auto echoes = [](const QString& name, const QString& accessibleName) {
        auto* b = new QSpinBox;
        b->setObjectName(name);
        b->setRange(1, NoticesSetting::MaxEchoesInARow);
        b->setAccessibleName(accessibleName);
        // Its field is what takes the focus, and what a screen reader names.
        b->findChild<QLineEdit*>()->setAccessibleName(accessibleName);
        return b;
    };
    // The two counts one under the other.
    auto* thresholds = new QGridLayout;
    m_downAfterBox = echoes(QStringLiteral("downAfterBox"), tr("Failed pings in a row before the link is down"));
    thresholds->addWidget(labelFor(tr("The link is down after"), m_downAfterBox), 0, 0);
    thresholds->addWidget(m_downAfterBox, 0, 1);
    thresholds->addWidget(label(tr("failed pings in a row.")), 0, 2);
    m_upAfterBox = echoes(QStringLiteral("upAfterBox"), tr("Answered pings in a row before the link is up"));
    thresholds->addWidget(labelFor(tr("It is up again after"), m_upAfterBox), 1, 0);
    thresholds->addWidget(m_upAfterBox, 1, 1);
    thresholds->addWidget(label(tr("answered pings in a row.")), 1, 2);
    thresholds->setColumnStretch(3, 1);
    box->addLayout(thresholds);

    m_downCommandEdit = field<QLineEdit>(QStringLiteral("downCommandEdit"));
    box->addWidget(labelFor(tr("Command when the link goes down:"), m_downCommandEdit));
    box->addWidget(m_downCommandEdit);
    m_upCommandEdit = field<QLineEdit>(QStringLiteral("upCommandEdit"));
    box->addWidget(labelFor(tr("Command when the link comes back:"), m_upCommandEdit));
    box->addWidget(m_upCommandEdit);
    auto* commandsExplained = label(tr("A program and its arguments, one with spaces in double quotes, run without a "
                                       "shell. It finds the details in KEEPWIRE_EVENT, KEEPWIRE_HOST, "
                                       "KEEPWIRE_SINCE, KEEPWIRE_OUTAGE_SECONDS and KEEPWIRE_FAILURES."));
    commandsExplained->setWordWrap(true);
    box->addWidget(commandsExplained);

    m_prometheusFolderEdit = field<QLineEdit>(QStringLiteral("prometheusFolderEdit"));
    box->addWidget(labelFor(tr("Keep a Prometheus text file, keepwire.prom, in the folder:"), m_prometheusFolderEdit));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_prometheusFolderEdit, 1);
    auto* picker = new FolderPicker(*m_prometheusFolderEdit, tr("Choose the folder for keepwire.prom"));
    picker->setObjectName(QStringLiteral("prometheusFolderPicker"));
    folderRow->addWidget(picker);
    box->addLayout(folderRow);
    // Not typed, so the field's binding marks nothing itself.
    connect(picker, &FolderPicker::picked, this, [this] {
        markChanged();
        formWritten();
    });
    box->addStretch(1);
}
