// SPDX-License-Identifier: GPL-3.0-or-later
// The History window under the offscreen platform, on a history the
// recorder wrote: what its plot paints for known columns, scrolling and
// zooming by keys, the statistics and outages as text, and the exported
// files' bytes.
#include "../core/history/HistoryFixture.h"
#include "TestFiles.h"
#include "core/history/HistoryExport.h"
#include "core/history/HistoryStats.h"
#include "core/history/HistorySummary.h"
#include "core/settings/ConfFile.h"
#include "historyview/HistoryPlot.h"
#include "historyview/HistoryWindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr qint64 Minute = 60'000;

// An hour ending at endMs: an echo every 5 s to a.example for 40 minutes,
// minutes 20 to 30 all lost, 10 ms each answered one; then nothing.
void recordHour(Recording& rec, qint64 endMs)
{
    rec.clock.setWall(endMs - 60 * Minute);
    rec.recorder->beginRun(true);
    for (int i = 0; i < 40 * 12; ++i) {
        const int minute = i / 12;
        if (minute >= 20 && minute < 30)
            rec.failed(QStringLiteral("a.example"));
        else
            rec.replied(QStringLiteral("a.example"), 10'000);
        rec.clock.advance(5000);
    }
    rec.recorder->endRun();
}

bool isRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }
bool isGrey(QRgb c, QRgb base)
{
    return std::abs(qRed(c) - qGreen(c)) < 12 && std::abs(qGreen(c) - qBlue(c)) < 12 && qGray(c) < qGray(base) - 20;
}

}

class tst_HistoryWindow : public QObject {
    Q_OBJECT

private slots:
    void plotPaintsTheColumns_data();
    void plotPaintsTheColumns();
    void keysScrollAndZoom();
    void statisticsAndOutagesAreText_data();
    void statisticsAndOutagesAreText();
    void exportsWriteTheRangeShown_data();
    void exportsWriteTheRangeShown();
    void viewOfTheNewestTakesInWhatIsRecorded_data();
    void viewOfTheNewestTakesInWhatIsRecorded();

private:
    std::unique_ptr<HistoryWindow> window(const Recording& rec, const char* range = "1h");
    QTemporaryDir m_settings;
    QStringList m_reports;
};

std::unique_ptr<HistoryWindow> tst_HistoryWindow::window(const Recording& rec, const char* range)
{
    ConfFile::save(m_settings.path(), {{QStringLiteral("History/Range"), QString::fromLatin1(range)}});
    auto w = std::make_unique<HistoryWindow>(rec.folder(), m_settings.path(),
                                             [this](const QString& text) { m_reports.append(text); });
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

void tst_HistoryWindow::plotPaintsTheColumns_data()
{
    QTest::addColumn<qint64>("bucketSeconds");
    QTest::newRow("from the echoes") << qint64{0};
    // Shorter than a column, so that every column has a bucket.
    QTest::newRow("summed up") << qint64{5};
}

void tst_HistoryWindow::plotPaintsTheColumns()
{
    QFETCH(qint64, bucketSeconds);
    const qint64 endMs = msAt("2027-01-05T15:00:00Z");
    Recording rec(endMs);
    recordHour(rec, endMs);
    HistoryData data = rec.read();
    const HistorySummary summary =
        bucketSeconds > 0 ? HistorySummary(data, bucketSeconds, HistoryStats::AllHosts) : HistorySummary();
    if (bucketSeconds > 0)
        data.echoes.clear();
    HistoryPlot plot;
    plot.resize(500, 220);
    plot.setFullScale(true);
    plot.setView(data, summary, endMs / 1000 - 3600, endMs / 1000, HistoryStats::AllHosts);
    const QImage image = plot.grab().toImage();
    const QRgb base = plot.palette().color(QPalette::Base).rgb();

    // The plot area: where the base colour begins on a row with no label.
    const int row = image.height() * 3 / 4;
    int left = 0;
    while (left < image.width() && image.pixel(left, row) != base)
        ++left;
    int right = image.width() - 1;
    while (right > left && image.pixel(right, 10) == plot.palette().color(QPalette::Window).rgb())
        --right;
    QVERIFY(left < image.width() / 3);
    const int area = right - left + 1;
    auto at = [&](int minute) { return left + area * minute / 60; };

    // Minutes 20 to 30: every echo lost, red the whole height.
    for (const int y : {6, image.height() / 2, row})
        QVERIFY2(isRed(image.pixel(at(25), y)), qPrintable(QString::number(image.pixel(at(25), y), 16)));
    // Answered: no red at the top, the median's line in the column.
    QVERIFY(!isRed(image.pixel(at(10), 6)));
    bool line = false;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb c = image.pixel(at(10), y);
        line = line || (qBlue(c) > qRed(c) + 60 && qGray(c) < 140);
    }
    QVERIFY(line);
    // After the run: no data, grey top to bottom.
    QVERIFY(isGrey(image.pixel(at(50), 6), base));
    QVERIFY(isGrey(image.pixel(at(50), row), base));
}

void tst_HistoryWindow::keysScrollAndZoom()
{
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    Recording rec(nowMs);
    recordHour(rec, nowMs - 58 * Minute);
    auto w = window(rec);
    w->show();
    auto* plot = w->findChild<HistoryPlot*>(QStringLiteral("historyPlot"));
    auto* range = w->findChild<QComboBox*>(QStringLiteral("rangeBox"));
    QCOMPARE(range->currentText(), QStringLiteral("1 hour"));
    QTRY_VERIFY(plot->accessibleDescription().startsWith(QLatin1String("Last hour: 0 echoes")));

    QTest::keyClick(plot, Qt::Key_PageUp);
    QTRY_VERIFY2(plot->accessibleDescription().startsWith(QLatin1String("1 hour to ")),
                 qPrintable(plot->accessibleDescription()));
    // The recorded 40 minutes lie in the hour before.
    QVERIFY2(plot->accessibleDescription().contains(
                 QLatin1String(": 480 echoes, 120 lost, median 10.0 ms, longest outage 10 min at ")),
             qPrintable(plot->accessibleDescription()));

    QTest::keyClick(plot, Qt::Key_Minus);
    QCOMPARE(range->currentText(), QStringLiteral("6 hours"));
    QTRY_VERIFY2(plot->accessibleDescription().contains(QLatin1String(": 480 echoes, 120 lost")),
                 qPrintable(plot->accessibleDescription()));
    QTest::keyClick(plot, Qt::Key_Plus);
    QCOMPARE(range->currentText(), QStringLiteral("1 hour"));

    auto* readout = w->findChild<QLabel*>(QStringLiteral("readoutLabel"));
    QTest::keyClick(plot, Qt::Key_Left);
    const QString first = readout->text();
    QVERIFY(!first.isEmpty());
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(plot, Qt::Key_Left);
    QVERIFY(readout->text() != first);

    QTest::keyClick(plot, Qt::Key_End);
    QTRY_VERIFY(plot->accessibleDescription().startsWith(QLatin1String("Last hour: 0 echoes")));
}

void tst_HistoryWindow::statisticsAndOutagesAreText_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<bool>("oneHost");
    // Where d.example was pinged each second for long, in the margin loaded
    // but not in the range shown: the window keeps those echoes only summed
    // up, and reads the range again for the figures.
    QTest::addColumn<int>("busyDaysAgo");
    QTest::newRow("6 hours") << "6h" << false << 0;
    QTest::newRow("7 days") << "7d" << false << 0;
    QTest::newRow("7 days, summed up") << "7d" << false << 9;
    QTest::newRow("1 year, summed up") << "1y" << false << 450;
    // Its index among the hosts read again is not the one loaded first.
    QTest::newRow("1 year, summed up, one host") << "1y" << true << 450;
}

void tst_HistoryWindow::statisticsAndOutagesAreText()
{
    QFETCH(QString, range);
    QFETCH(bool, oneHost);
    QFETCH(int, busyDaysAgo);
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    Recording rec(nowMs);
    // Hosts long before, in the margin loaded: b.example in no month read
    // again for the year shown, c.example in the one before it.
    for (const auto& [days, host] : {std::pair{500, "b.example"}, std::pair{400, "c.example"}}) {
        rec.clock.setWall(nowMs - qint64{days} * 86'400'000);
        rec.recorder->beginRun(true);
        rec.replied(QString::fromLatin1(host), 1000);
        rec.recorder->endRun();
        rec.remake();
    }
    if (busyDaysAgo > 0) {
        rec.clock.setWall(nowMs - qint64{busyDaysAgo} * 86'400'000);
        rec.recorder->beginRun(true);
        for (int i = 0; i < 40'000; ++i) {
            rec.replied(QStringLiteral("d.example"), 2000);
            rec.clock.advance(1000);
        }
        rec.recorder->endRun();
        rec.remake();
    }
    rec.recorder->setRetentionMonths(24);
    recordHour(rec, nowMs);
    auto w = window(rec, range.toLatin1().constData());
    w->show();
    auto* stats = w->findChild<QLabel*>(QStringLiteral("statsLabel"));
    if (oneHost) {
        // c.example first, with no echo in the range, so that each choice
        // shows in the text.
        auto* hosts = w->findChild<QComboBox*>(QStringLiteral("hostBox"));
        for (const auto& [host, sent] : {std::pair{"c.example", "0"}, std::pair{"a.example", "480"}}) {
            const int index = hosts->findText(QString::fromLatin1(host));
            QVERIFY(index > 0);
            hosts->setCurrentIndex(index);
            emit hosts->activated(index);
            QTRY_VERIFY2(stats->text().startsWith(QStringLiteral("Echoes sent: %1,").arg(QLatin1String(sent))),
                         qPrintable(stats->text()));
        }
    }
    QVERIFY2(stats->text().startsWith(QLatin1String("Echoes sent: 480, answered: 360, lost: 120 (25.00 %)\n"
                                                    "Round trip: min 10.0 ms, median 10.0 ms, mean 10.0 ms, "
                                                    "p95 10.0 ms, p99 10.0 ms, max 10.0 ms\n")),
             qPrintable(stats->text()));
    QVERIFY2(stats->text().endsWith(QLatin1String("Outages: 1, the longest 10 min")), qPrintable(stats->text()));
    // As a screen reader has them.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(stats);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Statistics"));
    QCOMPARE(spoken->text(QAccessible::Description), stats->text());
    const QAbstractItemModel* list = w->findChild<QAbstractItemView*>(QStringLiteral("outageList"))->model();
    QCOMPARE(list->rowCount(), 1);
    const auto cell = [list](int column) { return list->index(0, column).data().toString(); };
    const qint64 start = (nowMs - 40 * Minute) / 1000;
    QCOMPARE(cell(0), QDateTime::fromSecsSinceEpoch(start).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(cell(2), QStringLiteral("10 min"));
    QCOMPARE(cell(3), QStringLiteral("a.example"));
    // A row selected marks its span in the plot; none selected, none marked.
    auto* view = w->findChild<QAbstractItemView*>(QStringLiteral("outageList"));
    auto* plot = w->findChild<QWidget*>(QStringLiteral("historyPlot"));
    const QImage unmarked = plot->grab().toImage();
    view->setCurrentIndex(list->index(0, 0));
    QVERIFY(view->selectionModel()->isRowSelected(0));
    QVERIFY(plot->grab().toImage() != unmarked);
    view->clearSelection();
    QCOMPARE(plot->grab().toImage(), unmarked);
    QVERIFY(m_reports.isEmpty());
}

void tst_HistoryWindow::exportsWriteTheRangeShown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::newRow("echoes csv") << "exportEchoesButton"
                                << "echoes.csv";
    QTest::newRow("echoes json") << "exportEchoesButton"
                                 << "echoes.json";
    QTest::newRow("outages csv") << "exportOutagesButton"
                                 << "outages.csv";
    QTest::newRow("outages json") << "exportOutagesButton"
                                  << "outages.json";
    QTest::newRow("picture") << "savePictureButton"
                             << "plot.png";
}

void tst_HistoryWindow::exportsWriteTheRangeShown()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    Recording rec(nowMs);
    recordHour(rec, nowMs + 2 * Minute);
    // Before the hour shown: left out.
    rec.clock.setWall(nowMs - qint64{3} * 60 * Minute);
    rec.recorder->beginRun(true);
    rec.failed(QStringLiteral("b.example"));
    rec.recorder->endRun();
    auto w = window(rec, "1h");
    w->show();
    w->findChild<QPushButton*>(button)->click();
    auto* dialog = w->findChild<QFileDialog*>(QStringLiteral("exportDialog"));
    QVERIFY(dialog);
    QTemporaryDir out;
    const QString path = out.filePath(file);
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
    const QByteArray bytes = TestFiles::read(path);

    const HistoryData shown = rec.read(nowMs - 59 * Minute, nowMs + 1000);
    if (file.endsWith(QLatin1String(".png"))) {
        QVERIFY(bytes.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(bytes).size(), w->findChild<HistoryPlot*>()->size());
    } else {
        const bool json = file.endsWith(QLatin1String(".json"));
        const QByteArray expected = file.startsWith(QLatin1String("echoes"))
            ? (json ? HistoryExport::echoesJson(shown) : HistoryExport::echoesCsv(shown))
            : (json ? HistoryExport::outagesJson(shown) : HistoryExport::outagesCsv(shown));
        QCOMPARE(bytes, expected);
        QVERIFY(!bytes.contains("b.example"));
    }
    QVERIFY(m_reports.isEmpty());
}

void tst_HistoryWindow::viewOfTheNewestTakesInWhatIsRecorded_data()
{
    QTest::addColumn<bool>("recordedBefore");
    QTest::newRow("an hour recorded") << true;
    // As at a first start: the history's folder is made by the first echo.
    QTest::newRow("opened before the first echo") << false;
}

// Open on the newest, the window follows the recorder: an answered echo
// and a lost one recorded while it is open are counted within moments.
void tst_HistoryWindow::viewOfTheNewestTakesInWhatIsRecorded()
{
    QFETCH(bool, recordedBefore);
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    Recording rec(nowMs);
    if (recordedBefore)
        recordHour(rec, nowMs);
    QCOMPARE(QDir(rec.folder()).exists(), recordedBefore);
    auto w = window(rec);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const auto* stats = w->findChild<QLabel*>(QStringLiteral("statsLabel"));
    // The hour shown began a moment after the first echo.
    const auto counts = [stats] {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Echoes sent: (\\d+), answered: \\d+, lost: (\\d+) "))
                .match(stats->text());
        return m.hasMatch() ? std::pair{m.captured(1).toInt(), m.captured(2).toInt()} : std::pair{-1, -1};
    };
    QTRY_VERIFY(counts().first >= (recordedBefore ? 479 : 0));
    const auto [sent, lost] = counts();

    rec.clock.setWall(QDateTime::currentMSecsSinceEpoch() - 1000);
    rec.recorder->beginRun(true);
    rec.replied(QStringLiteral("a.example"), 10'000);
    QTRY_COMPARE(counts(), std::pair(sent + 1, lost));
    rec.failed(QStringLiteral("a.example"));
    QTRY_COMPARE(counts(), std::pair(sent + 2, lost + 1));
}

QTEST_MAIN(tst_HistoryWindow)
#include "tst_historywindow.moc"
