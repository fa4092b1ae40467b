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
        QString why = QString::fromStdString(e.what());
        if (m_deviceFaultReported) {
            // The same fault at each cue, a day of them a minute apart, would
            // say nothing new; another one goes to standard error.
            if (why != m_lastFault)
                std::fprintf(stderr, "keepwire: %s\n", e.what());
            m_lastFault = why;
            return;
        }
        m_deviceFaultReported = true;
        m_lastFault = why;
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
