// The single-instance lock on POSIX: flock on a file in a private folder.
// The file is removed at release, so a starting instance may open a file
// that the ending one then removes; after locking, the file must still be the
// one at the path, else the lock protects nothing and the open is retried.
#include "host/instance_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/call_log.h"

void (*HOSTinstanceLockOpenedHook)() = nullptr;

namespace {

constexpr int LockAttempts = 16;

// The lock is the process's: the engine's reset leaves it alone.
struct LockState {
    int folderFd = -1;   // the folder holding the lock file
    int fileFd = -1;     // the locked file
    std::string folder;  // the folder's path and the file's name in it
    std::string name;
    std::string error;
    bool forgottenInChildren = false;  // the fork handler below is installed
};
LockState gLock;

bool fail(const std::string& what) {
    gLock.error = what + ": " + std::strerror(errno);
    return false;
}

// The user's runtime folder, when it is set and is a folder of this user.
bool runtimeFolder(std::string& folder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (!runtime || runtime[0] != '/' || stat(runtime, &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    folder = runtime;
    return true;
}

// The private fallback folder's path: "velmora-<uid>" in $TMPDIR (when it is
// absolute) or /tmp.
std::string fallbackFolder() {
    const char* temp = std::getenv("TMPDIR");
    const std::string base = temp && temp[0] == '/' ? temp : "/tmp";
    return base + "/velmora-" + std::to_string(geteuid());
}

// Opens the folder for the lock file into folderFd; false with the error. The
// fallback folder is made with mode 0700 when missing, and refused when it is
// a link, not a folder, not this user's or open to others.
bool openFolder() {
    std::string& folder = gLock.folder;
    if (runtimeFolder(folder)) {
        gLock.folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return gLock.folderFd >= 0 || fail("the runtime folder " + folder + " cannot be opened");
    }
    folder = fallbackFolder();
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail("the lock folder " + folder + " cannot be made");
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail("the lock folder " + folder + " cannot be opened (a link or not a folder?)");
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        close(fd);
        gLock.error = "the lock folder " + folder + " belongs to another user or is open to others";
        return false;
    }
    gLock.folderFd = fd;
    return true;
}

std::string filePath() { return gLock.folder + "/" + gLock.name; }

// True when the open lock file is still the file at the lock's path.
bool stillAtPath(int fd) {
    struct stat held, named;
    return fstat(fd, &held) == 0 &&
           fstatat(gLock.folderFd, gLock.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void closeFolder() {
    if (gLock.folderFd >= 0) close(gLock.folderFd);
    gLock.folderFd = -1;
}

// A forked child is another process: it holds no lock and removes no file.
void forgetInChild() {
    if (gLock.fileFd >= 0) close(gLock.fileFd);
    gLock.fileFd = -1;
    closeFolder();
}

}  // namespace

InstanceLock HOSTacquireInstanceLock(std::string_view name) {
    if (gLock.fileFd >= 0) return InstanceLock::Taken;
    HOSTlogCall("lock acquire");
    gLock.error.clear();
    gLock.name = std::string(name) + ".lock";
    if (!openFolder()) return InstanceLock::Failed;
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        const int fd = openat(gLock.folderFd, gLock.name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            fail("the lock file " + filePath() + " cannot be opened");
            break;
        }
        if (HOSTinstanceLockOpenedHook) HOSTinstanceLockOpenedHook();
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            if (!held) fail("the lock file " + filePath() + " cannot be locked");
            close(fd);
            closeFolder();
            return held ? InstanceLock::Held : InstanceLock::Failed;
        }
        if (stillAtPath(fd)) {
            gLock.fileFd = fd;
            if (!gLock.forgottenInChildren) gLock.forgottenInChildren = pthread_atfork(nullptr, nullptr, forgetInChild) == 0;
            return InstanceLock::Taken;
        }
        close(fd);  // removed or replaced by an instance that ended meanwhile: open the new one
        gLock.error = "the lock file " + filePath() + " keeps being replaced";
    }
    closeFolder();
    return InstanceLock::Failed;
}

const std::string& HOSTinstanceLockError() { return gLock.error; }

void HOSTreleaseInstanceLock() {
    if (gLock.fileFd < 0) return;
    HOSTlogCall("lock release");
    // Removed while still locked, so no other instance can lock this file
    // and find it at the path afterwards.
    if (stillAtPath(gLock.fileFd)) unlinkat(gLock.folderFd, gLock.name.c_str(), 0);
    close(gLock.fileFd);
    gLock.fileFd = -1;
    closeFolder();
}
