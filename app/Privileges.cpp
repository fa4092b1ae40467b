// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Privileges.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Set once, before any child is started.
rlimit startingDescriptorLimit{};
bool descriptorLimitRaised = false;

bool holdsAny()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, sets) != 0)
        return true;
    for (const __user_cap_data_struct& set : sets) {
        if (set.permitted || set.effective || set.inheritable)
            return true;
    }
    return false;
}

}

int Privileges::dropAll()
{
    // Raw system calls: libcap would be one more library for three words.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capset, &header, none) != 0) {
        // Where capset itself is filtered out, holding nothing is as good.
        const int error = errno;
        if (holdsAny())
            return error;
    }
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return errno;
    return holdsAny() ? EPERM : 0;
}

void Privileges::raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    startingDescriptorLimit = limit;
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        std::fprintf(stderr, "keepwire: cannot raise the limit of open files: %s\n", std::strerror(errno));
        return;
    }
    descriptorLimitRaised = true;
}

void Privileges::restoreForChild()
{
    if (descriptorLimitRaised)
        ::setrlimit(RLIMIT_NOFILE, &startingDescriptorLimit);
}
