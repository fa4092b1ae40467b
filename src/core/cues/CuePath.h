// Sound-cue paths are held in lower case, but Linux file names are
// case-sensitive: these find the file a lower-cased path stands for, so a
// file picked as Sounds/Ding.WAV still plays from the field's sounds/ding.wav.
#pragma once

#include <QString>

namespace CuePath {

// The path as it stands when it names something. Otherwise each component
// is matched against its directory ignoring case: an exact match first, else
// the one entry that matches. When a component has no such match, or two or
// more that differ from it only in case, the path is returned as given.
// A relative path stays relative to the current directory.
QString resolve(const QString& path);

// Whether the cue's file can be opened for reading as a regular file.
// An empty path passes.
bool probe(const QString& path);

}
