// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetSandbox.h"

#include <QFile>
#include <QTemporaryFile>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <net/if.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "NetSandbox: %s: %s\n", what, std::strerror(errno));
    std::abort();
}

// Returns false when either the open or the write fails, which lets isolate() try a second value
// before giving up. The kernel checks a sysctl value at the write, so a refused range shows up
// there and not at the open.
bool tryWriteProc(const char* path, const char* value)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const ssize_t n = ::write(fd, value, std::strlen(value));
    ::close(fd);
    return n >= 0;
}

void writeProc(const char* path, const char* value)
{
    if (!tryWriteProc(path, value))
        fail(path);
}

void loopbackUp()
{
    // The socket is only a handle for the ioctls; nothing is sent through it.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        fail("socket");
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    // Reads the current flags first, so that setting them below adds two bits and keeps the rest.
    if (::ioctl(fd, SIOCGIFFLAGS, &ifr) < 0)
        fail("SIOCGIFFLAGS lo");
    ifr.ifr_flags |= IFF_UP | IFF_RUNNING;
    if (::ioctl(fd, SIOCSIFFLAGS, &ifr) < 0)
        fail("SIOCSIFFLAGS lo");
    ::close(fd);
}

}

void NetSandbox::isolate()
{
    // unshare() moves only the calling thread, and threads started later inherit its namespaces,
    // hence the call before the application object exists.
    if (::unshare(CLONE_NEWNET | CLONE_NEWNS) < 0)
        fail("unshare (run the suite through scripts/sandbox or as root)");
    // The copied mounts may still be shared with the parent namespace. Without this, the bind
    // mounts of useEtcFile() could spread to the host's /etc.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) < 0)
        fail("making mounts private");
    loopbackUp();
    // In a user namespace only gid 0 is mapped, and the wide range is refused.
    if (!tryWriteProc("/proc/sys/net/ipv4/ping_group_range", "0 2147483647"))
        writeProc("/proc/sys/net/ipv4/ping_group_range", "0 0");
    setIgnoreEcho(false);
}

void NetSandbox::setIgnoreEcho(bool ignore)
{
    writeProc("/proc/sys/net/ipv4/icmp_echo_ignore_all", ignore ? "1" : "0");
}

void NetSandbox::setIgnoreEcho6(bool ignore)
{
    writeProc("/proc/sys/net/ipv6/icmp/echo_ignore_all", ignore ? "1" : "0");
}

void NetSandbox::addLoopbackAddress6(const char* address)
{
    // <linux/ipv6.h>'s in6_ifreq, which cannot be included beside <netinet/in.h>.
    struct {
        in6_addr address;
        uint32_t prefixLength;
        int interfaceIndex;
    } request{};
    if (::inet_pton(AF_INET6, address, &request.address) != 1)
        fail("addLoopbackAddress6: not an IPv6 address");
    request.prefixLength = 128;
    request.interfaceIndex = static_cast<int>(::if_nametoindex("lo"));
    const int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || request.interfaceIndex == 0)
        fail("addLoopbackAddress6: socket");
    // EEXIST counts as success, so a test may add the same address twice.
    if (::ioctl(fd, SIOCSIFADDR, &request) < 0 && errno != EEXIST)
        fail("addLoopbackAddress6: SIOCSIFADDR");
    ::close(fd);
}

bool NetSandbox::useEtcFile(const char* name, const QByteArray& content)
{
    // Keeps each temporary file until the process exits or a later call for the same target
    // replaces it. "hosts" and "resolv.conf" have separate entries and can be covered together.
    static std::map<std::string, std::unique_ptr<QTemporaryFile>> files;
    const std::string target = std::string("/etc/") + name;
    ::umount2(target.c_str(), MNT_DETACH);  // an earlier one of ours, if any
    // A bind mount needs an existing target. Checking after the unmount tests the system's own
    // file, not an earlier cover.
    if (::access(target.c_str(), F_OK) != 0)
        return false;
    auto& file = files[target];
    file = std::make_unique<QTemporaryFile>();
    // Without the flush, content could still sit in Qt's buffer, and readers of the mounted file
    // would miss it.
    if (!file->open() || file->write(content) != content.size() || !file->flush())
        fail("writing a file for /etc");
    if (::mount(QFile::encodeName(file->fileName()).constData(), target.c_str(), nullptr, MS_BIND, nullptr) < 0)
        fail("bind-mounting a file over /etc");
    return true;
}

void NetSandbox::useHostsFile(const QByteArray& content)
{
    if (!useEtcFile("hosts", content))
        fail("finding /etc/hosts");
}
