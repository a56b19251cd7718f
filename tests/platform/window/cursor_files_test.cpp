// The cursor file reader on small files made here and on damaged ones, and
// the host cursors made from what it reads.
#include <gtest/gtest.h>

#include "host/backend.h"
#include "host/clock.h"
#include "host/cursor.h"
#include "platform/window/cursor_file_bytes.h"
#include "platform/window/cursor_files.h"

namespace {

using namespace cursorbytes;

TEST(CursorFiles, StaticCursorPixelsAndHotSpot) {
    std::vector<HostCursorFrame> frames;
    ASSERT_EQ(CURFread(cur32(4, 3, 0x80FF0000u, 2, 1), frames), 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].width, 4);
    EXPECT_EQ(frames[0].height, 3);
    EXPECT_EQ(frames[0].hotX, 2);
    EXPECT_EQ(frames[0].hotY, 1);
    EXPECT_EQ(frames[0].argb, std::vector<uint32_t>(12, 0x80FF0000u));
    // Without alpha the mask decides: set bits are transparent.
    ASSERT_EQ(CURFread(cur32(8, 1, 0x00123456u, 0, 0, 0xF0), frames), 1);
    EXPECT_EQ(frames[0].argb[0], 0x00123456u);
    EXPECT_EQ(frames[0].argb[7], 0xFF123456u);
    // A hot spot outside the image falls back to the corner.
    ASSERT_EQ(CURFread(cur32(2, 2, 0xFF000000u, 9, 9), frames), 1);
    EXPECT_EQ(frames[0].hotX, 0);
}

TEST(CursorFiles, AnimationStepsFollowSequenceAndRates) {
    const auto red = cur32(2, 2, 0xFFFF0000u, 0, 0), blue = cur32(2, 2, 0xFF0000FFu, 1, 1);
    std::vector<HostCursorFrame> frames;
    ASSERT_EQ(CURFread(ani({red, blue}, 3, 6, {6, 12, 0}, {1, 0, 1}), frames), 1);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].argb[0], 0xFF0000FFu);
    EXPECT_EQ(frames[1].argb[0], 0xFFFF0000u);
    EXPECT_EQ(frames[0].ms, 100u);
    EXPECT_EQ(frames[1].ms, 200u);
    EXPECT_EQ(frames[2].ms, 0u);
    // No rate chunk: the header's rate for every step; no sequence: frame order.
    ASSERT_EQ(CURFread(ani({red, blue}, 2, 3, {}, {}), frames), 1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].argb[0], 0xFF0000FFu);
    EXPECT_EQ(frames[1].ms, 50u);
}

TEST(CursorFiles, DamagedFilesAreRefused) {
    const auto good = cur32(2, 2, 0xFFFFFFFFu, 0, 0);
    const auto anim = ani({good, good}, 2, 6, {}, {0, 1});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    auto patched = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not a cursor", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"no entries", patched(good, 4, 0)},
        {"image offset past the end", patched(good, 21, 0x7F)},
        {"compressed bitmap", patched(good, 22 + 16, 1)},
        {"odd bit count", patched(good, 22 + 14, 7)},
        {"sequence names a missing frame", ani({good, good}, 2, 6, {}, {0, 9})},
        {"chunk longer than the file", patched(anim, 19, 0x7F)},
        {"frames stored as raw bitmaps", patched(anim, 12 + 8 + 32, 0)},
    };
    for (const Case& c : cases) {
        std::vector<HostCursorFrame> frames;
        EXPECT_EQ(CURFread(c.bytes, frames), 0) << c.name;
    }
    // Every cut of a good file is read or refused, never read past its end.
    for (size_t n = 0; n < anim.size(); ++n) {
        std::vector<HostCursorFrame> frames;
        CURFread(std::span(anim.data(), n), frames);
    }
}

TEST(CursorFiles, ZeroLengthFramesStillAnimateOnward) {
    HOSTselectBackend(HostBackend::Headless);
    HOSTcursorReset();
    HOSTclockSet(0);
    const auto a = cur32(2, 2, 0xFF00FF00u, 0, 0);
    std::vector<HostCursorFrame> frames;
    ASSERT_EQ(CURFread(ani({a, a, a}, 3, 0, {}, {}), frames), 1);
    const int32_t id = HOSTcursorCreate(frames);
    ASSERT_GT(id, 0);
    EXPECT_EQ(HOSTcursorFrames(id), 3);
    HOSTcursorSet(id);
    for (int i = 0; i < 10; ++i) {
        HOSTclockAdvance(1);
        HOSTcursorAnimate();  // one frame per step, however late
    }
    EXPECT_EQ(HOSTcursorCurrent(), id);
    HOSTcursorFree(id);
    EXPECT_EQ(HOSTcursorCurrent(), HostCursorArrow);
    EXPECT_EQ(HOSTcursorCreate({}), 0);
    HOSTcursorReset();
}

}  // namespace
