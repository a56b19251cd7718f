// The host's file services: the program folder, the mapping of the engine's
// relative CP932 names ("Graph\title.png") onto Linux paths (backslashes become
// slashes, each component is matched case-insensitively, trailing dots and
// spaces are dropped as Windows does), atomic whole-file writes and folder
// creation. Names that are absolute or climb out of the program folder are
// never mapped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Sets the program folder (a UTF-8 path); relative names resolve against it.
void HOSTsetProgramDir(const std::string& utf8Dir);
// The program folder as a UTF-8 path without a trailing slash.
const std::string& HOSTprogramDir();

// Maps a relative CP932 name to the UTF-8 path of an existing file or folder.
// False when the name is empty, absolute, leaves the program folder, or
// nothing matches.
bool HOSTfindPath(std::string_view cp932Name, std::string& utf8Path);
// Maps a relative CP932 name for writing: existing components are matched
// case-insensitively, missing ones are kept as written. False for names that
// are empty, absolute or leave the program folder.
bool HOSTmapForWrite(std::string_view cp932Name, std::string& utf8Path);

// Writes the bytes whole through a HostAtomicWriter (below): a temporary file
// beside `utf8Path`, flushed and renamed over the old file; on failure (a full
// disk, say) the old file stays and no temporary file is left. 0 = ok, 48 =
// the file could not be created, 49 = writing failed. The tools write their
// files through it.
int HOSTreplaceFile(const std::string& utf8Path, std::span<const uint8_t> bytes);
// The engine's writes: HOSTreplaceFile, and the file is recorded among the
// files written since start.
int HOSTwriteFileAtomic(const std::string& utf8Path, std::span<const uint8_t> bytes);

// A file written piece by piece through a temporary file beside its path:
// commit flushes it and renames it over the path, so the path holds either the
// old file or the whole new one. Dropped without a commit, it removes its
// temporary file.
class HostAtomicWriter {
public:
    HostAtomicWriter() = default;
    ~HostAtomicWriter();
    HostAtomicWriter(const HostAtomicWriter&) = delete;
    HostAtomicWriter& operator=(const HostAtomicWriter&) = delete;
    // Makes the temporary file; false when it cannot be made.
    bool open(const std::string& utf8Path);
    // Appends; false (and every later call false) once a write failed.
    bool write(std::span<const uint8_t> bytes);
    // Rewrites bytes already written, from `offset`.
    bool writeAt(uint64_t offset, std::span<const uint8_t> bytes);
    // Flushes, closes and renames; false (and no new file) when anything failed.
    bool commit();
    bool isOpen() const { return fd_ >= 0; }

private:
    void discard();
    std::string path_, temp_;
    int fd_ = -1;
    bool failed_ = false;
};
// Called (when set) after a temporary file is flushed and before its rename:
// a test stops the process there to show the old file survives.
extern void (*HostBeforeRenameHook)();
// Creates every missing folder of a UTF-8 path; false when one cannot be made.
bool HOSTmakeDirs(const std::string& utf8Path);

// An open read-only file; closed when the object goes. Reads take an absolute
// offset (no shared file position), so one handle may serve several readers.
class HostFile {
public:
    HostFile() = default;
    explicit HostFile(int fd) : fd_(fd) {}
    ~HostFile() { close(); }
    HostFile(HostFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    HostFile& operator=(HostFile&& other) noexcept;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void close();

private:
    int fd_ = -1;
};

// Opens an existing regular file (a UTF-8 path) for reading; anything else in
// its place (a FIFO, a device, a folder) is refused at once.
bool HOSTopenRead(const std::string& utf8Path, HostFile& file);
// Size in bytes and last-write time (nanoseconds since 1970, UTC) of an open file.
bool HOSTfileInfo(const HostFile& file, uint64_t* size, int64_t* modifiedNs);
// Reads up to bytes.size() bytes at `offset`; returns how many were read (fewer
// only at the end of the file or on an error).
size_t HOSTreadAt(const HostFile& file, uint64_t offset, std::span<uint8_t> bytes);

// Relative names (as the engine gave them) of every file written since start
// (or the last reset); the headless runner reports them.
const std::vector<std::string>& HOSTwrittenFiles();
// The program folder back to "." and the list of written files emptied
// (between in-process runs).
void HOSTfilesReset();
