// The single-instance lock: an exclusively locked file in a folder only this
// user can write to, either the user's runtime folder ($XDG_RUNTIME_DIR) or a
// private folder of the temporary folder ("velmora-<uid>" in $TMPDIR or /tmp,
// mode 0700, never reached through a link). The lock is held while the
// process runs and its file is removed when it is released.
#pragma once

#include <string>
#include <string_view>

enum class InstanceLock {
    Taken,   // this process holds the lock now
    Held,    // another process holds it
    Failed,  // no lock file could be made or locked; the reason is in HOSTinstanceLockError()
};

// Takes the lock named `name` (a plain file name without a folder). Taking it
// again while held returns Taken.
InstanceLock HOSTacquireInstanceLock(std::string_view name);
// Why the last acquisition failed: the folder or file and the system's reason.
const std::string& HOSTinstanceLockError();
// Releases the lock, if held, and removes its file.
void HOSTreleaseInstanceLock();

// Tests only: called between opening the lock file and locking it, where
// another process may end and remove the file.
extern void (*HOSTinstanceLockOpenedHook)();
