// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MainWindow.h"

#include "core/Version.h"
#include "core/ping/PingController.h"
#include "core/ping/StatusLine.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsStore.h"
#include "gui/Colours.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/MessageBoxes.h"
#include "gui/StatusWindow.h"
#include "gui/TrayPictures.h"
#include "gui/UpdateProgressDialog.h"
#include "gui/WholeNumberLineEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

MainWindow::MainWindow(PingController& controller, const SettingsStore& store)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_controller(controller), m_store(store), m_endApplication([](int exitCode) { QCoreApplication::exit(exitCode); })
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(TrayPictures::normal());
    const QString version = QStringLiteral(KEEPWIRE_VERSION);
    setWindowTitle(QStringLiteral("Keepwire ") + version);
    MessageBoxes::setApplicationTitle(windowTitle());
    MessageBoxes::setOwner(this);

    m_keptStatusWindow = std::make_unique<StatusWindow>();
    m_statusWindow = m_keptStatusWindow.get();
    m_statusWindow->setObjectName(QStringLiteral("statusWindow"));
    m_statusWindow->setAccessibleName(tr("Status window"));

    m_applyPollTimer.setObjectName(QStringLiteral("applyPollTimer"));
    m_applyPollTimer.setInterval(100);

    resetStatusWindow();
    connect(&m_applyPollTimer, &QTimer::timeout, this, [this] { reportErrors([this] { pollApply(); }); });
    m_applyPollTimer.start();
}

MainWindow::~MainWindow()
{
    // Before the window hides as it goes, which moves the focus: the frame
    // takes its watch on the focus with it.
    delete m_focusFrame;
}

void MainWindow::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    const bool showing = visible && !isVisible();
    QWidget::setVisible(visible);
    if (showing) {
        // The frame is known once the window manager has framed the window,
        // by its first exposure.
        m_fitPending = true;
        windowHandle()->installEventFilter(this);
    }
}

void MainWindow::ensureBuilt() const
{
    // Built at the first show or the first look at a control: a program
    // started in the tray has no pages, fonts or layouts until then.
    if (!m_pages)
        const_cast<MainWindow*>(this)->build();
}

void MainWindow::build()
{
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setAccessibleName(tr("Pages"));
    // Every tab title whole: the window grows for a longer translation
    // rather than scroll its tabs.
    m_pages->setUsesScrollButtons(false);
    m_pages->setElideMode(Qt::ElideNone);
    buildMainPage();
    buildSettingsPage();
    addLatePages();

    m_applyButton = new QPushButton(tr("&Apply"));
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    m_applyButton->setEnabled(false);
    m_exitButton = new QPushButton(tr("E&xit"));
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    for (QPushButton* b : {m_applyButton, m_exitButton})
        Colours::darkBlue(b);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_applyButton);
    buttons->addWidget(m_exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // One designed size for every page: at the usual font sizes the Main
    // page is the tallest and the Settings page the widest.
    m_designedSize = sizeHint();
    resize(m_form.windowSize.isValid() ? m_form.windowSize : m_designedSize);
    bindMainPage();
    bindSettingsPage();
    m_binder.project([this](const FormState& form) { m_applyButton->setEnabled(form.changed); });
    connectControls();
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        m_form.page = index;
        buildPageShown(index);
    });
    // Not blocked: a page selected by the program is made as one the user
    // selects.
    m_binder.project([this](const FormState& form) { m_pages->setCurrentIndex(form.page); });
    // Placed before the first show, so a window first shown from the tray is
    // centred as well.
    move(screen()->availableGeometry().center() - rect().center());
    fitToScreen();
    // The keyboard starts on the first control, its focus shown from the
    // start as after a Tab.
    m_hostCycleCheckBox->setFocus();
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void MainWindow::fitToScreen()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect area = screen()->availableGeometry();
    const QSize room = area.size().shrunkBy(frame);
    // Below the designed size the status window and the host list give up
    // their room, down to what the controls need.
    const QSize least = m_designedSize.boundedTo(room).expandedTo(layout()->totalMinimumSize());
    setMinimumSize(least);
    const QSize fitted = size().boundedTo(room).expandedTo(least);
    if (fitted != size())
        resize(fitted);
    // The title bar within reach: a window's position is its frame's.
    const QSize outer = fitted.grownBy(frame);
    const QPoint at(std::max(area.left(), std::min(x(), area.right() + 1 - outer.width())),
                    std::max(area.top(), std::min(y(), area.bottom() + 1 - outer.height())));
    if (at != pos())
        move(at);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_form.windowSize = event->size();
}

void MainWindow::ensurePage(LatePage page) const
{
    ensureBuilt();
    // A page stays empty, with no layout, until it is made.
    if (!pageWidget(page)->layout())
        const_cast<MainWindow*>(this)->buildPage(page);
}

QWidget* MainWindow::pageWidget(LatePage page) const
{
    switch (page) {
    case LatePage::Options:
        return m_optionsPage;
    case LatePage::Hosts:
        return m_hostsPage;
    case LatePage::About:
        return m_aboutPage;
    case LatePage::Notices:
        return m_noticesPage;
    }
    return nullptr;
}

void MainWindow::buildPageShown(int index)
{
    for (LatePage page : {LatePage::Options, LatePage::Hosts, LatePage::About, LatePage::Notices}) {
        if (m_pages->widget(index) == pageWidget(page))
            ensurePage(page);
    }
}

void MainWindow::buildPage(LatePage page)
{
    switch (page) {
    case LatePage::Options:
        buildOptionsPage();
        bindOptionsPage();
        connectOptionsPage();
        break;
    case LatePage::Hosts:
        buildHostsPage();
        bindHostsPage();
        connectHostsPage();
        break;
    case LatePage::About:
        buildAboutPage();
        break;
    case LatePage::Notices:
        buildNoticesPage();
        bindNoticesPage();
        break;
    }
    // Its controls joined the end of the focus chain: Apply and Exit go
    // last again, as on the pages made with the window.
    QWidget* last = previousInFocusChain();
    while (last->focusPolicy() == Qt::NoFocus)
        last = last->previousInFocusChain();
    if (last != m_exitButton) {
        setTabOrder(last, m_applyButton);
        setTabOrder(m_applyButton, m_exitButton);
    }
    // Made while on screen: its controls show with it at once, and the focus,
    // which came over to the page while it was empty, goes on to its first
    // control as on a page made before.
    QWidget* w = pageWidget(page);
    if (w->isVisible()) {
        for (QWidget* control : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->show();
    }
    if (w->hasFocus()) {
        for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()
                && w->isAncestorOf(next)) {
                next->setFocus();
                break;
            }
        }
    }
    // A large font or a longer translation can make a page made later larger
    // still: the window grows, as far as the screen allows. The window's
    // layout still holds the tab widget's size from before the page was
    // filled, until told.
    m_pages->updateGeometry();
    m_designedSize = m_designedSize.expandedTo(sizeHint());
    fitToScreen();
}

std::array<std::pair<QCheckBox*, LowerCaseLineEdit*>, 3> MainWindow::cueControls() const
{
    return {{{m_startupCueCheckBox, m_startupCuePathEdit},
             {m_successCueCheckBox, m_successCuePathEdit},
             {m_errorCueCheckBox, m_errorCuePathEdit}}};
}

template <typename Sender, typename Signal>
void MainWindow::on(Sender* sender, Signal signal, void (MainWindow::*handler)())
{
    connect(sender, signal, this, [this, handler] { reportErrors([this, handler] { (this->*handler)(); }); });
}

void MainWindow::connectControls()
{
    on(m_applyButton, &QPushButton::clicked, &MainWindow::applySettings);
    on(m_exitButton, &QPushButton::clicked, &MainWindow::closeWindow);
    on(m_clearLogButton, &QPushButton::clicked, &MainWindow::clearLog);
    connect(&m_binder, &FormBinder::marked, this, [this] { markChanged(); });
    connect(&m_binder, &FormBinder::edited, this, [this] { handSettingsOver(); });
    m_focusFrame = new QFocusFrame(this);
    m_focusFrame->setObjectName(QStringLiteral("focusFrame"));
    connect(qApp, &QApplication::focusChanged, m_focusFrame, [this](QWidget*, QWidget* now) { markFocus(now); });

    // The focus colour of every text field.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_hostEdit, m_logFileEdit, m_intervalEdit, m_timeOutEdit, m_randomMaxEdit})
        w->installEventFilter(this);
}

void MainWindow::connectOptionsPage()
{
    on(m_checkButton, &QPushButton::clicked, &MainWindow::checkForLatestVersion);
    on(m_browseStartupCueButton, &QToolButton::clicked, &MainWindow::browseStartupCue);
    on(m_browseSuccessCueButton, &QToolButton::clicked, &MainWindow::browseSuccessCue);
    on(m_browseErrorCueButton, &QToolButton::clicked, &MainWindow::browseErrorCue);
    for (const auto& cue : cueControls())
        cue.second->installEventFilter(this);
}

void MainWindow::connectHostsPage()
{
    on(m_addHostButton, &QPushButton::clicked, &MainWindow::addHost);
    on(m_newHostEdit, &QLineEdit::returnPressed, &MainWindow::addHost);
    on(m_deleteHostButton, &QPushButton::clicked, &MainWindow::deleteHost);
    // Enter and Delete on the host list.
    m_hostList->installEventFilter(this);
}

void MainWindow::markFocus(QWidget* focused)
{
    // The style draws no focus on the tabs, the status window's frame, a
    // flat button, nor on the default button, which looks focused always.
    // Only this window's controls: the frame moves into the window of the
    // control it marks, and a box's would take it along when it goes.
    const auto* button = qobject_cast<const QPushButton*>(focused);
    const bool unmarked = focused && isAncestorOf(focused)
        && (focused == m_pages->tabBar() || focused == m_statusWindow
            || (button && (button->isFlat() || button->isDefault())));
    m_focusFrame->setWidget(unmarked ? focused : nullptr);
}

void MainWindow::handSettingsOver()
{
    m_controller.setSettings(settings());
    m_controller.setIntervalEntry(m_form.intervalEntry);
    m_controller.setRandomMaxEntry(m_form.randomMaxEntry);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && m_fitPending && windowHandle()->isExposed()) {
            m_fitPending = false;
            fitToScreen();
        }
        return QWidget::eventFilter(watched, event);
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_hostList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            reportErrors([this] { addHost(); });
            return true;
        }
        if (watched == m_hostList && key->key() == Qt::Key_Delete) {
            reportErrors([this] { deleteHost(); });
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (edit)
            Colours::setLive(edit, QPalette::Text, Colours::focusedText(edit));
        break;
    case QEvent::FocusOut:
        // The field holds no other colour of its own: it takes the palette's
        // text again, whatever the palette is by then.
        if (edit)
            edit->setPalette(QPalette());
        break;
    case QEvent::PaletteChange:
        // The desktop's theme changed under the field that has the focus.
        if (edit && edit->hasFocus())
            Colours::setLive(edit, QPalette::Text, Colours::focusedText(edit));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- What the ping cycle shows -----------------------------------------------

void MainWindow::showStatusLine(const QString& line, PingView::LineKind kind)
{
    if (kind == PingView::LineKind::Failure)
        m_statusWindow->addLine(line, Qt::red, StatusWindow::Emphasis::Strong);
    else
        m_statusWindow->addLine(line, Qt::black);
}

void MainWindow::showCounters(int64_t sentCount, int64_t failuresInARow)
{
    m_form.sentCount = sentCount;
    m_form.failuresInARow = failuresInARow;
    formWritten();
}

// The cycle changed these itself and knows them already: nothing is handed
// back to it.
void MainWindow::showHost(const QString& host)
{
    m_form.values.host = host;
    formWritten();
}

void MainWindow::showIntervalEntry(const QString& minutes)
{
    m_form.intervalEntry = minutes;
    formWritten();
}

void MainWindow::showRandomMaxEntry(const QString& minutes)
{
    // A number forced into the field counts as the user's change would.
    m_form.randomMaxEntry = minutes;
    markChanged();
    formWritten();
}

void MainWindow::setActive(bool active)
{
    if (active == m_form.values.enabled)
        return;
    m_form.values.enabled = active;
    markChanged();
    activeSet(active);
    formWritten();
    handSettingsOver();
}

void MainWindow::activeSet(bool active)
{
    m_controller.setActive(active);
    emit activeChanged(active);
}

void MainWindow::setSettingsChanged(bool changed)
{
    m_form.changed = changed;
    formWritten();
}

void MainWindow::clearLog() { m_statusWindow->clear(); }

void MainWindow::resetStatusWindow()
{
    m_statusWindow->clear();
    for (const QString& line : StatusLine::statusHeader())
        m_statusWindow->addLine(line, Qt::black);
}

// ---- Shutdown ----------------------------------------------------------------

namespace {

void savingOrTelling(const std::function<void()>& save)
{
    try {
        save();
    } catch (const std::exception& e) {
        MessageBoxes::showLastReport(QString::fromStdString(e.what()));
    }
}

}

void MainWindow::endBeforeStart()
{
    m_settingsDamaged = true;
    m_closing = true;
    hide();
}

void MainWindow::saveAndWriteClosingLine()
{
    if (m_settingsDamaged)
        return;
    // A failed save or closing line is reported, and the close goes on: the
    // program ends once the report is read.
    savingOrTelling([this] { m_store.save(settings()); });
    savingOrTelling([this] { saveConf(); });
    const QString logFault = m_controller.writeClosingRule();
    if (!logFault.isEmpty())
        MessageBoxes::showLastReport(logFault);
}

void MainWindow::closeWindow()
{
    if (m_closing)
        return;
    saveAndWriteClosingLine();
    hide();
    emit leftTray();
    endSession();
}

void MainWindow::endSession()
{
    m_closing = true;
    // No ping may follow the shutdown line, and a version check under way is
    // dropped with its dialog.
    m_controller.stop();
    m_versionCheck->abort();
    m_endApplication(0);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Exit, the tray's Exit and the session's end never come this way.
    if (!m_closing && m_form.closeKeepsInTray && m_closeIntoTray()) {
        event->ignore();
        return;
    }
    if (m_closing || reportErrors([this] { closeWindow(); }))
        event->accept();
    else
        event->ignore();
}
