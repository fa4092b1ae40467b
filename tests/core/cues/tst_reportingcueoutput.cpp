// SPDX-License-Identifier: GPL-3.0-or-later
// A sound device that cannot be had is told once, not at every cue, and
// never ends the step that plays a cue; a refused file still does.
#include "core/cues/ReportingCueOutput.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Plays by a script: "ok", "device" (no device), "busy" (the device of
// another cause) or "file" (a refused file).
struct ScriptedOutput : CueOutput {
    QStringList outcomes;
    void play(const QString&) override
    {
        const QString outcome = outcomes.takeFirst();
        if (outcome == QLatin1String("device"))
            throw CueDeviceError("ALSA: Couldn't open audio device");
        if (outcome == QLatin1String("busy"))
            throw CueDeviceError("ALSA: Device or resource busy");
        if (outcome == QLatin1String("file"))
            throw std::runtime_error("not a Waveform file");
    }
};

// What the process writes to standard error while it lives.
class StandardError {
public:
    StandardError()
    {
        std::fflush(stderr);
        m_file.open();
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardError() { restore(); }
    QStringList lines()
    {
        restore();
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

}

class ReportingCueOutputTest : public QObject {
    Q_OBJECT

private slots:
    void reportsOnce_data()
    {
        QTest::addColumn<QStringList>("steps");  // an outcome, or "changed" for a cue setting
        QTest::addColumn<int>("reports");
        QTest::addColumn<QStringList>("written");  // to standard error
        QTest::newRow("fault at every cue")
            << QStringList{"device", "device", "device", "device"} << 1 << QStringList{};
        QTest::newRow("another cause meanwhile")
            << QStringList{"device", "device", "busy", "busy", "device"} << 1
            << QStringList{"keepwire: ALSA: Device or resource busy", "keepwire: ALSA: Couldn't open audio device"};
        QTest::newRow("again after a cue played")
            << QStringList{"device", "device", "ok", "device"} << 2 << QStringList{};
        QTest::newRow("again after the cue settings changed")
            << QStringList{"device", "device", "changed", "device"} << 2 << QStringList{};
        QTest::newRow("working device") << QStringList{"ok", "ok"} << 0 << QStringList{};
    }
    void reportsOnce()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, reports);
        QFETCH(QStringList, written);
        ScriptedOutput device;
        QStringList told;
        ReportingCueOutput output(device, [&](const QString& text) { told << text; });
        StandardError standardError;
        for (const QString& step : steps) {
            if (step == QLatin1String("changed")) {
                output.cueSettingsChanged();
                continue;
            }
            device.outcomes << step;
            output.play(QStringLiteral("ding.wav"));  // never throws for the device
        }
        QCOMPARE(standardError.lines(), written);
        QCOMPARE(told.size(), reports);
        if (reports > 0)
            QCOMPARE(told.constFirst(),
                     QStringLiteral("ALSA: Couldn't open audio device.\nNo sound device could be opened; the cue "
                                    "sounds stay silent until one is available. Switch them off on the Options "
                                    "page"));
    }

    void refusedFileIsLetThrough()
    {
        ScriptedOutput device;
        device.outcomes << QStringLiteral("file");
        ReportingCueOutput output(device, [](const QString&) { QFAIL("a refused file is no device fault"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, output.play(QStringLiteral("text.wav")));
    }
};

QTEST_GUILESS_MAIN(ReportingCueOutputTest)
#include "tst_reportingcueoutput.moc"
