// SPDX-License-Identifier: GPL-3.0-or-later
// Giving up the rights the program was started with, once its ICMP socket is
// open; the limits it raised, given back to the programs it starts.
#pragma once

namespace Privileges {

// Empties the permitted, effective and inheritable capability sets (the
// ambient set follows) and sets no_new_privs, so no program started later
// gains any either. 0, or the system's error code. Capabilities belong to a
// thread: call it before any other thread exists.
int dropAll();

// Raises the soft limit of open files to the hard one: Qt's threads each
// make a GLib context, which aborts the program when no descriptor is left.
// The limit the program was started with is kept for the programs it starts.
void raiseDescriptorLimit();
// In a program's child, between fork and exec (async-signal-safe): the
// limits back as the program was started with.
void restoreForChild();

}
