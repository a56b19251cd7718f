// The input layer's masks frame by frame: edges and both auto-repeats, taps
// shorter than a frame, the priority filters, the pointer leaving the page,
// the wheel, joysticks with their hot-plug check, and the keyboard mouse.
#include <vector>

#include "host/clock.h"
#include "platform/window/input_fixture.h"

namespace {

// One key can drive several buttons: Enter sets bits 4, 8 and 27 together, as the priority cases
// show. The other tests watch bit 4 alone, as 0x10 or 1u << 4.
constexpr int kEnter = 0x1C;

TEST_F(InputTest, HeldKeyRepeatsOnBothSchedules) {
    struct Case {
        const char* name;
        // A pointer to member, so one loop can check either repeat word of the same mask set.
        uint32_t ButtonMaskWords::*word;
        std::vector<int> frames;  // frames (1 = the press) whose word has button 4
    };
    // The press itself counts as the first hit. The fast word then waits 46 frames and fires every
    // 6 (1, 47, 53), the slow one waits 81 and fires every 20 (1, 82, 102). The run stops at frame
    // 110, before the next hits at 113 and 122.
    const Case cases[] = {
        {"repeat", &ButtonMaskWords::repeat, {1, 47, 53, 59, 65, 71, 77, 83, 89, 95, 101, 107}},
        {"repeatSlow", &ButtonMaskWords::repeatSlow, {1, 82, 102}},
    };
    for (const Case& c : cases) {
        restart();
        keyDown(kEnter);
        std::vector<int> seen;
        std::vector<int> pressed;
        for (int f = 1; f <= 110; ++f) {
            frame();
            if (gInput.ButtonMask.*c.word & 0x10) seen.push_back(f);
            // The press edge must come once only, however long the key is held, while both repeat
            // words fire again and again.
            if (gInput.ButtonMask.pressed & 0x10) pressed.push_back(f);
            EXPECT_TRUE(gInput.ButtonMask.held & 0x10) << c.name << " frame " << f;
        }
        EXPECT_EQ(seen, c.frames) << c.name;
        EXPECT_EQ(pressed, std::vector<int>{1}) << c.name;
        keyUp(kEnter);
        frame();
        EXPECT_EQ(gInput.ButtonMask.released & 0x10, 0x10u) << c.name;
        EXPECT_EQ(gInput.ButtonMask.held & 0x10, 0u) << c.name;
    }
}

// A click, or a button held, counts only while the game's window is the
// active one.
TEST_F(InputTest, MouseButtonsCountOnlyWhileTheWindowIsActive) {
    struct Case {
        const char* name;
        bool focused;
        bool visible;
        uint32_t expected;  // buttons 4 and 16: the left button
    };
    const Case cases[] = {
        {"active", true, true, (1u << 4) | (1u << 16)},
        {"another window is active", false, true, 0},
        {"hidden", true, false, 0},
    };
    for (const Case& c : cases) {
        // A click that starts and ends inside the frame must give the same masks as a button still
        // down, so both rows share one expected value.
        for (const bool held : {false, true}) {
            SetUp();
            HOSTwindowShow(c.visible);
            // Focus is set after the show because showing the window makes it the active one,
            // which would undo the "another window" case.
            HOSTwindowSetFocus(c.focused);
            event(HostEventKind::MouseButton, 0, 1);
            if (!held) event(HostEventKind::MouseButton, 0, 0);
            frame();
            EXPECT_EQ(gInput.ButtonMaskUnfiltered.held & ((1u << 4) | (1u << 16)), c.expected) << c.name << held;
            EXPECT_EQ(gInput.ButtonMaskUnfiltered.pressed & ((1u << 4) | (1u << 16)), c.expected) << c.name << held;
            EXPECT_EQ(gInput.MouseButtonMasks.held & 1u, c.expected ? 1u : 0u) << c.name << held;
        }
    }
}

TEST_F(InputTest, PressAndReleaseInsideOneFrameAreBothSeen) {
    struct Case {
        const char* name;
        HostEvent down, up;
        uint32_t button;
    };
    const Case cases[] = {
        {"key", {HostEventKind::KeyDown, kEnter}, {HostEventKind::KeyUp, kEnter}, 1u << 4},
        {"mouse left", {HostEventKind::MouseButton, 0, 1}, {HostEventKind::MouseButton, 0, 0}, 1u << 16},
        {"joystick button", {HostEventKind::JoyButton, 0, 1, 1}, {HostEventKind::JoyButton, 0, 1, 0}, 1u << 5},
    };
    for (const Case& c : cases) {
        restart();
        if (c.down.kind == HostEventKind::JoyButton) {  // attached and noticed first
            event(HostEventKind::JoyPlug, 0, 1);
            // A plugged joystick is noticed by a check that runs on the clock, so time must pass
            // and a frame must run before its button events count.
            HOSTclockAdvance(1000);
            frame();
        }
        HOSTqueueInputEvent(c.down);
        HOSTqueueInputEvent(c.up);
        frame();
        EXPECT_EQ(gInput.ButtonMaskUnfiltered.pressed & c.button, c.button) << c.name;
        EXPECT_EQ(gInput.ButtonMaskUnfiltered.released & c.button, c.button) << c.name;
        EXPECT_EQ(gInput.ButtonMaskUnfiltered.held & c.button, c.button) << c.name;  // held includes pressed
        // With no new events the tap must be gone completely: a held bit left over here would act
        // as a stuck button.
        frame();
        EXPECT_EQ(gInput.ButtonMaskUnfiltered.pressed | gInput.ButtonMaskUnfiltered.released |
                      gInput.ButtonMaskUnfiltered.held,
                  0u)
            << c.name;
    }
    EXPECT_EQ(gInput.MouseButtonMasks.pressed, 0u);
}

TEST_F(InputTest, PriorityFiltersDropButtons) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        // The raw mask keeps each button the keys map to; the filtered one is what remains after
        // the priority rules.
        uint32_t unfiltered, filtered;
    };
    // Bit 2 drops 14, and bit 4 drops 5 but leaves 9 alone. Order matters for 5 and 15: bit 5
    // removes 15 before 15 could remove it, so 5, 9 and 15 together end as 5 and 9.
    const Case cases[] = {
        {"up drops 14 (W is also 22)", {0xC8, 0x11}, (1u << 2) | (1u << 14) | (1u << 22), (1u << 2) | (1u << 22)},
        {"decide drops cancel", {kEnter, 0x2D}, (1u << 4) | (1u << 5) | (1u << 8) | (1u << 9) | (1u << 27),
         (1u << 4) | (1u << 8) | (1u << 9) | (1u << 27)},
        {"14 alone stays", {0xC7}, 1u << 14, 1u << 14},
        {"cancel drops 15 first, so cancel stays", {0x2D, 0xCF}, (1u << 5) | (1u << 9) | (1u << 15), (1u << 5) | (1u << 9)},
        {"15 drops cancel", {0x52, 0x4E}, (1u << 5) | (1u << 9) | (1u << 15), (1u << 5) | (1u << 9)},
    };
    for (const Case& c : cases) {
        restart();
        for (int k : c.keys) keyDown(k);
        frame();
        EXPECT_EQ(gInput.ButtonMaskUnfiltered.held, c.unfiltered) << c.name;
        EXPECT_EQ(gInput.ButtonMask.held, c.filtered) << c.name;
        // The filter covers the press edges too, so a dropped button cannot act through its press.
        EXPECT_EQ(gInput.ButtonMask.pressed, c.filtered) << c.name;
    }
}

TEST_F(InputTest, PointerOffThePageClearsEveryMaskWhileOutside) {
    keyDown(kEnter);
    frame();
    ASSERT_TRUE(gInput.ButtonMask.held & 0x10);
    // The page is 800 x 600, so -1 and 800 are the first columns outside it and 600 is the first
    // row below it.
    for (const auto& [x, y] : {std::pair{-1, 10}, std::pair{800, 10}, std::pair{10, 600}, std::pair{10, -5}}) {
        mouse(x, y);
        frame();
        // The second frame shows that the masks stay empty while the pointer is outside, not just
        // in the frame it leaves.
        frame();
        EXPECT_EQ(gInput.ButtonMask.held | gInput.ButtonMaskUnfiltered.held | gInput.ButtonMask.repeat, 0u)
            << x << "," << y;
        EXPECT_EQ(INPbuttonsAsync(~0u, AsyncKeyDown | AsyncKeyPressed), 0u);
    }
    // The last pixel inside. Enter was never released, so its held bit returns without a new key
    // event.
    mouse(799, 599);
    frame();
    EXPECT_TRUE(gInput.ButtonMask.held & 0x10);
}

TEST_F(InputTest, WheelStepIsOneFramePressOfItsButton) {
    event(HostEventKind::Wheel, 120);
    frame();
    EXPECT_EQ(gInput.ButtonMask.pressed, 1u << 30);
    frame();
    EXPECT_EQ(gInput.ButtonMask.pressed | gInput.ButtonMask.held, 0u);
    // The sign picks the button and the size does not add presses: -240 is still a single press of
    // button 31.
    event(HostEventKind::Wheel, -240);
    frame();
    EXPECT_EQ(gInput.ButtonMask.pressed, 1u << 31);
}

TEST_F(InputTest, JoystickAxesAndButtonsEveryFrameAndHotPlug) {
    event(HostEventKind::JoyPlug, 0, 1);
    HOSTclockAdvance(1000);
    frame();  // the hot-plug check finds the new joystick
    event(HostEventKind::JoyAxis, 0, 0, 0x1000);    // X low: left
    event(HostEventKind::JoyAxis, 0, 1, 0xF000);    // Y high: down
    event(HostEventKind::JoyButton, 0, 0, 1);       // button 1: decide
    frame();
    EXPECT_EQ(gInput.ButtonMask.pressed, (1u << 0) | (1u << 3) | (1u << 4) | (1u << 8));
    // Axis and button events are sent once, so their state must carry over through frames that
    // bring no events.
    for (int f = 0; f < 20; ++f) {
        frame();
        EXPECT_EQ(gInput.ButtonMask.held, (1u << 0) | (1u << 3) | (1u << 4) | (1u << 8)) << f;
    }
    // 0x8000 is the centre of the axis. Only bit 0 is released, since the Y axis and the button
    // have not changed.
    event(HostEventKind::JoyAxis, 0, 0, 0x8000);
    frame();
    EXPECT_EQ(gInput.ButtonMask.released, 1u << 0);
    // Joystick 2 fills its own codes.
    event(HostEventKind::JoyButton, 1, 2, 1);
    HOSTclockAdvance(1000);
    frame();
    // This code lies outside 0x120 to 0x13F, the range checked for the first joystick below, so
    // the two do not share entries.
    EXPECT_TRUE(gInput.InputCurrent[0x152]);
    // Unplugged: noticed, its codes cleared.
    event(HostEventKind::JoyPlug, 0, 0);
    HOSTclockAdvance(1000);
    frame();
    for (int c = 0x120; c < 0x140; ++c) EXPECT_EQ(gInput.InputCurrent[static_cast<size_t>(c)], 0) << std::hex << c;
    // 0x19 is bits 0, 3 and 4. Down and decide were still held when the joystick went away, and no
    // release event will come for them. The second joystick's button is still down.
    EXPECT_EQ(gInput.ButtonMask.held & 0x19u, 0u);
}

TEST_F(InputTest, KeyboardMouseMovesByItsSteps) {
    gInput.KeyMouseMode = 1;
    struct Case {
        const char* name;
        std::vector<int> keys;
        int32_t dx, dy;
    };
    // A plain step is 12 pixels, shift makes it 4 and control 36. With both held the step is 36.
    const Case cases[] = {
        {"right", {0xCD}, 12, 0},
        {"left with shift", {0xCB, 0x2A}, -4, 0},
        {"down with control", {0xD0, 0x1D}, 0, 36},
        {"up, shift and control: control wins", {0xC8, 0x2A, 0x1D}, 0, -36},
    };
    for (const Case& c : cases) {
        restart();
        // Set again for each case, because the restart puts the input state back.
        gInput.KeyMouseMode = 1;
        mouse(400, 300);
        frame();
        for (int k : c.keys) keyDown(k);
        frame();
        EXPECT_EQ(gInput.MousePos.x, 400 + c.dx) << c.name;
        EXPECT_EQ(gInput.MousePos.y, 300 + c.dy) << c.name;
        // The arrow is still down, but movement follows the press and its repeats, not the held
        // state.
        frame();  // no repeat in the next frame: the pointer stays
        EXPECT_EQ(gInput.MousePos.x, 400 + c.dx) << c.name;
    }
    // Not below 0.
    restart();
    gInput.KeyMouseMode = 1;
    mouse(5, 5);
    frame();
    keyDown(0xCB);
    frame();
    // A full step would give 5 - 12 = -7, so the position is clamped to 0, which also keeps the
    // pointer on the page.
    EXPECT_EQ(gInput.MousePos.x, 0);
}

TEST_F(InputTest, ClearLatchesByGroup) {
    keyDown(kEnter);
    frame();
    // The second frame moves the held state into the previous masks; without it they would be
    // empty and the checks on them would prove nothing.
    frame();
    // Each flag selects one group. With the first and last set, the current filtered masks and the
    // previous unfiltered ones are emptied and the other two groups keep Enter.
    INPclearLatches(1, 0, 0, 1);
    EXPECT_EQ(gInput.ButtonMask.held, 0u);
    EXPECT_NE(gInput.ButtonMaskUnfiltered.held, 0u);
    EXPECT_NE(gInput.ButtonMaskPrevious.held, 0u);
    EXPECT_EQ(gInput.ButtonMaskPreviousUnfiltered.held, 0u);
}

}  // namespace
