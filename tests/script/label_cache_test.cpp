// The label cache of the flow commands: a target found for a literal label
// is reused only by the same command of the same loaded script, never after
// the slot is loaded with another script or evicted, nor by another file
// whose code has the same layout.
#include <string>

#include "script/compiler.h"
#include "script_fixture.h"

// GCC 12 at -O3 reports a false -Wrestrict inside libstdc++'s operator+ of a
// literal and a temporary string ("s" + std::to_string(i)), inlined here.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace {

// Two scripts whose "If" sits at the same instruction and names the same
// pool text, but whose label "x" lies at different places: the loop in
// kFirst increments @1 only, the one in kSecond @3 and @1.
constexpr const char* kFirst =
    ":start\n@1 = 0\n@3 = @4 + 5\n:x\n@1 = @1 + 1\nIf @1 < 3, \"x\"\n";
constexpr const char* kSecond =
    ":start\n@1 = 0\n:x\n@3 = @3 + 1\n@1 = @1 + 1\nIf @1 < 3, \"x\"\n";

class LabelCacheTest : public ScriptTest {
protected:
    static std::vector<uint8_t> compile(const std::string& source) {
        std::vector<uint8_t> image;
        EXPECT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, nullptr), 1);
        return image;
    }
    static std::vector<uint8_t> ending(const char* body, const std::string& end = "Wait 1\n") {
        return compile(body + end);
    }

    // Runs one frame of the main context from the entry of `name`.
    void runMain(const std::string& name) {
        gRegisters.Register[1] = gRegisters.Register[3] = 0;
        SPRget(MainContextId)->waitCounter = 0;
        ASSERT_EQ(VMstartMain((name + ".gks").c_str()), 1);
        ASSERT_EQ(VMframe(), 0);
    }

    void expectFirstRan() {
        EXPECT_EQ(gRegisters.Register[1], 3);
        EXPECT_EQ(gRegisters.Register[3], 5);
    }
    void expectSecondRan() {
        EXPECT_EQ(gRegisters.Register[1], 3);
        EXPECT_EQ(gRegisters.Register[3], 3);  // with the first script's target it would be 1
    }
};

TEST_F(LabelCacheTest, ASlotLoadedWithAnotherScriptFindsItsOwnLabels) {
    const struct {
        const char* how;
        bool freeFirst;
    } cases[] = {{"freed, then loaded again", true}, {"loaded over the old image", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SCRslotsReset();
        writeCompiled("first", ending(kFirst));
        runMain("first");
        expectFirstRan();
        const int id = SPRget(MainContextId)->scriptSlot;
        if (c.freeFirst) {
            SCRslotFree(id);
            writeCompiled("first", ending(kSecond));
            runMain("first");
            EXPECT_EQ(SPRget(MainContextId)->scriptSlot, id);  // the same slot index
        } else {
            ASSERT_EQ(SCRloadImage(id, ending(kSecond)), 1);
            runMain("first");
        }
        expectSecondRan();
    }
}

TEST_F(LabelCacheTest, AnEvictedSlotAndTheScriptLoadedAgainFindTheirOwnLabels) {
    writeCompiled("first", ending(kFirst));
    writeCompiled("second", ending(kSecond));
    writeCompiled("other", ending(kSecond));
    runMain("first");
    expectFirstRan();
    const int firstSlot = SPRget(MainContextId)->scriptSlot;
    runMain("other");  // the main context leaves the first script's slot
    for (int i = 0; i < CachedSlotCount - 2; ++i) {
        writeCompiled("f" + std::to_string(i), ending(kFirst));
        ASSERT_NE(SCRload(-1, ("f" + std::to_string(i) + ".gks").c_str()), 0);
    }
    // Every slot is taken: the second script evicts the first, and the first,
    // named again, evicts the least recently used idle slot.
    runMain("second");
    EXPECT_EQ(SPRget(MainContextId)->scriptSlot, firstSlot);
    expectSecondRan();
    runMain("first");
    EXPECT_NE(SPRget(MainContextId)->scriptSlot, firstSlot);
    expectFirstRan();
}

TEST_F(LabelCacheTest, AnotherFileWithTheSameLayoutUsesItsOwnTargets) {
    // The first script's loop runs (its target cached), then the thread
    // moves to the second script, whose "If" has the same place and text.
    writeCompiled("first", ending(kFirst, "ExtJump \"second\", \"start\"\n"));
    writeCompiled("second", ending(kSecond));
    runMain("first");
    EXPECT_EQ(gRegisters.Register[1], 3);
    EXPECT_EQ(gRegisters.Register[3], 8);  // 5 from the first script, 3 from the second's loop
}

TEST_F(LabelCacheTest, ALabelLookedUpInAnotherFileIsThatFilesLabel) {
    // A loop asks twice for "x" of its own script and of the second one,
    // where it lies elsewhere; its own answer is cached, the other file's
    // lookup is not taken from that cache.
    writeCompiled("second", ending(kSecond));
    writeCompiled("first", ending(":start\n@1 = 0\n@3 = @4 + 5\n:x\n"
                                  "GetLabel \"x\", -1, 10\nGetExtLabel \"second\", \"x\", 11\n"
                                  "@20 = @20 + @10 * 1000 + @11\n@1 = @1 + 1\nIf @1 < 2, \"x\"\n"));
    runMain("first");
    const int32_t own = static_cast<int32_t>(LBLfind(SCRslotFind(-1, "first.gks"), "x", 0));
    const int32_t other = static_cast<int32_t>(LBLfind(SCRslotFind(-1, "second.gks"), "x", 0));
    ASSERT_NE(own, other);
    EXPECT_EQ(gRegisters.Register[10], own);
    EXPECT_EQ(gRegisters.Register[11], other);
    EXPECT_EQ(gRegisters.Register[20], 2 * (own * 1000 + other));
}

}  // namespace
