// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cues/ReportingCueOutput.h"

#include <QCoreApplication>

#include <cstdio>
#include <utility>

void ReportingCueOutput::play(const QString& path)
{
    try {
        m_output.play(path);
        m_deviceFaultReported = false;
    } catch (const CueDeviceError& e) {
        QString why = QString::fromStdString(e.what());
        const QString lastFault = std::exchange(m_lastFault, why);
        if (m_deviceFaultReported) {
            // The same fault at each cue, a day of them a minute apart, would
            // say nothing new; another one goes to standard error.
            if (why != lastFault)
                std::fprintf(stderr, "keepwire: %s\n", e.what());
            return;
        }
        m_deviceFaultReported = true;
        // The sound system's words, then what they mean for the user.
        if (!why.endsWith(QLatin1Char('.')))
            why += QLatin1Char('.');
        m_report(
            why
            + QCoreApplication::translate("ReportingCueOutput",
                                          "\nNo sound device could be opened; the cue sounds stay silent until one is "
                                          "available. Switch them off on the Options page"));
    }
}
