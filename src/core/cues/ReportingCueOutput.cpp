// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cues/ReportingCueOutput.h"

#include <QCoreApplication>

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
        // The sound system's words, then what they mean for the user.
        QString why = QString::fromStdString(e.what());
        if (!why.endsWith(QLatin1Char('.')))
            why += QLatin1Char('.');
        m_report(
            why
            + QCoreApplication::translate("ReportingCueOutput",
                                          "\nNo sound device could be opened; the cue sounds stay silent until one is "
                                          "available. Switch them off on the Options page"));
    }
}
