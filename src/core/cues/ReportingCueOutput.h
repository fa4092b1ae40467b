// SPDX-License-Identifier: GPL-3.0-or-later
// Plays through another output, so that a sound device that cannot be had
// never ends the step that plays a cue: its fault is reported once, and again
// only after a cue has played or the cue settings changed; meanwhile only a
// fault of another cause is written, to standard error. A refused file is let
// through as before.
#pragma once

#include "core/cues/CueOutput.h"

#include <QString>

#include <functional>

class ReportingCueOutput final : public CueOutput {
public:
    using Report = std::function<void(const QString& text)>;
    ReportingCueOutput(CueOutput& output, Report report) : m_output(output), m_report(std::move(report)) {}

    void play(const QString& path) override;
    void cueSettingsChanged() { m_deviceFaultReported = false; }

private:
    CueOutput& m_output;
    Report m_report;
    bool m_deviceFaultReported = false;
    QString m_lastFault;  // the sound system's words, as last told
};
