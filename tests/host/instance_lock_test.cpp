// The single-instance lock: where its file lives, that it keeps a second
// process out, fails closed when no private lock file can be had, survives
// the file being removed by an instance that ends meanwhile, and leaves no
// file behind.
#include "host/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/restore.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The lock file's name is this plus `.lock`; the tests below spell it out in full, so they must
// change together.
constexpr const char* LockName = "velmora-lock-test";

// What another process gets when it asks for the lock now.
InstanceLock otherProcessGets() {
    int result[2];
    if (pipe(result) != 0) return InstanceLock::Failed;
    // A real second process is needed, because asking again in the holding process answers Taken.
    // The child starts with a copy of this process's state and must still be told Held while the
    // parent has the lock.
    const pid_t child = fork();
    if (child == 0) {
        const char got = static_cast<char>(HOSTacquireInstanceLock(LockName));
        // If the child did get the lock, it gives it back before answering, so callers can expect
        // the folder to be empty afterwards.
        HOSTreleaseInstanceLock();
        (void)!write(result[1], &got, 1);
        // _exit skips exit handlers and the flushing of output buffers copied from the parent,
        // which could otherwise print twice.
        _exit(0);
    }
    // Stays Failed when the fork does not succeed.
    char got = static_cast<char>(InstanceLock::Failed);
    if (child > 0) {
        (void)!read(result[0], &got, 1);
        waitpid(child, nullptr, 0);
    }
    close(result[0]);
    close(result[1]);
    return static_cast<InstanceLock>(got);
}

class InstanceLockTest : public ::testing::Test {
protected:
    // Runs even when an assertion ends a test early, so neither a held lock nor the global hook
    // reaches the next test. The temporary folders are members and are still there at this point.
    void TearDown() override {
        HOSTreleaseInstanceLock();
        HOSTinstanceLockOpenedHook = nullptr;
    }
    // The fallback folder carries the effective user id in its name, so each user has a separate
    // one.
    fs::path privateFolder() const { return temp.path() / ("velmora-" + std::to_string(geteuid())); }
    TempDir temp, runtime;
};

TEST_F(InstanceLockTest, TheRuntimeFolderHoldsTheLockWhichKeepsOthersOutUntilReleased) {
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
    ASSERT_EQ(HOSTacquireInstanceLock(LockName), InstanceLock::Taken);
    EXPECT_EQ(HOSTacquireInstanceLock(LockName), InstanceLock::Taken) << "taken again while held";
    EXPECT_TRUE(fs::is_regular_file(runtime.path() / "velmora-lock-test.lock"));
    EXPECT_EQ(otherProcessGets(), InstanceLock::Held);
    HOSTreleaseInstanceLock();
    EXPECT_TRUE(fs::is_empty(runtime.path())) << "the lock file is removed";
    EXPECT_EQ(otherProcessGets(), InstanceLock::Taken);
    EXPECT_TRUE(fs::is_empty(runtime.path()));
}

TEST_F(InstanceLockTest, WithoutARuntimeFolderAPrivateFolderOfTheTemporaryFolderServes) {
    const fs::path notThere = temp.path() / "no-such-folder";
    // A null, empty, relative or nonexistent runtime folder must each lead to the fallback. The
    // cast gives the list one element type, which the loop needs to deduce it.
    for (const char* runtimeDir : {static_cast<const char*>(nullptr), "", "relative", notThere.c_str()}) {
        ScopedEnv xdg("XDG_RUNTIME_DIR", runtimeDir);
        ScopedEnv tmp("TMPDIR", temp.path().c_str());
        ASSERT_EQ(HOSTacquireInstanceLock(LockName), InstanceLock::Taken) << HOSTinstanceLockError();
        struct stat st{};
        // lstat does not follow links, so a link to a folder would not pass the directory check.
        ASSERT_EQ(lstat(privateFolder().c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_TRUE(fs::is_regular_file(privateFolder() / "velmora-lock-test.lock"));
        EXPECT_EQ(otherProcessGets(), InstanceLock::Held);
        HOSTreleaseInstanceLock();
        EXPECT_TRUE(fs::is_empty(privateFolder()));
        // A runtime folder that is named but missing is passed over, not created.
        EXPECT_FALSE(fs::exists(notThere));
    }
}

TEST_F(InstanceLockTest, FailsClosedWhenNoPrivateLockFileCanBeHad) {
    ScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmp("TMPDIR", temp.path().c_str());
    const fs::path elsewhere = temp.path() / "elsewhere";
    fs::create_directories(elsewhere);
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so both folders are
        // passed as arguments.
        void (*prepare)(const fs::path& folder, const fs::path& elsewhere);
        const char* reason;  // a part of the message
    };
    const Case cases[] = {
        {"the folder is a link", [](const fs::path& f, const fs::path& e) { fs::create_directory_symlink(e, f); },
         "cannot be opened"},
        {"the folder is a file", [](const fs::path& f, const fs::path&) { std::fclose(std::fopen(f.c_str(), "w")); },
         "cannot be opened"},
        {"the folder is open to others",
         [](const fs::path& f, const fs::path&) {
             fs::create_directory(f);
             // This gives mode 0750: read and search rights for the group alone are enough for a
             // refusal.
             fs::permissions(f, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
         },
         "belongs to another user or is open to others"},
        {"the lock file is a folder",
         [](const fs::path& f, const fs::path&) {
             fs::create_directory(f);
             fs::permissions(f, fs::perms::owner_all);
             fs::create_directory(f / "velmora-lock-test.lock");
         },
         "cannot be opened"},
        {"the lock file is a link",
         [](const fs::path& f, const fs::path& e) {
             fs::create_directory(f);
             fs::permissions(f, fs::perms::owner_all);
             // The target does not exist. An open that followed the link and created the file
             // would leave `target` in `elsewhere`, which the emptiness check below would find.
             fs::create_symlink(e / "target", f / "velmora-lock-test.lock");
         },
         "cannot be opened"},
    };
    for (const Case& c : cases) {
        // Clears what the previous case set up. For a link this removes the link itself, not the
        // folder it points to.
        fs::remove_all(privateFolder());
        c.prepare(privateFolder(), elsewhere);
        EXPECT_EQ(HOSTacquireInstanceLock(LockName), InstanceLock::Failed) << c.name;
        EXPECT_NE(HOSTinstanceLockError().find(c.reason), std::string::npos) << c.name << ": " << HOSTinstanceLockError();
        EXPECT_NE(HOSTinstanceLockError().find(privateFolder().string()), std::string::npos) << c.name;
        EXPECT_TRUE(fs::is_empty(elsewhere)) << c.name << ": nothing is made through a link";
        HOSTreleaseInstanceLock();
    }
}

// The file this process opened is removed, and its lock let go, by an
// instance that ends between the open and the lock.
int gEndingHolder = -1;
fs::path gEndingPath;
// Works once: the holder becomes -1, so a further attempt to open and lock meets no interference.
// The file is removed before the descriptor is closed, so the lock becomes free only when the path
// no longer leads to that file.
void endingInstanceLetsGo() {
    if (gEndingHolder < 0) return;
    fs::remove(gEndingPath);
    close(gEndingHolder);
    gEndingHolder = -1;
}

TEST_F(InstanceLockTest, AFileRemovedByAnEndingInstanceIsNotTheOneLocked) {
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
    gEndingPath = runtime.path() / "velmora-lock-test.lock";
    gEndingHolder = open(gEndingPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(gEndingHolder, 0);
    // flock belongs to the open file description, so this separate open conflicts with the one
    // made by HOSTacquireInstanceLock even in the same process. It can therefore play the other
    // instance.
    ASSERT_EQ(flock(gEndingHolder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(HOSTacquireInstanceLock(LockName), InstanceLock::Held);
    HOSTinstanceLockOpenedHook = endingInstanceLetsGo;
    // The hook runs after the file is opened and before it is locked. The lock then succeeds on a
    // file no longer at the path, which would keep nobody out, so the call must open and lock the
    // path again.
    ASSERT_EQ(HOSTacquireInstanceLock(LockName), InstanceLock::Taken);
    // Shows that the hook really ran, so the result above was not reached without the removal.
    EXPECT_EQ(gEndingHolder, -1);
    EXPECT_TRUE(fs::is_regular_file(gEndingPath)) << "locked at the path again";
    // Another process opens the file by its path, so Held proves that the lock is on the file now
    // there and not on the removed one.
    EXPECT_EQ(otherProcessGets(), InstanceLock::Held);
    HOSTreleaseInstanceLock();
    EXPECT_TRUE(fs::is_empty(runtime.path()));
}

}  // namespace
