#include "core/cues/CueRules.h"

#include "core/cues/CuePath.h"

namespace CueCheck {

namespace {

QString MissingFileMessage(int index, const QString& path)
{
    static const char* const words[CueCount] = {"startup", "success", "error"};
    return QStringLiteral("Cannot find file: \"%1\" for your \"%2\" sound.").arg(path, QLatin1String(words[index]));
}

}

void AtStartup(const std::function<Cue(int index)>& cue, const ShowMessage& showError, const Player& play)
{
    for (int index = 0; index < CueCount; ++index) {
        const Cue current = cue(index);
        if (!current.On)
            continue;
        if (!ProbeCue(current.Path))
            showError(MissingFileMessage(index, current.Path));
        else if (index == 0)
            play(current.Path);
        // An empty path passes the probe, yet names no file.
        if (current.Path.isEmpty())
            showError(MissingFileMessage(index, current.Path));
    }
}

void PlayIfPresent(bool on, const QString& path, const Player& play)
{
    if (on && ProbeCue(path))
        play(path);
}

}
