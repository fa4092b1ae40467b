// SPDX-License-Identifier: GPL-3.0-or-later
#include "historyview/HistoryWindow.h"

#include "core/UserError.h"
#include "core/history/HistoryExport.h"
#include "core/history/HistoryMonth.h"
#include "core/history/HistoryStats.h"
#include "core/settings/ConfFile.h"
#include "core/status/DecimalText.h"
#include "historyview/HistoryPlot.h"
#include "historyview/HistoryRange.h"
#include "historyview/HistoryText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <malloc.h>

namespace {

const QString RangeKey = QStringLiteral("History/Range");
const QString WidthKey = QStringLiteral("History/Width");
const QString HeightKey = QStringLiteral("History/Height");
constexpr int TextDelayMs = 120;
constexpr int FollowDelayMs = 1000;

// glibc keeps the pages of a freed year of echoes for the next one; the
// window may stay open for hours with none coming.
void releaseFreed() { malloc_trim(0); }

qint64 now() { return QDateTime::currentSecsSinceEpoch(); }

QPushButton* button(const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

}

HistoryWindow::HistoryWindow(QString folder, QString settingsDir, Report report, QWidget* parent)
    : QWidget(parent, Qt::Window), m_folder(std::move(folder)), m_settingsDir(std::move(settingsDir)),
      m_report(std::move(report)), m_loaded(m_folder), m_choice(HistoryRange::DefaultChoice), m_watch(m_folder)
{
    setObjectName(QStringLiteral("historyWindow"));
    setWindowTitle(tr("Keepwire History"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_rangeBox = new QComboBox;
    m_rangeBox->setObjectName(QStringLiteral("rangeBox"));
    for (const HistoryRange::Choice& c : HistoryRange::Choices)
        m_rangeBox->addItem(QCoreApplication::translate("HistoryRange", c.label));
    auto* rangeLabel = new QLabel(tr("&Range:"));
    rangeLabel->setBuddy(m_rangeBox);
    m_hostBox = new QComboBox;
    m_hostBox->setObjectName(QStringLiteral("hostBox"));
    m_hostBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_hostBox->addItem(tr("All hosts"));
    auto* hostLabel = new QLabel(tr("H&ost:"));
    hostLabel->setBuddy(m_hostBox);
    m_fullScaleBox = new QCheckBox(tr("&Full scale"));
    m_fullScaleBox->setObjectName(QStringLiteral("fullScaleCheckBox"));
    m_fullScaleBox->setToolTip(tr("Scale to the highest round trip instead of the 99th percentile"));
    auto* echoes = button(tr("Export &echoes..."), QStringLiteral("exportEchoesButton"));
    auto* outages = button(tr("Export o&utages..."), QStringLiteral("exportOutagesButton"));
    auto* picture = button(tr("Save &picture..."), QStringLiteral("savePictureButton"));

    auto* top = new QHBoxLayout;
    top->addWidget(rangeLabel);
    top->addWidget(m_rangeBox);
    top->addWidget(hostLabel);
    top->addWidget(m_hostBox);
    top->addWidget(m_fullScaleBox);
    top->addStretch(1);
    top->addWidget(echoes);
    top->addWidget(outages);
    top->addWidget(picture);

    m_plot = new HistoryPlot;
    m_plot->setObjectName(QStringLiteral("historyPlot"));
    m_plot->setAccessibleName(tr("Round-trip times and lost echoes"));
    m_readout = new QLabel;
    m_readout->setObjectName(QStringLiteral("readoutLabel"));
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_stats = new QLabel;
    m_stats->setObjectName(QStringLiteral("statsLabel"));
    m_stats->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_stats->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_stats->setFocusPolicy(Qt::StrongFocus);
    m_stats->setAccessibleName(tr("Statistics"));
    m_outages = new QTreeView;
    m_outages->setObjectName(QStringLiteral("outageList"));
    m_outages->setAccessibleName(tr("Outages"));
    m_outages->setModel(&m_outageModel);
    m_outages->setRootIsDecorated(false);
    m_outages->setUniformRowHeights(true);
    sizeOutageColumns();

    auto* lower = new QSplitter;
    lower->addWidget(m_stats);
    lower->addWidget(m_outages);
    lower->setStretchFactor(1, 1);
    auto* upper = new QWidget;
    auto* plotBox = new QVBoxLayout(upper);
    plotBox->setContentsMargins(0, 0, 0, 0);
    plotBox->addWidget(m_plot, 1);
    plotBox->addWidget(m_readout);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(upper);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);

    m_textTimer.setSingleShot(true);
    m_textTimer.setInterval(TextDelayMs);
    connect(&m_textTimer, &QTimer::timeout, this, [this] { updateText(); });
    m_followTimer.setSingleShot(true);
    m_followTimer.setInterval(FollowDelayMs);
    connect(&m_followTimer, &QTimer::timeout, this, [this] { followNewest(); });
    connect(&m_watch, &HistoryWatch::grew, this, [this] {
        if (!m_followTimer.isActive())
            m_followTimer.start();
    });
    connect(m_plot, &HistoryPlot::scrollRequested, this, [this](qint64 s) { scrollBy(s); });
    connect(m_plot, &HistoryPlot::zoomRequested, this, [this](int steps, qint64 around) { zoom(steps, around); });
    connect(m_plot, &HistoryPlot::oldestRequested, this, [this] { showOldest(); });
    connect(m_plot, &HistoryPlot::newestRequested, this, [this] { showNewest(); });
    connect(m_plot, &HistoryPlot::readoutChanged, m_readout, &QLabel::setText);
    connect(m_rangeBox, &QComboBox::activated, this, [this](int choice) { setRange(choice, m_to - span() / 2); });
    connect(m_hostBox, &QComboBox::activated, this, [this] { showView(); });
    connect(m_fullScaleBox, &QCheckBox::toggled, m_plot, &HistoryPlot::setFullScale);
    connect(m_outages->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showOutage(); });
    connect(echoes, &QPushButton::clicked, this, [this] { chooseExportFile(Export::Echoes); });
    connect(outages, &QPushButton::clicked, this, [this] { chooseExportFile(Export::Outages); });
    connect(picture, &QPushButton::clicked, this, [this] { chooseExportFile(Export::Picture); });

    restoreSettings();
    m_to = now() + 1;
    showView();
    updateText();
    m_plot->setFocus();
}

qint64 HistoryWindow::span() const { return HistoryRange::Choices[size_t(m_choice)].seconds; }

int HistoryWindow::host() const
{
    // The first entry is all hosts; the others are in the order of the
    // loaded hosts.
    const int index = m_hostBox->currentIndex() - 1;
    return index >= 0 && index < m_loaded.data().hosts.size() ? index : HistoryStats::AllHosts;
}

std::optional<QString> HistoryWindow::hostName() const
{
    const int index = host();
    return index >= 0 ? std::optional(m_loaded.data().hosts[index]) : std::nullopt;
}

// From texts as wide as any of each column's: sized to their rows, the
// columns would have the texts of a thousand rows made at every change.
void HistoryWindow::sizeOutageColumns()
{
    QHeaderView* header = m_outages->header();
    header->setStretchLastSection(true);
    const QFontMetrics metrics(m_outages->font());
    QString time = HistoryText::when(0);
    for (QChar& c : time)
        if (c.isDigit())
            c = QLatin1Char('0');
    const QString samples[] = {time, time, HistoryText::duration(qint64{99} * 86400 + qint64{23} * 3600)};
    for (int column = HistoryOutageModel::Start; column <= HistoryOutageModel::Duration; ++column) {
        const QString title = m_outageModel.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int widest = std::max(metrics.horizontalAdvance(samples[column]), metrics.horizontalAdvance(title));
        header->resizeSection(column, widest + 3 * metrics.averageCharWidth());
    }
}

void HistoryWindow::restoreSettings()
{
    const ConfFile::Loaded loaded = ConfFile::load(m_settingsDir);
    if (!loaded.error.isEmpty())
        m_report(loaded.error);
    auto value = [&](const QString& key) {
        const auto found = loaded.values.find(key);
        return found == loaded.values.end() ? QString() : found->second;
    };
    m_choice = HistoryRange::fromKey(value(RangeKey));
    m_rangeBox->setCurrentIndex(m_choice);
    const int width = value(WidthKey).toInt();
    const int height = value(HeightKey).toInt();
    resize(width > 0 && height > 0 ? QSize(width, height) : HistoryWindow::sizeHint());
}

void HistoryWindow::saveSettings()
{
    ConfFile::Values values = ConfFile::load(m_settingsDir).values;
    values[RangeKey] = QString::fromLatin1(HistoryRange::Choices[size_t(m_choice)].key);
    values[WidthKey] = QString::number(width());
    values[HeightKey] = QString::number(height());
    try {
        ConfFile::save(m_settingsDir, values);
    } catch (const UserError& error) {
        m_report(QString::fromStdString(error.what()));
    }
}

void HistoryWindow::closeEvent(QCloseEvent* event)
{
    saveSettings();
    // The window is deleted later, and the module stays: what was loaded
    // goes back to the system now.
    m_loaded.clear();
    m_plot->setView(m_loaded.data(), m_loaded.summary(), m_to - span(), m_to, HistoryStats::AllHosts);
    // The pictures the style drew for this window (header sections, boxes)
    // would leave Qt's pixmap cache a quarter at a time, 30 s apart; those
    // the main window still needs are drawn again.
    QPixmapCache::clear();
    releaseFreed();
    event->accept();
}

// Up to the newest loaded, not to the clock's now: scrolling reads no file
// for the seconds that passed since; End reads them.
void HistoryWindow::scrollBy(qint64 seconds)
{
    m_to = std::min(m_loaded.readAt() + 1, m_to + seconds);
    showView();
}

void HistoryWindow::zoom(int steps, qint64 around)
{
    const int choice = std::clamp(m_choice - steps, 0, int(HistoryRange::Choices.size()) - 1);
    if (choice != m_choice)
        setRange(choice, around);
}

// The instant around stays where it was on the plot.
void HistoryWindow::setRange(int choice, qint64 around)
{
    const qint64 from = m_to - span();
    const double share = std::clamp(double(around - from) / double(span()), 0.0, 1.0);
    m_choice = choice;
    m_rangeBox->setCurrentIndex(choice);
    const qint64 newFrom = around - qint64(std::llround(share * double(span())));
    m_to = std::min(now() + 1, newFrom + span());
    showView();
}

void HistoryWindow::showOldest()
{
    const std::vector<int> months = HistoryMonth::monthsIn(m_folder);
    if (months.empty())
        return;
    m_to = std::min(now() + 1, HistoryMonth::startMs(months.front()) / 1000 + span());
    showView();
}

void HistoryWindow::showNewest()
{
    m_to = now() + 1;
    showView();
}

void HistoryWindow::followNewest()
{
    // A closed window waits to be deleted; one scrolled back stays put.
    if (isVisible() && m_to >= m_loaded.readAt())
        showNewest();
}

void HistoryWindow::updateHosts()
{
    const QString chosen = m_hostBox->currentIndex() > 0 ? m_hostBox->currentText() : QString();
    m_hostBox->clear();
    m_hostBox->addItem(tr("All hosts"));
    for (const QString& name : m_loaded.data().hosts)
        m_hostBox->addItem(name.isEmpty() ? tr("(unnamed)") : name);
    const int index = chosen.isEmpty() ? -1 : int(m_loaded.data().hosts.indexOf(chosen));
    m_hostBox->setCurrentIndex(index + 1);
}

void HistoryWindow::showView()
{
    const LoadedHistory::Read read = m_loaded.show(m_to - span(), m_to, now(), hostName());
    for (const QString& fault : read.newFaults)
        m_report(fault);
    if (read.read) {
        updateHosts();
        releaseFreed();
    }
    m_plot->setView(m_loaded.data(), m_loaded.summary(), m_to - span(), m_to, host());
    m_textTimer.start();
}

void HistoryWindow::updateText()
{
    HistoryData shown = m_loaded.part(m_to - span(), m_to);
    // Read again, the range may name its hosts in another order; one it
    // does not name has no echo in it.
    int chosen = host();
    if (chosen >= 0 && m_loaded.summary().summed()) {
        const qsizetype index = shown.hosts.indexOf(m_loaded.data().hosts[chosen]);
        chosen = int(index >= 0 ? index : shown.hosts.size());
    }
    const HistoryStats s = HistoryStats::of(shown, chosen);
    using HistoryText::milliseconds;
    QString text = tr("Echoes sent: %1, answered: %2, lost: %3 (%4 %)\n")
                       .arg(s.sent)
                       .arg(s.answered)
                       .arg(s.lost)
                       .arg(std::isnan(s.lossPercent) ? QStringLiteral("-") : DecimalText::of(s.lossPercent, 2));
    text += tr("Round trip: min %1, median %2, mean %3, p95 %4, p99 %5, max %6\n")
                .arg(milliseconds(s.minUs), milliseconds(s.medianUs), milliseconds(s.meanUs), milliseconds(s.p95Us),
                     milliseconds(s.p99Us), milliseconds(s.maxUs));
    text += tr("Standard deviation: %1%2\n")
                .arg(milliseconds(s.stdDevUs), s.percentilesExact ? QString() : tr(" (percentiles from a histogram)"));
    text += tr("Jitter: mean difference %1, interarrival (RFC 3550) %2\n")
                .arg(milliseconds(s.meanDifferenceUs), milliseconds(s.interarrivalJitterUs));
    text +=
        tr("Availability: %1 %\n")
            .arg(std::isnan(s.availabilityPercent) ? QStringLiteral("-") : DecimalText::of(s.availabilityPercent, 3));
    text += tr("Outages: %1, the longest %2")
                .arg(s.outages)
                .arg(s.outages > 0 ? HistoryText::duration(s.longestOutage) : QStringLiteral("-"));
    m_stats->setText(text);
    // A label with a name of its own gives assistive technology only that
    // name, not its text.
    m_stats->setAccessibleDescription(text);

    const QModelIndex current = m_outages->currentIndex();
    const qint64 selected = current.isValid() ? m_outageModel.row(current.row()).start : -1;
    {
        const QSignalBlocker quiet(m_outages->selectionModel());
        m_outageModel.setOutages(chosen < 0 ? shown.outages : shown.hostOutages, shown.hosts, chosen);
        const int again = selected >= 0 ? m_outageModel.rowStartingAt(selected) : -1;
        if (again >= 0)
            m_outages->setCurrentIndex(m_outageModel.index(again, 0));
    }

    const HistoryRange::Choice& range = HistoryRange::Choices[size_t(m_choice)];
    const bool latest = m_to >= m_loaded.readAt();
    QString summary = latest
        ? QCoreApplication::translate("HistoryRange", range.spoken) + QStringLiteral(": ")
        : tr("%1 to %2: ").arg(QCoreApplication::translate("HistoryRange", range.label), HistoryText::when(m_to));
    summary += tr("%1 echoes, %2 lost").arg(s.sent).arg(s.lost);
    if (!std::isnan(s.medianUs))
        summary += tr(", median %1").arg(milliseconds(s.medianUs));
    const int longest = m_outageModel.longestRow();
    summary += longest >= 0
        ? tr(", longest outage %1 at %2")
              .arg(HistoryText::duration(m_outageModel.row(longest).seconds),
                   QDateTime::fromSecsSinceEpoch(m_outageModel.row(longest).start).toString(QStringLiteral("HH:mm")))
        : tr(", no outage");
    m_plot->setAccessibleDescription(summary);
    if (m_loaded.summary().summed()) {
        shown = HistoryData();
        releaseFreed();
    }
}

void HistoryWindow::showOutage()
{
    const QModelIndex current = m_outages->currentIndex();
    if (!current.isValid() || !m_outages->selectionModel()->isRowSelected(current.row())) {
        m_plot->selectSpan(0, 0);
        return;
    }
    const HistoryOutageModel::Row& row = m_outageModel.row(current.row());
    m_plot->selectSpan(row.start, row.end());
}

void HistoryWindow::chooseExportFile(Export kind)
{
    const QString day = QDateTime::fromSecsSinceEpoch(m_to).toString(QStringLiteral("yyyy-MM-dd"));
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName(QStringLiteral("exportDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (kind == Export::Picture) {
        dialog->setWindowTitle(tr("Save the plot as a picture"));
        dialog->setNameFilters({tr("PNG picture (*.png)")});
        dialog->setDefaultSuffix(QStringLiteral("png"));
        dialog->selectFile(QStringLiteral("keepwire-history-%1.png").arg(day));
    } else {
        const QString what = kind == Export::Echoes ? QStringLiteral("echoes") : QStringLiteral("outages");
        dialog->setWindowTitle(kind == Export::Echoes ? tr("Export the echoes of the range shown")
                                                      : tr("Export the outages of the range shown"));
        dialog->setNameFilters({QStringLiteral("CSV (*.csv)"), QStringLiteral("JSON (*.json)")});
        dialog->setDefaultSuffix(QStringLiteral("csv"));
        dialog->selectFile(QStringLiteral("keepwire-%1-%2.csv").arg(what, day));
        connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
            dialog->setDefaultSuffix(filter.startsWith(QLatin1String("JSON")) ? QStringLiteral("json")
                                                                              : QStringLiteral("csv"));
        });
    }
    connect(dialog, &QFileDialog::fileSelected, this, [this, kind](const QString& path) { writeExport(kind, path); });
    dialog->open();
}

void HistoryWindow::writeExport(Export kind, const QString& path)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written && kind == Export::Picture) {
        written = m_plot->grab().save(&file, "PNG");
    } else if (written) {
        const HistoryData shown = m_loaded.part(m_to - span(), m_to);
        const bool json = path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
        const QByteArray bytes = kind == Export::Echoes
            ? (json ? HistoryExport::echoesJson(shown) : HistoryExport::echoesCsv(shown))
            : (json ? HistoryExport::outagesJson(shown) : HistoryExport::outagesCsv(shown));
        written = file.write(bytes) == bytes.size();
    }
    if (!written || !file.commit())
        m_report(tr("Cannot write %1: %2. Choose a folder you may write to, or free some space, and "
                    "export again.")
                     .arg(QDir::toNativeSeparators(path), file.errorString()));
}
