#include "platform/singleinstance.h"
#include "platform/appfolder.h"

#include <QLockFile>
#include <memory>

namespace {
std::unique_ptr<QLockFile> g_lock;
}

bool AcquireSingleInstance(const QString& name)
{
    if (g_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(AppFolderPath() + name + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // a lock left by a crashed run is taken over (checked by process id)
    if (lock->tryLock(0)) {
        g_lock = std::move(lock);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

void ReleaseSingleInstance()
{
    g_lock.reset();
}
