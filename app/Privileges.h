// SPDX-License-Identifier: GPL-3.0-or-later
// Giving up the rights the program was started with, once its ICMP socket is
// open.
#pragma once

namespace Privileges {

// Empties the permitted, effective and inheritable capability sets (the
// ambient set follows) and sets no_new_privs, so no program started later
// gains any either. 0, or the system's error code. Capabilities belong to a
// thread: call it before any other thread exists.
int dropAll();

}
