// The one list of every module's state and its reset, in the layer order of
// src/layers.txt, and the engine reset that walks it from the top down.
#include "app/module_registry.h"

#include <memory>
#include <type_traits>

#include "app/shell_state.h"
#include "display/commands/screen_commands.h"
#include "display/commands/sprite_commands.h"
#include "display/commands/surface_commands.h"
#include "display/compositor.h"
#include "display/display_device.h"
#include "display/effect_params.h"
#include "display/kernel_table.h"
#include "display/picture_load.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "display/surface_steps.h"
#include "host/audio.h"
#include "host/clock.h"
#include "host/cursor.h"
#include "host/events.h"
#include "host/files.h"
#include "host/fonts.h"
#include "host/input.h"
#include "host/message_box.h"
#include "host/video.h"
#include "host/window.h"
#include "kernels/cpu_simd.h"
#include "platform/dsl.h"
#include "platform/file_layer.h"
#include "platform/fpk.h"
#include "platform/frame_clock.h"
#include "platform/message_box.h"
#include "platform/media/sound.h"
#include "platform/media/voices.h"
#include "platform/ogg_facade.h"
#include "platform/ogg_stream.h"
#include "platform/scrambler.h"
#include "platform/window/cursor.h"
#include "platform/window/ime.h"
#include "platform/window/input.h"
#include "platform/window/os_cursor.h"
#include "platform/window/window.h"
#include "script/call_stacks.h"
#include "script/commands/system_commands.h"
#include "script/compiler.h"
#include "script/script_error.h"
#include "script/script_slots.h"
#include "script/shared/file_catalog.h"
#include "script/shared/global_data.h"
#include "script/shared/play_mode.h"
#include "script/shared/random.h"
#include "script/shared/registers.h"
#include "script/system/system_events.h"
#include "script/vm.h"
#include "simulation/calendar.h"
#include "simulation/simulation_services.h"
#include "text/fonts.h"
#include "text/glyphs.h"
#include "text/message_windows.h"
#include "text/shared/text_services.h"
#include "text/text_colours.h"

namespace {

// Compares a record with a fresh one (made on the heap: some records are large).
template <auto& Record>
bool atStart() {
    using Type = std::remove_cvref_t<decltype(Record)>;
    // The empty parentheses value-initialise the record, so in a type without a constructor of its
    // own, members with no initialiser start at zero instead of holding leftover heap bytes that
    // would upset the comparison. The type must be default-constructible, and the copy is freed on
    // return.
    const auto fresh = std::make_unique<Type>();
    // The record's own operator== decides, so a member which that operator leaves out can differ
    // here without being noticed.
    return Record == *fresh;
}

// The position of a row is what orders the resets. A new module's row goes after the rows of the
// modules it holds things from: gVoices stands after gSound, so SVOreset runs while the sound
// state is still in place. The reset pointer is called without a test and must not be null, while
// atStart may be null and has to be tested by whoever calls it. gHostFonts and gHostFakeFonts
// share HOSTfontReset, which therefore runs twice in one engine reset and must stand a second
// call. The lambdas capture nothing, which lets them convert to plain function pointers.
constexpr ModuleState kModules[] = {
    // host
    {"gNow", [] { HOSTclockSet(0); }, nullptr},
    {"gFixedSeed", [] { HOSTsetFixedSeed(HeadlessDefaultSeed); }, nullptr},
    {"gHostEvents", HOSTclearEvents, nullptr},
    {"gHostInput", HOSTinputReset, nullptr},
    {"gHostCursors", HOSTcursorReset, nullptr},
    {"gHostVideo", HOSTvideoReset, nullptr},
    {"gHostWindow", HOSTwindowReset, nullptr},
    {"gHeadlessDesktop", HOSTheadlessDesktopReset, nullptr},
    {"gHostBoxes", HOSTboxesReset, nullptr},
    {"gHostFiles", HOSTfilesReset, nullptr},
    {"gHeadlessAudio", HOSTheadlessAudioReset, nullptr},
    {"gHostFonts", HOSTfontReset, nullptr},
    {"gHostFakeFonts", HOSTfontReset, nullptr},
    // kernels
    {"gKernelLoops", BLTresetIsa, atStart<gKernelLoops>},
    // platform
    {"gScrambler", SCRAMBLEreset, atStart<gScrambler>},
    {"gFpk", FPKunmountAll, atStart<gFpk>},
    {"gFileLayer", FILEreset, atStart<gFileLayer>},
    {"gFrameClock", FRAMEreset, atStart<gFrameClock>},
    {"gMessageBox", WNDmessageBoxReset, atStart<gMessageBox>},
    {"gDsl", DSLreset, nullptr},
    {"gOggStreams", OGLreset, atStart<gOggStreams>},
    {"gOggFacade", [] { OGSterm(); }, atStart<gOggFacade>},
    // script_shared
    {"gRegisters", REGreset, atStart<gRegisters>},
    {"gGlobalData", GBLreset, atStart<gGlobalData>},
    {"gPlayMode", SKIPreset, atStart<gPlayMode>},
    {"gCatalog", CATreset, atStart<gCatalog>},
    {"gRandom", RNDreset, atStart<gRandom>},
    // text_shared
    {"gTextServices", TXTresetServices, atStart<gTextServices>},
    // display
    {"gSprites", SPRreset, atStart<gSprites>},
    {"gSurfaces", DXGLresetSurfaces, atStart<gSurfaces>},
    {"gKernelTable", BLTreset, atStart<gKernelTable>},
    {"gEffectParams", CEXTreset, atStart<gEffectParams>},
    {"gSurfaceSteps", STEPresetAll, atStart<gSurfaceSteps>},
    {"gPictureLoader", DXGLloaderReset, nullptr},
    {"gDisplay", DXGLresetDevice, atStart<gDisplay>},
    {"gCompositor", LAYresetFrame, atStart<gCompositor>},
    // media
    {"gSound", SNDreset, atStart<gSound>},
    {"gVoices", SVOreset, atStart<gVoices>},
    // window
    {"gCursor", CURreset, atStart<gCursor>},
    {"gOsCursor", INPcursorReset, atStart<gOsCursor>},
    {"gIme", IMEreset, atStart<gIme>},
    {"gInput", INPreset, atStart<gInput>},
    {"gWindow", WNDreset, atStart<gWindow>},
    // script
    {"gCompiler", SCRengineReset, nullptr},
    {"gScriptSlots", SCRslotsReset, atStart<gScriptSlots>},
    {"gVm", VMreset, atStart<gVm>},
    {"gCallStacks", FLOWreset, atStart<gCallStacks>},
    {"gScriptError", SCRerrorReset, nullptr},
    // text
    {"gTextColours", TEXTcoloursReset, atStart<gTextColours>},
    {"gFonts", FONTreset, atStart<gFonts>},
    {"gGlyphs", TEXTglyphsReset, atStart<gGlyphs>},
    {"gMessageText", MSGreset, atStart<gMessageText>},
    // simulation
    {"gSimulation", SIMresetServices, atStart<gSimulation>},
    {"gCalendar", CALresetState, atStart<gCalendar>},
    // system
    {"gSystemEvents", EXCreset, atStart<gSystemEvents>},
    // commands
    {"gSurfaceCommands", SCMDreset, atStart<gSurfaceCommands>},
    {"gSpriteCommands", SPRCMDreset, atStart<gSpriteCommands>},
    {"gScreenCommands", SCRNreset, atStart<gScreenCommands>},
    {"gSystemCommands", SYSCMDreset, atStart<gSystemCommands>},
    // app
    {"gShell", APPresetState, atStart<gShell>},
};

}  // namespace

// The span views the static table itself, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const ModuleState> APPmoduleStates() { return kModules; }

// The fixed seed and the clock are the last two rows reached, so they still hold the previous
// run's values while the modules above them are reset. A caller that wants another seed or start
// time has to set it after this call, since the walk ends by putting back HeadlessDefaultSeed and
// 0.
void APPresetEngine() {
    // The walk starts at gShell and ends at gNow. For example, gSurfaces is reset before gSprites,
    // and both before the platform and host rows.
    for (auto it = std::rbegin(kModules); it != std::rend(kModules); ++it) it->reset();
}
