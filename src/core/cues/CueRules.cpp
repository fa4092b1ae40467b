// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cues/CueRules.h"

#include "core/cues/CueOutput.h"
#include "core/cues/CuePath.h"

#include <QCoreApplication>

#include <array>

namespace CueRules {

namespace {

QString missingFileMessage(size_t index, const QString& path)
{
    static const std::array<const char*, 3> words{QT_TRANSLATE_NOOP("CueRules", "startup"),
                                                  QT_TRANSLATE_NOOP("CueRules", "success"),
                                                  QT_TRANSLATE_NOOP("CueRules", "error")};
    return QCoreApplication::translate("CueRules", "Cannot find file: \"%1\" for your \"%2\" sound.")
        .arg(path, QCoreApplication::translate("CueRules", words.at(index)));
}

}

void checkAtStartup(const StartupCues& cues, const ShowMessage& showError, CueOutput& output)
{
    for (size_t index = 0; index < cues.size(); ++index) {
        const Cue& cue = cues[index];
        if (!cue.on)
            continue;
        if (!CuePath::probe(cue.path))
            showError(missingFileMessage(index, cue.path));
        else if (index == 0)
            output.play(cue.path);
        // An empty path passes the probe, yet names no file.
        if (cue.path.isEmpty())
            showError(missingFileMessage(index, cue.path));
    }
}

void playIfPresent(const Cue& cue, CueOutput& output)
{
    if (cue.on && CuePath::probe(cue.path))
        output.play(cue.path);
}

QString cannotPlay(CueRole role, const QString& path, const QString& reason)
{
    static const std::array<const char*, CueRoleCount> names{QT_TRANSLATE_NOOP("CueRules", "startup"),
                                                             QT_TRANSLATE_NOOP("CueRules", "success"),
                                                             QT_TRANSLATE_NOOP("CueRules", "error")};
    QString why = reason;
    if (!why.endsWith(QLatin1Char('.')))
        why += QLatin1Char('.');
    return QCoreApplication::translate(
               "CueRules",
               "The %1 sound %2 cannot be played: %3\nChoose another file for it, or switch it off, on "
               "the Options page.")
        .arg(QCoreApplication::translate("CueRules", names[static_cast<size_t>(role)]), CuePath::resolve(path), why);
}

}
