// SPDX-License-Identifier: GPL-3.0-or-later
// The History window: the plot of a range (1 hour to 1 year, scrolled and
// zoomed), all hosts or one, the readout under the cursor, the range's
// statistics and outages as text, and its export. LoadedHistory has the
// range shown at hand.
// Its size and range are kept in keepwire.conf ("History" group).
#pragma once

#include "core/history/HistoryWatch.h"
#include "core/history/LoadedHistory.h"
#include "historyview/HistoryOutageModel.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class HistoryPlot;
class QCheckBox;
class QComboBox;
class QLabel;
class QTreeView;

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    using Report = std::function<void(const QString& text)>;

    // folder: the history's; settingsDir: keepwire.conf's. Errors go to report.
    HistoryWindow(QString folder, QString settingsDir, Report report, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {900, 640}; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Export { Echoes, Outages, Picture };

    void sizeOutageColumns();
    void restoreSettings();
    void saveSettings();
    void scrollBy(qint64 seconds);
    void zoom(int steps, qint64 around);
    void setRange(int choice, qint64 around);
    void showOldest();
    void showNewest();
    void followNewest();
    void showView();
    void updateHosts();
    void updateText();
    void showOutage();
    void chooseExportFile(Export kind);
    void writeExport(Export kind, const QString& path);
    int host() const;
    std::optional<QString> hostName() const;
    qint64 span() const;

    const QString m_folder;
    const QString m_settingsDir;
    const Report m_report;

    LoadedHistory m_loaded;
    int m_choice;
    qint64 m_to = 0;  // the view is [m_to - span(), m_to)

    QComboBox* m_rangeBox;
    QComboBox* m_hostBox;
    QCheckBox* m_fullScaleBox;
    HistoryPlot* m_plot;
    QLabel* m_readout;
    QLabel* m_stats;
    HistoryOutageModel m_outageModel;
    QTreeView* m_outages;
    // Statistics and outages wait for scrolling to pause.
    QTimer m_textTimer;
    // A view of the newest takes in what is recorded while it is open, at
    // most once a second.
    HistoryWatch m_watch;
    QTimer m_followTimer;
};
