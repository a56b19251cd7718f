// The draw list: which sprites a tick lists for given dirty flags, group masks
// and overlay modes, and the order the sort gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "compositor_support.h"

namespace {

using ct::CompositorFixture;

// The first four values are needed in each row; the last two default to a visible base sprite. {2,
// 1, 0x8, 0, 0, 0} is therefore sprite 2, dirty, mode 0 and hidden.
struct Spr {
    int id, dirty;
    uint32_t groupOut, groupIn;
    int overlayMode = 0;
    int visible = 1;
};
struct ListCase {
    const char* what;
    std::vector<Spr> sprites;
    int fullRedraw, overlayMode, movie;
    std::vector<int> listed;  // in id order (all priorities 0)
    // How many of the listed sprites are overlays: 2 when sprites 2 and 3 are listed with modes 2
    // and 3.
    int overlays;
};

TEST_F(CompositorFixture, DrawListFollowsDirtyFlagsGroupsAndOverlayModes) {
    constexpr uint32_t all = 0xFFFFFFFFu;
    // A dirty base sprite pulls in those whose groupIn shares a bit with its groupOut. With
    // groupOut 0x2, masks 0x2 and 0x6 match and 0x4 does not, while the dirty sprite itself is
    // listed despite its groupIn of 0.
    const ListCase cases[] = {
        {"nothing dirty lists nothing", {{1, 0, all, all}, {2, 0, all, all}}, 0, 0, 0, {}, 0},
        {"one dirty sprite with the default masks redraws every base sprite",
         {{1, 0, all, all}, {4, 1, all, all}, {9, 0, all, all}}, 0, 0, 0, {1, 4, 9}, 0},
        {"group-out 0 redraws only itself", {{1, 0, all, all}, {4, 1, 0, all}, {9, 0, all, all}}, 0, 0, 0, {4}, 0},
        {"group-out meets only matching group-in masks",
         {{1, 0, all, 0x4}, {2, 1, 0x2, 0}, {3, 0, all, 0x2}, {5, 0, all, 0x6}}, 0, 0, 0, {2, 3, 5}, 0},
        {"a hidden dirty sprite still reaches its groups",
         {{1, 0, all, 0x8}, {2, 1, 0x8, 0, 0, 0}}, 0, 0, 0, {1, 2}, 0},
        {"full redraw lists every base sprite", {{1, 0, 0, 0}, {2, 0, 0, 0}}, 1, 0, 0, {1, 2}, 0},
        {"overlays are listed whether dirty or not, and do not spread groups",
         {{1, 0, all, all}, {2, 1, all, all, 2}, {3, 0, all, all, 3}}, 0, 0, 0, {2, 3}, 2},
        {"overlay pass off: mode 2 is a base sprite and mode 3 is dropped",
         {{1, 0, all, all}, {2, 1, all, all, 2}, {3, 1, all, all, 3}}, 0, 1, 0, {1, 2}, 0},
        {"a shown movie lists nothing", {{1, 1, all, all}, {2, 0, all, all, 2}}, 1, 0, 1, {}, 0},
        {"the main context is never listed", {{1499, 1, all, all}, {1500, 1, all, all}}, 1, 0, 0, {1499}, 0},
    };
    for (const ListCase& c : cases) {
        // Sprites and flags of the previous case would otherwise join this list, so the flags
        // below are set after the reset.
        ct::resetAll();
        for (const Spr& s : c.sprites) {
            Sprite* sp = SPRalloc(s.id);
            sp->dirty = s.dirty;
            sp->groupOut = s.groupOut;
            sp->groupIn = s.groupIn;
            sp->overlayMode = s.overlayMode;
            sp->visible = s.visible;
        }
        gCompositor.FullRedraw = c.fullRedraw;
        gCompositor.OverlayMode = c.overlayMode;
        gCompositor.MovieWindowVisible = c.movie;
        LAYbuildDrawList();
        // Only the first DrawListCount entries belong to this list. No sort has run, so the ids
        // come in the order the build step finds them.
        EXPECT_EQ(
            std::vector<int>(gCompositor.DrawList.begin(), gCompositor.DrawList.begin() + gCompositor.DrawListCount),
            c.listed)
            << c.what;
        EXPECT_EQ(gCompositor.DrawListOverlayCount, c.overlays) << c.what;
    }
}

TEST_F(CompositorFixture, SortOrdersByPriorityWithTiesToTheLowerId) {
    // A small list with ties, and lists long enough for several gaps.
    for (int n : {7, 40, 300, 1500}) {
        ct::resetAll();
        // Seeding with the length gives the same priorities on every run.
        std::mt19937 rng(static_cast<unsigned>(n));
        std::vector<std::pair<int, int>> expected;
        // Even the longest list stops at id 1499, just below the main context 1500, which is never
        // listed.
        for (int id = 0; id < n; ++id) {
            Sprite* s = SPRalloc(id);
            s->dirty = 1;
            // The cast comes before the subtraction, so the range is -4 to 4 with no unsigned
            // wrap.
            s->priority = static_cast<int>(rng() % 9) - 4;
            // The extremes put id 3 first and id 5 last, and catch a comparison that subtracts
            // priorities and overflows.
            if (id == 3) s->priority = INT32_MIN;
            if (id == 5) s->priority = INT32_MAX;
            expected.emplace_back(s->priority, id);
        }
        // Pairs compare by priority, then by id, which is the tie rule under test.
        std::sort(expected.begin(), expected.end());
        LAYbuildDrawList();
        LAYsortDrawList();
        ASSERT_EQ(gCompositor.DrawListCount, n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(gCompositor.DrawList[static_cast<size_t>(i)], expected[static_cast<size_t>(i)].second) << n;
    }
}

TEST_F(CompositorFixture, BaseLayerDrawsListedSpritesInOrderAndSkipsHiddenOnes) {
    ct::fill(PageSurface, 8, 1, 0xFF000000u);
    ct::fill(1, 4, 1, 0xFF111111u);
    ct::fill(2, 4, 1, 0xFF222222u);
    // Equal priorities, so the higher id covers pixels 2 and 3, where the two overlap.
    ct::makeSprite(7, 1, 0, 0, 4, 1, 5);   // drawn last: over sprite 3
    ct::makeSprite(3, 2, 2, 0, 4, 1, 5);
    // Priority 9 would put this sprite and the next over both others if either were drawn.
    Sprite* hidden = ct::makeSprite(1, 2, 0, 0, 8, 1, 9);
    hidden->visible = 0;
    Sprite* clear = ct::makeSprite(2, 2, 0, 0, 8, 1, 9);
    clear->alpha = 0;
    const ct::TickResult r = ct::drawTick();
    EXPECT_TRUE(r.base);
    const uint32_t want[8] = {0xFF111111u, 0xFF111111u, 0xFF111111u, 0xFF111111u,
                              0xFF222222u, 0xFF222222u, 0xFF000000u, 0xFF000000u};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(ct::pixelAt(PageSurface, x, 0), want[x]) << x;
    // Skipped sprites must lose their flag too, or they would trigger a base redraw on the next
    // tick.
    for (int id : {7, 3, 1, 2}) EXPECT_EQ(SPRget(id)->dirty, 0) << id;
    // Nothing dirty: the next tick draws nothing at all.
    const ct::TickResult idle = ct::drawTick();
    EXPECT_FALSE(idle.base);
    EXPECT_FALSE(idle.drew);
}

}  // namespace
