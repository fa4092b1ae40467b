// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cues/ReportingCueOutput.h"

#include <cstdio>

void ReportingCueOutput::play(const QString& path)
{
    try {
        m_output.play(path);
        m_deviceFaultReported = false;
    } catch (const CueDeviceError& e) {
        if (m_deviceFaultReported) {
            std::fprintf(stderr, "keepwire: %s\n", e.what());
            return;
        }
        m_deviceFaultReported = true;
        m_report(QString::fromStdString(e.what()));
    }
}
