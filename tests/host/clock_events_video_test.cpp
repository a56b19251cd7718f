// The host clock, event queues and video on the headless backend.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "host/backend.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/video.h"
#include "support/fresh_engine.h"
#include "support/temp_dir.h"

namespace {

using HeadlessHost = EngineTest;

// The expected total of 20 is 15 from the sleep, 4 from the advance and 1 more, which is what
// HOSTidle must add. The test counts from 0, so it relies on the fixture handing it a fresh clock.
TEST_F(HeadlessHost, VirtualClockMovesOnlyWhenTold) {
    EXPECT_EQ(HOSTticks(), 0u);
    HOSTsleep(15);
    HOSTidle();
    HOSTclockAdvance(4);
    EXPECT_EQ(HOSTticks(), 20u);
    // 0xFFFFFFF8 is 8 below 2^32, so a sleep of 16 uses 8 to reach the wrap and leaves 8 on the
    // counter.
    HOSTclockSet(0xFFFFFFF8u);
    HOSTsleep(16);
    EXPECT_EQ(HOSTticks(), 8u);  // wraps as a 32-bit millisecond counter
}

TEST_F(HeadlessHost, WallClockStandsStill) {
    // 86400000 ms is exactly one day. If the date were derived from the tick counter, the second
    // pass would show the 16th.
    for (const uint32_t ticks : {0u, 86400000u}) {
        HOSTclockSet(ticks);
        for (const HostDateTime t : {HOSTutcTime(), HOSTlocalTime()}) {
            EXPECT_EQ(t.year, 2005);
            EXPECT_EQ(t.month, 3);
            EXPECT_EQ(t.day, 15);
            EXPECT_EQ(t.weekday, 2);  // a Tuesday
            EXPECT_EQ(t.hour + t.minute + t.second + t.millisecond, 0);
        }
    }
}

TEST_F(HeadlessHost, WindowEventsComeInOrderAndDeviceEventsAreBounded) {
    HOSTpostEvent({HostEventKind::ActivateApp, 1});
    HOSTpostEvent({HostEventKind::Close});
    ASSERT_TRUE(HOSTpeekEvent());
    HostEvent e;
    ASSERT_TRUE(HOSTtakeEvent(e));
    EXPECT_EQ(e.kind, HostEventKind::ActivateApp);
    ASSERT_TRUE(HOSTtakeEvent(e));
    EXPECT_EQ(e.kind, HostEventKind::Close);
    EXPECT_FALSE(HOSTtakeEvent(e));
    EXPECT_FALSE(HOSTpeekEvent());

    // The events carry their index in `a`. Ten more than the limit are queued, so 0 to 9 are
    // dropped and the first survivor is 10.
    for (int32_t i = 0; i < static_cast<int32_t>(HostInputQueueLimit) + 10; ++i)
        HOSTqueueInputEvent({HostEventKind::KeyDown, i});
    const std::vector<HostEvent> taken = HOSTtakeInputEvents();
    ASSERT_EQ(taken.size(), HostInputQueueLimit);
    EXPECT_EQ(taken.front().a, 10);  // the oldest went first
    EXPECT_TRUE(HOSTtakeInputEvents().empty());
}

TEST_F(HeadlessHost, PresentCopiesTheWholePageOrOneRectangle) {
    std::vector<uint32_t> page(800 * 600, 0x112233);
    // Presenting before HOSTvideoOpen must fail, and it must not count towards the total checked
    // at the end.
    EXPECT_FALSE(HOSTvideoPresent(page.data(), 800, nullptr));  // no primary yet
    ASSERT_TRUE(HOSTvideoOpen(800, 600));
    ASSERT_TRUE(HOSTvideoPresent(page.data(), 800, nullptr));
    std::fill(page.begin(), page.end(), 0xABCDEF);
    struct Case {
        HostRect rect;
        bool presented;
        int32_t insideX, insideY;  // a pixel that now shows the new page (-1 none)
    };
    // Rectangles are left, top, right, bottom. The first covers x 10 to 29 and y 20 to 39, so (29,
    // 39) is its last pixel; the third, once clipped, leaves only pixel (0, 0).
    const Case cases[] = {
        {{10, 20, 30, 40}, true, 29, 39},
        {{790, 590, 900, 700}, true, 799, 599},  // clipped to the page
        {{-50, -50, 1, 1}, true, 0, 0},
        {{30, 30, 30, 60}, false, -1, -1},       // empty
        {{900, 0, 950, 10}, false, -1, -1},      // outside
    };
    // All rectangles are presented before any pixel is read, so the checks below see their
    // combined result.
    for (const Case& c : cases) EXPECT_EQ(HOSTvideoPresent(page.data(), 800, &c.rect), c.presented) << c.rect.left;
    const auto screen = HOSTvideoScreen();
    auto at = [&](int32_t x, int32_t y) { return screen[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]; };
    for (const Case& c : cases) {
        if (c.insideX >= 0) {
            EXPECT_EQ(at(c.insideX, c.insideY), 0xABCDEFu);
        }
    }
    EXPECT_EQ(at(30, 40), 0x112233u);  // right and bottom edges are exclusive
    EXPECT_EQ(at(9, 25), 0x112233u);
    EXPECT_EQ(at(400, 300), 0x112233u);
    // One whole page and three rectangles were presented. The early attempt, the empty rectangle
    // and the outside one returned false and are not counted.
    EXPECT_EQ(HOSTvideoPresentCount(), 4);
    EXPECT_FALSE(HOSTvideoPresent(page.data(), 799, nullptr));  // a pitch shorter than a row
}

TEST_F(HeadlessHost, ScreenIsSavedAsAnRgbPng) {
    TempDir dir;
    std::vector<uint32_t> page(800 * 600, 0x00FF8000);
    ASSERT_TRUE(HOSTvideoOpen(800, 600));
    ASSERT_TRUE(HOSTvideoPresent(page.data(), 800, nullptr));
    const std::string path = (dir.path() / "s.png").string();
    ASSERT_TRUE(HOSTvideoSavePng(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 length, 4 type, 13 data and 4
    // checksum. The assertion keeps the indexing below in range.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
              (std::vector<unsigned char>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    // PNG stores numbers with the high byte first. Width fills bytes 16 to 19, and 800 is 0x0320,
    // so bytes 18 and 19 hold 0x03 and 0x20. Height follows in bytes 20 to 23.
    EXPECT_EQ(bytes[16 + 2], 800 >> 8);  // IHDR width 800, height 600, 8 bits, RGB
    EXPECT_EQ(bytes[16 + 3], 800 & 0xFF);
    EXPECT_EQ(bytes[20 + 3], 600 & 0xFF);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 2);
    // Saving does not create the missing folder; it reports failure.
    EXPECT_FALSE(HOSTvideoSavePng((dir.path() / "missing" / "s.png").string()));
}

}  // namespace
