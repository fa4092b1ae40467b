// SPDX-License-Identifier: GPL-3.0-or-later
// What the History window costs, on a year made by `bench_history --generate
// FOLDER`: its first open (the module loaded, the range read, the first
// paint), a repaint while scrolling at every range, and the resident memory
// while it is open and once it is closed. Run inside scripts/sandbox:
//   bench_history_view FOLDER MODULE
// (MODULE: build/lib/keepwire/keepwire-history.so). Nothing is sent.
#include "historyview/HistoryModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

// A figure of /proc/self/status in MiB: VmRSS, or RssAnon, the part that is
// the program's own (heap, stacks, buffers) and not pages of its libraries'
// files, which the kernel can take back and read again at any time.
double statusMiB(const char* field = "VmRSS:")
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::strlen(field))) / 1024.0;
    return 0;
}

double residentMiB() { return statusMiB(); }
double anonymousMiB() { return statusMiB("RssAnon:"); }

}

int main(int argc, char** argv)
{
    mallopt(M_ARENA_MAX, 1);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_history_view FOLDER MODULE\n");
        return 2;
    }
    QApplication app(argc, argv);
    QTemporaryDir settings;
    // The longest range first, whose read and summing cost the most.
    {
        QFile conf(settings.filePath(QStringLiteral("keepwire.conf")));
        if (!conf.open(QIODevice::WriteOnly) || conf.write("[History]\nRange=1y\n") < 0)
            return 1;
    }
    // The controls the main window has shown already, so that what Qt
    // loads once for them is not counted.
    {
        QWidget warm;
        auto* box = new QVBoxLayout(&warm);
        auto* combo = new QComboBox;
        combo->addItem(QStringLiteral("x"));
        box->addWidget(combo);
        box->addWidget(new QCheckBox(QStringLiteral("x")));
        box->addWidget(new QPushButton(QStringLiteral("x")));
        box->addWidget(new QLabel(QStringLiteral("x")));
        box->addWidget(new QTreeWidget);
        box->addWidget(new QSplitter);
        warm.show();
        warm.grab();
    }
    app.processEvents();
    const double before = residentMiB();
    const double anonymousBefore = anonymousMiB();

    QElapsedTimer timer;
    timer.start();
    QLibrary module(QString::fromLocal8Bit(argv[2]));
    const auto create = reinterpret_cast<HistoryModule::Create>(module.resolve(HistoryModule::CreateName));
    if (!create) {
        std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
        return 1;
    }
    QWidget* window = create(QString::fromLocal8Bit(argv[1]), settings.path(), [](const QString&) {});
    window->show();
    window->grab();
    std::printf("first open at 1 year (module, read, first paint): %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
    app.processEvents();

    auto* plot = window->findChild<QWidget*>(QStringLiteral("historyPlot"));
    auto* range = window->findChild<QComboBox*>(QStringLiteral("rangeBox"));
    double highest = 0;
    for (int choice = 0; choice < range->count(); ++choice) {
        range->setCurrentIndex(choice);
        emit range->activated(choice);
        // From the history's first month, a wheel notch later at a time.
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QApplication::sendEvent(plot, &home);
        std::vector<double> times;
        for (int step = 0; step < 40; ++step) {
            const QPointF middle(plot->width() / 2.0, plot->height() / 2.0);
            QWheelEvent notch(middle, plot->mapToGlobal(middle), QPoint(),
                              QPoint(0, -QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            timer.restart();
            QApplication::sendEvent(plot, &notch);
            plot->repaint();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::printf("wheel step (with any reload) and repaint, %s: median %.2f ms, max %.2f ms\n",
                    qPrintable(range->currentText()), times[times.size() / 2], times.back());
        // The statistics and the outage list follow once the scrolling
        // pauses: what is resident while open counts them.
        QDeadlineTimer settled(1000);
        while (!settled.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        const double resident = residentMiB() - before;
        std::printf("resident while open, %s: +%.2f MiB, of it the program's own (RssAnon) +%.2f MiB\n",
                    qPrintable(range->currentText()), resident, anonymousMiB() - anonymousBefore);
        highest = std::max(highest, resident);
    }
    std::printf("resident while open, highest over the ranges: +%.2f MiB\n", highest);
    const QSize size = window->size();
    window->close();
    app.processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    const double closed = residentMiB();
    std::printf("resident once closed: %+.2f MiB, of it the program's own (RssAnon) %+.2f MiB\n", closed - before,
                anonymousMiB() - anonymousBefore);
    // What any window of that size costs while shown: its pixels.
    QWidget empty;
    empty.resize(size);
    empty.show();
    empty.grab();
    app.processEvents();
    std::printf("for comparison, an empty window of %dx%d while shown: +%.2f MiB\n", size.width(), size.height(),
                residentMiB() - closed);
    return 0;
}
