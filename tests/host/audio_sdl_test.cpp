// The SDL audio device: the callback pulls the mix, so a one-shot buffer
// started on it plays to its end (SDL's dummy driver in CI).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "host/audio.h"
#include "host/backend.h"

TEST(AudioSdl, CallbackPlaysABufferToItsEnd) {
    HOSTselectBackend(HostBackend::Sdl);
    if (HOSTaudioOpen() != AudioOk) {
        HOSTselectBackend(HostBackend::Headless);
        GTEST_SKIP() << "no SDL audio device";
    }
    const AudioFormat f = HOSTaudioPcmFormat(1, 22050, 16);
    uint32_t id = 0;
    ASSERT_EQ(HOSTaudioCreateBuffer(f, 2 * 2205, id), AudioOk);  // 100 ms
    ASSERT_EQ(HOSTaudioPlay(id, false), AudioOk);
    uint32_t status = AudioStatusPlaying;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((status & AudioStatusPlaying) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(HOSTaudioGetStatus(id, status), AudioOk);
    }
    EXPECT_EQ(status & AudioStatusPlaying, 0u);
    HOSTaudioClose();
    HOSTselectBackend(HostBackend::Headless);
}
