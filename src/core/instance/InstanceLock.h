// SPDX-License-Identifier: GPL-3.0-or-later
// The lock file beside the settings. Whoever holds it holds an flock() on it,
// which the kernel lets go of when the process ends however it ends: a file
// left by a killed instance, copied from another machine or cut short by a
// power cut is free whatever it contains.
#pragma once

#include <QString>

class InstanceLock {
public:
    enum class Outcome {
        Held,           // this process holds it now
        HeldElsewhere,  // a running process holds it
        InTheWay,       // something that is no lock stands at the name (unreadable, a directory)
        Failed,         // no lock can be made here (read-only directory, say)
    };

    explicit InstanceLock(const QString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome tryLock();
    // Removes what stands in the way: a file or an empty directory, never
    // anything inside one. 0, or the system's reason it stays.
    int removeObstacle();

    QString fileName() const { return m_path; }
    // The process id the holder wrote into the file; 0 when there is none.
    qint64 holder() const;

private:
    QString m_path;
    int m_fd = -1;
};
