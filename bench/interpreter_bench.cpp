// Interpreter benchmarks, side by side in one run: two script loops compiled by
// our compiler and run by our interpreter, each beside the same loop in Lua 5.4
// over a table of registers. The first loop increments a register and tests it
// (3,000,000 times); the second runs register commands and a subroutine call
// per iteration. Prints ours / Lua for each pair at the end.
#include <benchmark/benchmark.h>

#include "time_reporter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "app/module_registry.h"
#include "display/sprite.h"
#include "host/backend.h"
#include "platform/window/window.h"
#include "script/compiler.h"
#include "script/call_stacks.h"
#include "script/table/command_table.h"
#include "script/shared/registers.h"
#include "script/script_slots.h"
#include "script/vm.h"

namespace {

constexpr int IncrementLoops = 3000000;
constexpr int CallLoops = 1000000;

// Both loops end in a wait, which yields the frame with the loop done.
const std::string OurSource =
    ":increment\n"
    "@100 = 0\n"
    ":l\n"
    "@100 = @100 + 1\n"
    "If @100 < " + std::to_string(IncrementLoops) + ", \"l\"\n"
    "Wait 1\n"
    ":calls\n"
    "@100 = 0\n"
    ":l2\n"
    "RegSet 200, @100, 5\n"
    "RegCalc 200, 201, 16\n"          // @200 = @200 + @201
    "RegCopy 300, 200, 2\n"
    "CallSub \"sub\", 2100, @100\n"
    "@100 = @100 + 1\n"
    "If @100 < " + std::to_string(CallLoops) + ", \"l2\"\n"
    "Wait 1\n"
    ":sub\n"
    "@2101 = @2100 + @300\n"
    "Return\n";

// The same loops over a Lua table of 5000 cells (the register file's size).
const std::string LuaIncrement =
    "local r = ...\n"
    "r[100] = 0\n"
    "::l::\n"
    "r[100] = r[100] + 1\n"
    "if r[100] < " + std::to_string(IncrementLoops) + " then goto l end\n";

const std::string LuaCalls =
    "local r = ...\n"
    "local function sub(v)\n"
    "  r[2100] = v\n"
    "  r[2101] = r[2100] + r[300]\n"
    "end\n"
    "r[100] = 0\n"
    "::l2::\n"
    "r[200] = r[100]; r[201] = 5\n"
    "r[200] = r[200] + r[201]\n"
    "r[300] = r[200]; r[301] = r[201]\n"
    "sub(r[100])\n"
    "r[100] = r[100] + 1\n"
    "if r[100] < " + std::to_string(CallLoops) + " then goto l2 end\n";

int gSlot = 0;

void setUpEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    HOSTselectBackend(HostBackend::Headless);
    CMDinstallTable();
    APPresetEngine();
    FLOWinit();
    SCRsystemInit();
    gWindow.EngineRunning = 1;
    VmSliceCommandLimit = UINT32_MAX;  // each loop runs whole in one frame, far past the runaway bound
    std::vector<uint8_t> image;
    std::vector<CompileError> errors;
    if (!SCRcompileImage({reinterpret_cast<const uint8_t*>(OurSource.data()), OurSource.size()}, image, &errors)) {
        std::fprintf(stderr, "interpreter bench: the loop script does not compile (line %d: %s)\n",
                     errors.empty() ? 0 : errors[0].line, errors.empty() ? "" : errors[0].message.c_str());
        std::exit(1);
    }
    gSlot = SCRslotAssign(0, "bench.gks");
    if (!gSlot || !SCRloadImage(gSlot, image) || !VMstartMain("bench.gks")) {
        std::fprintf(stderr, "interpreter bench: the loop script does not load\n");
        std::exit(1);
    }
}

// Runs our loop from its label until it yields; checks the count it reached.
void runOurs(benchmark::State& state, const char* label, int expected) {
    setUpEngine();
    const uint32_t entry = LBLfind(gSlot, label, 0);
    Sprite* main = SPRget(MainContextId);
    for (auto _ : state) {
        main->pc = entry;
        main->waitCounter = 0;
        if (VMframe() != 0 || gRegisters.Register[100] != expected) {
            state.SkipWithError("the script loop did not run to its end");
            return;
        }
    }
}

void runLua(benchmark::State& state, const std::string& chunk, int expected) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_loadstring(L, chunk.c_str()) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_createtable(L, 5000, 0);
    for (int i = 1; i <= 5000; ++i) {
        lua_pushinteger(L, 0);
        lua_rawseti(L, -2, i);
    }
    const int table = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, function);
        lua_rawgeti(L, LUA_REGISTRYINDEX, table);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, table);
    lua_rawgeti(L, -1, 100);
    if (lua_tointeger(L, -1) != expected) state.SkipWithError("the Lua loop did not run to its end");
    lua_close(L);
}

void BM_OursIncrement(benchmark::State& state) { runOurs(state, "increment", IncrementLoops); }
void BM_LuaIncrement(benchmark::State& state) { runLua(state, LuaIncrement, IncrementLoops); }
void BM_OursCalls(benchmark::State& state) { runOurs(state, "calls", CallLoops); }
void BM_LuaCalls(benchmark::State& state) { runLua(state, LuaCalls, CallLoops); }

// Seven repetitions each; the ratios are taken between medians.
BENCHMARK(BM_OursIncrement)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LuaIncrement)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_OursCalls)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LuaCalls)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Repetitions of the four benchmarks interleave, so a load that comes and
    // goes on the machine falls on both sides of each pair alike.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto median = [&](const char* name) {
        const auto it = reporter.times.find(std::string(name) + "/repeats:7_median");
        return it != reporter.times.end() ? it->second : -1.0;
    };
    const auto ratio = [&](const char* ours, const char* lua) {
        const double a = median(ours), b = median(lua);
        return a > 0 && b > 0 ? a / b : -1.0;
    };
    std::printf("\ninterpreter loops (medians of 7): increment and test: ours / Lua = %.2f, "
                "register commands and calls: ours / Lua = %.2f (goal <= 1)\n",
                ratio("BM_OursIncrement", "BM_LuaIncrement"), ratio("BM_OursCalls", "BM_LuaCalls"));
    benchmark::Shutdown();
    return 0;
}
