// Surface commands through compiled scripts: making, sizing, mode bits,
// fills and copies, release, picture loads with their names, the queued-load
// checks and the cell tables built by a subroutine.
#include "display/commands/surface_commands.h"

#include <png.h>

#include <cstring>

#include "display/display_script_fixture.h"
#include "display/picture_load.h"
#include "display/surface_steps.h"
#include "host/clock.h"
#include "script/shared/file_catalog.h"
#include "support/png_encode.h"

namespace {

constexpr int CmdCallSub = 110;
constexpr int CmdReturn = 106;

// Stand-ins for the flow-control module's call and return: one frame of
// the running script's return position.
std::vector<uint32_t> gReturns;
// Keeps the position of the group after the call, then points the script at the label. StatusJump
// makes the interpreter go on from the new VmPc; the saved position lets testReturn resume with
// the next statement instead of repeating the call.
void testCallSub(ArgCursor* cursor) {
    char label[64] = "";
    VMargStr(cursor, label);
    gReturns.push_back(gVm.NextGroupPc);
    gVm.VmPc = LBLfind(gVm.CurrentScriptSlot, label, 1);
    gVm.VmStatus = StatusJump;
}
// A return without a matching call changes nothing, so the script simply runs on. Otherwise the
// newest saved position is taken first, which lets calls nest.
void testReturn(ArgCursor*) {
    if (gReturns.empty()) return;
    gVm.VmPc = gReturns.back();
    gReturns.pop_back();
    gVm.VmStatus = StatusJump;
}

// One colour covers the whole picture, so a pixel read back from a surface tells which picture was
// painted there.
std::vector<uint8_t> png(int w, int h, uint32_t colour) {
    return encodePng(std::vector<uint32_t>(static_cast<size_t>(w * h), colour), w, h);
}

// Rows are stepped by the surface's own pitch, which may be larger than width times 4. The surface
// must exist and hold (x, y), as neither is checked here.
uint32_t pixelAt(int n, int x, int y) {
    const Surface* s = DXGLgetSurf(n);
    uint32_t p = 0;
    std::memcpy(&p, s->pixels + y * s->pitchBytes + x * 4, 4);
    return p;
}

class SurfaceCommands : public DisplayScriptTest {
protected:
    // CommandTable is shared by the whole test program, so the old handlers are kept and put back
    // in TearDown. Clearing gReturns stops a position left by an earlier test from being popped in
    // this one.
    void SetUp() override {
        DisplayScriptTest::SetUp();
        savedCall_ = CommandTable[CmdCallSub].exec;
        savedReturn_ = CommandTable[CmdReturn].exec;
        CommandTable[CmdCallSub].exec = testCallSub;
        CommandTable[CmdReturn].exec = testReturn;
        gReturns.clear();
        std::filesystem::create_directories(dir_.path() / "Graph");
    }
    void TearDown() override {
        CommandTable[CmdCallSub].exec = savedCall_;
        CommandTable[CmdReturn].exec = savedReturn_;
        DisplayScriptTest::TearDown();
    }
    // The stream closes when the function returns, so a script run afterwards finds the complete
    // file in the Graph folder.
    void put(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(dir_.path() / "Graph" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs a further script in the same test. The script slots are reset first, while surfaces and
    // sprites stay, and the later checks build on those.
    void again(const std::string& source) {
        SCRslotsReset();
        run(source);
    }

private:
    CommandExecFn savedCall_ = nullptr, savedReturn_ = nullptr;
};

TEST_F(SurfaceCommands, MakeSizeModeFillAndCopy) {
    run("SMake 3, 4, 2\nSMake 4, 6, 5, 1\nSSize 3, 10, 11\nSSize 99, 12, 13\nSSize 4, -1, 14\n"
        "SMode 3, 4, 1\nSMode 3, 4, 2\nSMode 3, 9, 1\nSMode 3, 20, -1\n"
        "SFillR 3, 0, 0, -1, -1, 0x11223344\nSFillR 3, 1, 1, 2, 5, 0x55\n"
        "SFillR 4, 0, 0, -1, -1, 0x66\nSCopy 4, 3\nSCopyR 4, 4, 3, 3, 1, 1, 5, 5\n");
    // Surface 3 reports 4 by 2 and the missing surface 99 reports 0 by 0. In the third SSize, -1
    // takes the place of the width register, so just the height 5 arrives, in register 14.
    EXPECT_EQ((std::array{gRegisters.Register[10], gRegisters.Register[11], gRegisters.Register[12],
                          gRegisters.Register[13], gRegisters.Register[14]}),
              (std::array{4, 2, 0, 0, 5}));
    // SMode with -1 reads the bits into a register. Setting 4, toggling 4 and setting 9 gives 4, 0
    // and 9 in turn; a toggle that failed to clear would leave 13.
    EXPECT_EQ(gRegisters.Register[20], 9);  // bit 2 set then toggled clear
    EXPECT_EQ(DXGLgetSurf(4)->flags & SurfSystemMemory, SurfSystemMemory);
    // A size of -1 reaches to the surface's edge. The second fill asks for 2 x 5 from (1, 1), but
    // the surface is 2 high, so just (1, 1) and (2, 1) take 0x55.
    EXPECT_EQ((std::array{pixelAt(3, 0, 0), pixelAt(3, 1, 1), pixelAt(3, 2, 1)}), (std::array{0x11223344u, 0x55u, 0x55u}));
    // SCopy: the source's 4 x 2 at the corner; SCopyR: (1, 1) of 3 clipped to 2 x 1 at (4, 3).
    EXPECT_EQ((std::array{pixelAt(4, 0, 0), pixelAt(4, 3, 1), pixelAt(4, 4, 0), pixelAt(4, 0, 2)}),
              (std::array{0x11223344u, 0x11223344u, 0x66u, 0x66u}));
    // From (1, 1) surface 3 has 3 x 1 pixels left, and surface 4, 6 wide, has room for two of them
    // from column 4. The row below keeps its fill of 0x66.
    EXPECT_EQ((std::array{pixelAt(4, 4, 3), pixelAt(4, 5, 3), pixelAt(4, 4, 4)}), (std::array{0x55u, 0x55u, 0x66u}));
}

TEST_F(SurfaceCommands, EraseAndInitKeepWhatTheyShould) {
    for (int n : {0, 500, 993, 994, 997, 999, 1001}) ASSERT_EQ(DXGLcreateSurf(static_cast<uint32_t>(n), 2, 2, 0), 1);
    // The numbers on both sides of the limit are tested: 993 goes, 994 stays.
    run("SInit\n");
    for (int n : {0, 500, 993}) EXPECT_EQ(DXGLgetSurf(n), nullptr) << n;
    for (int n : {994, 997, 999, 1001}) EXPECT_NE(DXGLgetSurf(n), nullptr) << n;
    // A surface that SInit spares is still freed when its number is given.
    again("SErase 994\n");
    EXPECT_EQ(DXGLgetSurf(994), nullptr);
    // Without a number SErase goes further than SInit and takes 997 and 999 too, yet page 1001
    // outlives it.
    again("SErase\n");
    EXPECT_EQ((std::array{DXGLgetSurf(997) == nullptr, DXGLgetSurf(999) == nullptr, DXGLgetSurf(1001) != nullptr}),
              (std::array{true, true, true}));
}

TEST_F(SurfaceCommands, LoadPicStoresTheNameAndLoadsAreCheckedByState) {
    put("title.png", png(3, 3, 0xFF0000FFu));
    put("over.png", png(1, 1, 0xFF00FF00u));
    gCatalog.CatalogIds[0] = 5;
    std::snprintf(gCatalog.CatalogNames[0].data(), CatalogNameSize, "over.png");
    gCatalog.CatalogIds[1] = 9;
    std::snprintf(gCatalog.CatalogNames[1].data(), CatalogNameSize, "TITLE.PNG");
    // Has to come before the script, because the count checked below covers the steps recorded
    // from here on: one LoadPic and two LoadPicAdd make 3.
    const int kept = STEPkeep(6);
    run("LoadPic 6, \"Graph/title.png\"\nSChk 1, 6\nSChk 2, 6, \"title\"\nSChk 3, 7\nSChk 4, 5000\n"
        "LoadPicAdd 6, 1, 1, \"over\"\nLoadPicAdd 6, 2, 2, \"over\"\n");
    EXPECT_STREQ(gSurfaceCommands.SurfaceFileNames[6].data(), "title.png");  // without its folder
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceOpCounts[kept], 3);
    // Each step's name takes 16 bytes of the surface's entry, so step 1 begins at 16 and step 2 at
    // 32.
    EXPECT_STREQ(gSurfaceCommands.SurfaceFileNames[6].data() + 16, "over");  // step 1's name
    EXPECT_STREQ(gSurfaceCommands.SurfaceFileNames[6].data() + 32, "over");
    EXPECT_EQ((std::array{gRegisters.Register[1], gRegisters.Register[2], gRegisters.Register[3], gRegisters.Register[4]}), (std::array{1, 0, 0, 0}));
    // over.png is a single pixel, and the second add puts it at (2, 2), the last pixel of the 3 x
    // 3 picture.
    EXPECT_EQ(pixelAt(6, 2, 2), 0xFF00FF00u);
    // A queued load: not ready until a loader pass served it (budget released).
    again("LoadPic 8, \"title\", 0x10000\nSChk 1, 8\nSAsyncCtrl 2, 2, 8\n");
    EXPECT_EQ((std::array{gRegisters.Register[1], gRegisters.Register[2]}), (std::array{0, 0}));
    // The budget must be released before the clock moves, or the pass below could not serve the
    // queued load.
    again("SAsyncCtrl 1, -1\n");
    HOSTclockAdvance(VirtualLoaderPeriodMs);  // one pass
    again("SChk 1, 8\nSAsyncCtrl 2, 2, 8\nSAsyncCtrl 2, 3, 6\n");
    EXPECT_EQ((std::array{gRegisters.Register[1], gRegisters.Register[2], gRegisters.Register[3]}), (std::array{1, 1, 0}));  // 6 was never queued
}

TEST_F(SurfaceCommands, PictureLoadsReachThePagesWhichKeepNoName) {
    // Surfaces from 1000 on have no name entry; they load all the same.
    put("title.png", png(3, 2, 0xFF0000FFu));
    put("over.png", png(1, 1, 0xFF00FF00u));
    put("mask.png", png(1, 1, 0xFFFFFFFFu));
    ASSERT_EQ(DXGLcreateSurf(1001, 8, 8, 0), 1);
    ASSERT_EQ(DXGLcreateSurf(1002, 8, 8, 0), 1);
    run("LoadPicAdd 1001, 2, 3, \"over\"\nLoadPicAddA 1001, 1002, 4, 4, \"over\", \"mask\"\n");
    // The pair paints the colours of the page and the coverage of surface 1002.
    EXPECT_EQ((std::array{pixelAt(1001, 2, 3), pixelAt(1001, 4, 4) & 0xFFFFFFu, pixelAt(1001, 0, 0)}),
              (std::array{0xFF00FF00u, 0x00FF00u, 0u}));
    // The top byte is masked off in both reads of the pair, so the test holds just the colours to
    // a value.
    EXPECT_EQ(pixelAt(1002, 4, 4) & 0xFFFFFFu, 0xFFFFFFu);
    again("LoadPic 1001, \"title\"\n");  // the drawing page becomes the picture
    ASSERT_NE(DXGLgetSurf(1001), nullptr);
    EXPECT_EQ((std::array{DXGLgetSurf(1001)->width, DXGLgetSurf(1001)->height}), (std::array{3, 2}));
    EXPECT_EQ(pixelAt(1001, 2, 1), 0xFF0000FFu);
    // All entries are searched, so a page's name stored under some other surface number would show
    // up too.
    for (const auto& entry : gSurfaceCommands.SurfaceFileNames) EXPECT_EQ(entry[0], '\0');
}

TEST_F(SurfaceCommands, CellTablesAreBuiltByASubroutine) {
    ASSERT_EQ(DXGLcreateSurf(2, 64, 64, 0), 1);
    // The subroutine has no return statement. The CellI of all zeros ends the table without
    // counting as a cell, and control comes back to the statement after CellTSet. The Jump then
    // keeps the script from running into the cells a second time.
    run("CellTSet 2, \"cells\"\n@1 = 1\nJump \"after\"\n"
        ":cells\nCellI 0, 0, 16, 16, 8, 8\nCellI 16, 0, 16, 16, 0, 0\nCellI 0, 0, 0, 0, 0, 0\n"
        ":after\nCMake 3, 2\nCCell 3, 1\n");
    EXPECT_EQ(gRegisters.Register[1], 1);  // back after CellTSet
    EXPECT_EQ(DXGLcellCount(2), 2);
    const Sprite* s = SPRget(3);
    // Cells count from 0, so CCell 3, 1 takes the second one. Cell 0 would have given srcX 0 and
    // originX 8.
    EXPECT_EQ((std::array{s->srcX, s->srcW, s->originX}), (std::array{16, 16, 0}));
    again("CCell 3, 5\nCellTReset 2\n");  // beyond the table: nothing
    // The sprite holds its own copy of the cell's rectangle, so neither an index beyond the table
    // nor the table's removal changes it.
    EXPECT_EQ(SPRget(3)->srcX, 16);
    EXPECT_EQ(DXGLcellCount(2), 0);
}

}  // namespace
