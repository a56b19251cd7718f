// The SDL audio device: the callback pulls the mix, so a one-shot buffer
// started on it plays to its end (SDL's dummy driver in CI). The test waits on
// the buffer's end notification, which the callback's thread signals.
#include <gtest/gtest.h>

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
    AudioEvent end;
    const AudioNotify last = {2 * 2204, &end, 0};
    ASSERT_EQ(HOSTaudioSetNotifications(id, {&last, 1}), AudioOk);
    ASSERT_EQ(HOSTaudioPlay(id, false), AudioOk);
    EXPECT_EQ(end.waitFor(5000), 0) << "the callback reached the last frame";
    uint32_t status = AudioStatusPlaying;
    for (int pulls = 0; pulls < 1000000 && (status & AudioStatusPlaying); ++pulls)
        ASSERT_EQ(HOSTaudioGetStatus(id, status), AudioOk);  // ends as the callback moves past it
    EXPECT_EQ(status & AudioStatusPlaying, 0u);
    HOSTaudioClose();
    HOSTselectBackend(HostBackend::Headless);
}
