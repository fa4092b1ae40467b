// SPDX-License-Identifier: GPL-3.0-or-later
// Where a sound cue's file is. A relative cue path names a file in the
// user's Keepwire data folder or, failing that, among the sounds that came
// with the program; never one in the working directory, which depends on how
// the program was started. Cue paths are held in lower case, but Linux file
// names are case-sensitive: so a file picked as Sounds/Ding.WAV still plays
// from the field's sounds/ding.wav.
#pragma once

#include <QString>
#include <QStringList>

namespace CuePath {

// The user's own folder: $XDG_DATA_HOME/keepwire, by default
// ~/.local/share/keepwire.
QString userDir();

// The folders a relative cue path is looked for in, in order: userDir(),
// then ../share/keepwire from programDir (the sounds installed beside the
// program, also in its build tree), then keepwire in each of $XDG_DATA_DIRS
// (by default /usr/local/share and /usr/share). Relative entries of the XDG
// variables are ignored, as the XDG rules say.
QStringList searchDirs(const QString& programDir);
// The same from the running program's directory.
QStringList searchDirs();

// An absolute path as it stands when it names something. Otherwise each
// component is matched against its directory ignoring case: an exact match
// first, else the one entry that matches. When a component has no such
// match, or two or more that differ from it only in case, an absolute path is
// returned as given. A relative path is looked for in each of dirs in turn
// the same way; when none has it, it is returned below the first of them.
QString resolve(const QString& path, const QStringList& dirs);
QString resolve(const QString& path);

// Whether the cue's file can be opened for reading as a regular file.
// An empty path passes.
bool probe(const QString& path);

// Copies each sound the default settings name into the first of dirs
// (the user's folder) when that lacks it, from the first of the others that
// has it. A file of that name in any case, even a link, is the user's and is
// left alone: a second spelling would make the lower-cased cue name
// ambiguous. Returns false when a copy could not be made; the installed file
// is found all the same.
bool placeDefaultSounds(const QStringList& dirs);
// The same with searchDirs(); the program does it on each start.
bool placeDefaultSounds();

}
