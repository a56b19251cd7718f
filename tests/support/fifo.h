// FIFOs in a file's place: a call that might block opening them runs with a
// bound, and should it block, writers are opened until it returns, so that
// the test fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <initializer_list>

// Makes a FIFO at `path`; true when it exists.
inline bool makeFifo(const std::filesystem::path& path) { return mkfifo(path.c_str(), 0600) == 0; }

// Runs `call`; true when it returned without waiting on any of the FIFOs.
template <class F>
bool returnsWithoutBlocking(std::initializer_list<std::filesystem::path> fifos, F call) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
    do {
        for (const auto& fifo : fifos) {  // lets a reader blocked in its open go on
            const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
        }
    } while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
    return false;
}
