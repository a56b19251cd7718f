// Compiled sources run by the interpreter on the headless backend: the values
// that expressions and built-ins leave in the registers, operands that are
// read at run time rather than folded, and the engine's write of a compiled
// file that the loader then accepts.
#include <filesystem>
#include <string>

#include "script/compiler.h"
#include "script/compiler_write.h"
#include "script/shared/random.h"
#include "script_fixture.h"

namespace {

using CompilerRunTest = ScriptTest;

TEST_F(CompilerRunTest, ExpressionsEvaluatedAtRunTime) {
    // Operands come from registers, so nothing folds and every handler runs.
    runMain(
        "@100 = 7\n@101 = -2\n@102 = 0\n@103 = -2147483648\n@104 = -1\n@105 = 200\n@201 = 55\n@106 = 3\n@108 = 9\n"
        "@1 = @100 / @101\n"
        "@2 = -@100 % @101\n"
        "@3 = @100 / @102\n"            // by 0: 0
        "@4 = @103 / @104\n"            // INT_MIN / -1: INT_MIN
        "@5 = @103 % @104\n"
        "@6 = @7 = @100 * 3\n"          // chained, right to left
        "@8 = @104 < @102 < @100\n"     // right grouping: -1 < (0 < 7) = 1
        "@9 = @(@105 + 1)\n"            // a computed reference
        "@(@105) = 77\n"
        "@@1 = @106 << 4\n@10 = @@1 + 1\n"
        "@11 = @105[@106]\n"            // cell 105 + 3: base and index
        "@12 = !@102 && @100 || @102\n"
        "@13 = %BitSHR(@103, @106 + 28)\n");
    const std::pair<int, int32_t> expected[] = {
        {1, -3}, {2, -1}, {3, 0}, {4, INT32_MIN}, {5, 0}, {6, 21}, {7, 21}, {8, 1},
        {9, 55}, {200, 77}, {10, 49}, {11, 9}, {12, 1}, {13, 1},
    };
    for (const auto& [cell, value] : expected)
        EXPECT_EQ(gRegisters.Register[static_cast<size_t>(cell)], value) << "@" << cell;
    EXPECT_EQ(gVm.LocalRegister[1500 * 64 + 1], 48);
}

TEST_F(CompilerRunTest, BuiltInsGiveTheirExactValues) {
    gRandom.RandomState2 = 0;
    RNDmtSeed(5489);
    runMain(
        "@1 = %Random(100)\n@2 = %Random(100)\n@3 = %Random(0)\n"
        "@4 = %Random2(1000)\n"
        "@50 = 0\n@51 = 16384\n@52 = 32768\n@53 = 49152\n"
        "@10 = %SinMul(@50, 1000)\n@11 = %SinMul(@51, 1000)\n@12 = %SinMul(@52, 1000)\n@13 = %SinMul(@53, 1000)\n"
        "@14 = %CosMul(@50, 1000)\n@15 = %CosMul(@51, 1000)\n@16 = %CosMul(@52, 1000)\n@17 = %CosMul(@53, 1000)\n"
        "@60 = 3\n@61 = 4\n"
        "@20 = %Dist(@60, @61)\n@21 = %Sqrt(@61 * @61)\n@22 = %Ang(@50, @61)\n@23 = %BitMask(@60, @60 - 1)\n");
    const std::pair<int, int32_t> expected[] = {
        {1, 46}, {2, 92}, {3, 0}, {4, 612},
        {10, 0}, {11, 1000}, {12, 0}, {13, -1000},
        {14, 1000}, {15, 0}, {16, -1000}, {17, 0},
        {20, 5}, {21, 4}, {22, 16383}, {23, 1},
    };
    for (const auto& [cell, value] : expected)
        EXPECT_EQ(gRegisters.Register[static_cast<size_t>(cell)], value) << "@" << cell;
}

TEST_F(CompilerRunTest, EngineWriteIsLoadable) {
    on(CmdA, [](ArgCursor*) { gVm.VmStatus = StatusYield; });
    const std::string source = ":main\n@1 = 1 + 2 * 3\nDebugPrintf 0 0\n";
    EXPECT_EQ(SCRcompiledName("Script\\system.gks"), "ScrBin\\system.gkx");
    ASSERT_EQ(SCRcompileToFile("system.gks", source.data(), source.size()), 1);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "ScrBin" / "system.gkx"));
    ASSERT_EQ(VMstartMain("system.gks"), 1);
    ASSERT_EQ(VMframe(), 0);
    EXPECT_EQ(gRegisters.Register[1], 7);
}

TEST_F(CompilerRunTest, EngineWriteOfASourceWithErrorsWritesNothing) {
    const std::string good = ":main\n@1 = 1\n", bad = ":main\nIf2 1\n@1 = 2\n";  // If2 never closed
    ASSERT_EQ(SCRcompileToFile("second.gks", good.data(), good.size()), 1);
    const auto path = dir_.path() / "ScrBin" / "second.gkx";
    const auto size = std::filesystem::file_size(path);
    EXPECT_EQ(SCRcompileToFile("second.gks", bad.data(), bad.size()), 0);
    EXPECT_EQ(std::filesystem::file_size(path), size) << "the file compiled before stays";
    EXPECT_EQ(SCRcompileToFile("third.gks", bad.data(), bad.size()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ScrBin" / "third.gkx"));
}

}  // namespace
