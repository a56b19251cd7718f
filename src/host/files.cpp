// POSIX implementation of the host file services.
#include "host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "host/text.h"

namespace {

// The program folder and the files written (their list under its lock, as
// the loader thread may write too); "." and none at start.
struct HostFileState {
    std::string programDir = ".";
    std::vector<std::string> written;
};
HostFileState gHostFiles;
std::mutex gWrittenMutex;

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only A to Z fold. Bytes of multi-byte UTF-8 characters are 0x80 or above, so they must
        // match exactly.
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// Splits a CP932 name into UTF-8 components: '\' and '/' separate, empty and
// "." components vanish, trailing dots and spaces of a component are dropped.
// False for an absolute name (leading separator or drive letter) or one whose
// ".." would leave the program folder.
bool splitName(std::string_view cp932Name, std::vector<std::string>& parts) {
    parts.clear();
    if (cp932Name.empty()) return false;
    if (cp932Name[0] == '\\' || cp932Name[0] == '/') return false;
    if (cp932Name.size() >= 2 && cp932Name[1] == ':') return false;
    std::string component;
    // Ends one component. A ".." removes the folder before it, so "a\..\b" yields just "b", while
    // "..\b" fails because nothing is left to remove.
    auto flush = [&]() -> bool {
        while (!component.empty() && (component.back() == '.' || component.back() == ' ')) {
            // Without this stop, ".." would be trimmed away to nothing and the climb would go
            // unnoticed. CP932 trail bytes start at 0x40, so trimming dots and spaces cannot cut a
            // character in half.
            if (component == "..") break;
            component.pop_back();
        }
        if (component == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!component.empty()) {
            parts.push_back(HOSTcp932ToUtf8(component));
        }
        component.clear();
        return true;
    };
    for (size_t i = 0; i < cp932Name.size(); ++i) {
        const auto byte = static_cast<uint8_t>(cp932Name[i]);
        if (HOSTisLeadByte(byte) && i + 1 < cp932Name.size()) {
            component += cp932Name[i];
            component += cp932Name[++i];  // a trail byte may be 0x5C: not a separator
            continue;
        }
        // A zero byte ends the name as in a C string; what came before it still counts.
        if (byte == 0) break;
        if (byte == '\\' || byte == '/') {
            if (!flush()) return false;
        } else {
            component += static_cast<char>(byte);
        }
    }
    // The last component has no separator after it, so it is flushed here. Names that reduce to
    // nothing, such as "." or "a\..", are refused.
    return flush() && !parts.empty();
}

// The entry of `dir` named `name`: exactly when it exists, else the first
// case-insensitive match. Empty when there is none.
std::string matchEntry(const std::string& dir, const std::string& name) {
    struct stat st;
    std::string exact = dir + "/" + name;
    // Trying the exact name first saves a folder scan and picks the right entry when two differ
    // only in case.
    if (lstat(exact.c_str(), &st) == 0) return name;
    DIR* d = opendir(dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* entry = readdir(d)) {
        if (equalsIgnoreAsciiCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace

void HOSTsetProgramDir(const std::string& utf8Dir) {
    // Stops at one character so that the root "/" survives; "/games/" becomes "/games" and an
    // empty path becomes ".".
    size_t length = utf8Dir.size();
    while (length > 1 && utf8Dir[length - 1] == '/') --length;
    gHostFiles.programDir = length == 0 ? std::string(1, '.') : utf8Dir.substr(0, length);
}

const std::string& HOSTprogramDir() { return gHostFiles.programDir; }

bool HOSTfindPath(std::string_view cp932Name, std::string& utf8Path) {
    std::vector<std::string> parts;
    if (!splitName(cp932Name, parts)) return false;
    std::string path = gHostFiles.programDir;
    for (const std::string& part : parts) {
        // Each step continues from the spelling found on disk, so the next lookup opens the real
        // folder.
        std::string entry = matchEntry(path, part);
        if (entry.empty()) return false;
        path += "/" + entry;
    }
    utf8Path = path;
    return true;
}

bool HOSTmapForWrite(std::string_view cp932Name, std::string& utf8Path) {
    std::vector<std::string> parts;
    if (!splitName(cp932Name, parts)) return false;
    std::string path = gHostFiles.programDir;
    bool exists = true;
    for (const std::string& part : parts) {
        // Below a missing component nothing can exist, so matching stops and the rest keeps its
        // given spelling. The missing folders are not created here.
        std::string entry = exists ? matchEntry(path, part) : std::string();
        if (entry.empty()) {
            exists = false;
            entry = part;
        }
        path += "/" + entry;
    }
    utf8Path = path;
    return true;
}

int HOSTreplaceFile(const std::string& utf8Path, std::span<const uint8_t> bytes) {
    HostAtomicWriter file;
    if (!file.open(utf8Path)) return 48;
    // On a failed write, the writer's destructor removes the temporary file on return.
    if (!file.write(bytes) || !file.commit()) return 49;
    return 0;
}

int HOSTwriteFileAtomic(const std::string& utf8Path, std::span<const uint8_t> bytes) {
    if (const int error = HOSTreplaceFile(utf8Path, bytes); error != 0) return error;
    std::string relative = utf8Path;
    // Searching from position 0 tests only for a prefix. With folder "/games", "/games/Save/a.dat"
    // is listed as "Save/a.dat"; a path elsewhere is listed whole.
    if (relative.rfind(gHostFiles.programDir + "/", 0) == 0) relative.erase(0, gHostFiles.programDir.size() + 1);
    std::lock_guard<std::mutex> lock(gWrittenMutex);
    gHostFiles.written.push_back(relative);
    return 0;
}

void (*HostBeforeRenameHook)() = nullptr;

HostAtomicWriter::~HostAtomicWriter() { discard(); }

void HostAtomicWriter::discard() {
    // After a commit the descriptor is -1, so the destructor leaves the finished file alone.
    if (fd_ < 0) return;
    close(fd_);
    unlink(temp_.c_str());
    fd_ = -1;
}

bool HostAtomicWriter::open(const std::string& utf8Path) {
    discard();
    path_ = utf8Path;
    // Staying in the target's folder lets the rename replace the file in one step. mkstemp fills
    // in the X's in place, and the later rename and unlink need that final name.
    temp_ = utf8Path + ".tmpXXXXXX";
    fd_ = mkstemp(temp_.data());
    failed_ = fd_ < 0;
    // mkstemp makes the file readable by its owner only, and the rename would carry that mode
    // over.
    if (fd_ >= 0) fchmod(fd_, 0644);
    return fd_ >= 0;
}

bool HostAtomicWriter::writeAt(uint64_t offset, std::span<const uint8_t> bytes) {
    if (fd_ < 0 || failed_) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // The assignment sets the flag and its negation returns false in one go.
        if (n <= 0) return !(failed_ = true);
        done += static_cast<size_t>(n);
    }
    return true;
}

bool HostAtomicWriter::write(std::span<const uint8_t> bytes) {
    if (fd_ < 0 || failed_) return false;
    // pwrite does not move the file position, so the append point is taken from the file's size. A
    // writeAt into earlier bytes therefore does not disturb later appends.
    const off_t end = lseek(fd_, 0, SEEK_END);
    if (end < 0) return !(failed_ = true);
    return writeAt(static_cast<uint64_t>(end), bytes);
}

bool HostAtomicWriter::commit() {
    if (fd_ < 0) return false;
    // Flushed before the rename, so the path does not come to name data still waiting to be
    // written.
    bool ok = !failed_ && fsync(fd_) == 0;
    // close stands on the left so that it runs even after a failure.
    ok = close(fd_) == 0 && ok;
    fd_ = -1;
    if (ok && HostBeforeRenameHook) HostBeforeRenameHook();
    if (!ok || rename(temp_.c_str(), path_.c_str()) != 0) {
        unlink(temp_.c_str());
        return false;
    }
    return true;
}

bool HOSTmakeDirs(const std::string& utf8Path) {
    // Stops at each slash and at the end: "a/b/c" checks "a", "a/b" and "a/b/c". Starting at 1
    // skips a leading slash.
    for (size_t pos = 1; pos <= utf8Path.size(); ++pos) {
        if (pos != utf8Path.size() && utf8Path[pos] != '/') continue;
        std::string prefix = utf8Path.substr(0, pos);
        struct stat st;
        if (stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        // EEXIST is accepted because someone else may make the folder between the check and this
        // call.
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
    if (this != &other) {
        // The descriptor already held is closed first, or it would leak.
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void HostFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool HOSTopenRead(const std::string& utf8Path, HostFile& file) {
    file.close();
    // Opened without blocking, so a FIFO or a device in a file's place can
    // neither hang the open nor be read: only a regular file is kept.
    int fd = open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    // Setting the flags to plain O_RDONLY clears O_NONBLOCK, which was wanted only for the open.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        ::close(fd);
        return false;
    }
    file = HostFile(fd);
    return true;
}

bool HOSTfileInfo(const HostFile& file, uint64_t* size, int64_t* modifiedNs) {
    struct stat st;
    if (!file.isOpen() || fstat(file.fd(), &st) != 0) return false;
    // Either output may be null when the caller does not need it.
    if (size) *size = static_cast<uint64_t>(st.st_size);
    if (modifiedNs)
        *modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

size_t HOSTreadAt(const HostFile& file, uint64_t offset, std::span<uint8_t> bytes) {
    size_t done = 0;
    while (file.isOpen() && done < bytes.size()) {
        ssize_t n = pread(file.fd(), bytes.data() + done, bytes.size() - done,
                          static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the end of the file and a negative count an error; both return what was read
        // so far, and a closed file gives 0.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

const std::vector<std::string>& HOSTwrittenFiles() { return gHostFiles.written; }

void HOSTfilesReset() {
    // The assignment empties the written list too, hence the lock.
    std::lock_guard<std::mutex> lock(gWrittenMutex);
    gHostFiles = {};
}
