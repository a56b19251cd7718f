// The in-process headless run: reset, scripted input at frame boundaries,
// screen captures after ticks, the state at the frame limit, the JSON report.
#include "app/headless_run.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <utility>

#include "app/module_registry.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "display/effect_params.h"
#include "display/sprite.h"
#include "host/audio.h"
#include "host/backend.h"
#include "host/clock.h"
#include "host/debug.h"
#include "host/files.h"
#include "host/numeric.h"
#include "host/process.h"
#include "host/text.h"
#include "host/video.h"
#include "host/window.h"
#include "platform/media/sound.h"
#include "script/script_error.h"
#include "script/shared/global_data.h"
#include "script/shared/registers.h"
#include "text/message_windows.h"
#include "text/shared/text_services.h"

namespace fs = std::filesystem;

// This text repeats the words and ranges that parseLine checks, so a change to either one has to
// be made in both.
const char* const HeadlessInputHelp =
    "Input file: one event per line, '#' starts a comment. Each line is\n"
    "  FRAME EVENT...\n"
    "where FRAME 0 applies before start-up and F >= 1 just before logic frame F.\n"
    "Numbers are decimal or 0x-hexadecimal. Events:\n"
    "  key down SCAN | key up SCAN      a key by PC scan code 1..255 (0x1C Enter, 0x39 Space)\n"
    "  mouse move X Y                   pointer position on the 800x600 page\n"
    "  mouse down B | mouse up B        button 0..4 (or left, right, middle, x1, x2)\n"
    "  wheel STEPS                      wheel notches, positive away from the player\n"
    "  joy N axis A VALUE               joystick 0..1, axis 0..7, value 0..65535\n"
    "  joy N button B down|up           joystick button 0..15\n"
    "  joy N plug | joy N unplug        a joystick is attached or taken away\n"
    "  syskey SCAN                      a key pressed with Alt (0x1C Alt+Enter, 0x3E Alt+F4)\n"
    "  close                            the title-bar close command (goes to the scripts)\n"
    "  terminate                        the window is told to close (the shutdown runs)\n"
    "  activate 0|1                     the application loses or gains activation\n"
    "  box ok|cancel|yes|no             the answer for the next message box\n"
    "Device events wait for the input layer; window events reach the window\n"
    "procedure through the message loop, between ticks.\n";

namespace {

// Base 0 lets strtoll take the 0x prefix, so 0x1C gives 28. The whole word must be used up, which
// refuses "12x". A number too long for strtoll comes back as its own limit and fails the 32-bit
// range test. On failure the value is left untouched.
bool parseNumber(const std::string& word, int32_t& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    const long long parsed = std::strtoll(word.c_str(), &end, 0);
    if (*end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// Tries the five names first, where the position in the list is the button number, so "middle"
// gives 2. Other words must be a number from 0 to 4.
bool parseButton(const std::string& word, int32_t& button) {
    static const char* const names[] = {"left", "right", "middle", "x1", "x2"};
    for (int32_t i = 0; i < 5; ++i)
        if (word == names[i]) return button = i, true;
    return parseNumber(word, button) && button >= 0 && button <= 4;
}

// Expects at least two words, the frame in w[0] and the verb in w[1]; HEADparseInput checks this
// first. A branch whose test fails falls through to the later ones, and a line that matches none
// ends at the bottom with a reason in why.
bool parseLine(const std::vector<std::string>& w, ScriptedEvent& e, std::string& why) {
    using K = HostEventKind;
    using T = ScriptedEvent::Target;
    // Fetches word i as a number within lo..hi. A malformed number and one out of range give the
    // same message.
    auto num = [&](size_t i, int32_t& v, int32_t lo, int32_t hi) {
        if (i >= w.size() || !parseNumber(w[i], v) || v < lo || v > hi) {
            why = i < w.size() ? "bad number '" + w[i] + "'" : "missing number";
            return false;
        }
        return true;
    };
    // Counts all words, the frame included, while the message leaves the frame out: "5 key down"
    // has three words where four are needed, and reports that 3 are expected after the frame.
    auto exact = [&](size_t n) {
        if (w.size() == n) return true;
        why = "expected " + std::to_string(n - 1) + " words after the frame";
        return false;
    };
    const std::string& verb = w[1];
    e.target = T::Device;
    if (verb == "key" && exact(4) && (w[2] == "down" || w[2] == "up")) {
        e.event.kind = w[2] == "down" ? K::KeyDown : K::KeyUp;
        return num(3, e.event.a, 1, 255);
    }
    if (verb == "mouse" && w.size() >= 3 && w[2] == "move" && exact(5)) {
        e.event.kind = K::MouseMove;
        return num(3, e.event.a, INT32_MIN, INT32_MAX) && num(4, e.event.b, INT32_MIN, INT32_MAX);
    }
    if (verb == "mouse" && exact(4) && (w[2] == "down" || w[2] == "up")) {
        // The pressed state goes into b; the 0 for a is a placeholder that parseButton fills in
        // next.
        e.event = {K::MouseButton, 0, w[2] == "down"};
        if (!parseButton(w[3], e.event.a)) return why = "bad button '" + w[3] + "'", false;
        return true;
    }
    if (verb == "wheel" && exact(3)) {
        e.target = T::Both;
        e.event.kind = K::Wheel;
        if (!num(2, e.event.a, -1000, 1000)) return false;
        // One notch is 120 units, as in Windows wheel messages, so 3 becomes 360. The limit of
        // 1000 notches keeps the product far inside 32 bits.
        e.event.a *= 120;
        return true;
    }
    if (verb == "joy" && w.size() >= 4 && w[3] == "axis" && exact(6)) {
        e.event.kind = K::JoyAxis;
        return num(2, e.event.a, 0, 1) && num(4, e.event.b, 0, 7) && num(5, e.event.c, 0, 65535);
    }
    if (verb == "joy" && w.size() >= 4 && w[3] == "button" && exact(6) && (w[5] == "down" || w[5] == "up")) {
        e.event.kind = K::JoyButton;
        e.event.c = w[5] == "down";
        return num(2, e.event.a, 0, 1) && num(4, e.event.b, 0, 15);
    }
    if (verb == "joy" && exact(4) && (w[3] == "plug" || w[3] == "unplug")) {
        e.event.kind = K::JoyPlug;
        e.event.b = w[3] == "plug";
        return num(2, e.event.a, 0, 1);
    }
    // From here on events go to the window's message queue instead of the input layer. A new
    // device event therefore belongs above this line, unless it sets its own target.
    e.target = T::Window;
    if (verb == "syskey" && exact(3)) {
        e.event.kind = K::SysKey;
        return num(2, e.event.a, 1, 255);
    }
    if (verb == "close" && exact(2)) return e.event.kind = K::CloseCommand, true;
    // This is the kind of event that the runner posts itself at the frame limit, so the script
    // line ends a run in the same way but earlier.
    if (verb == "terminate" && exact(2)) return e.event.kind = K::Close, true;
    if (verb == "activate" && exact(3)) {
        e.event.kind = K::ActivateApp;
        return num(2, e.event.a, 0, 1);
    }
    if (verb == "box" && exact(3)) {
        e.target = T::Box;
        static const std::pair<const char*, BoxAnswer> answers[] = {
            {"ok", BoxAnswer::Ok}, {"cancel", BoxAnswer::Cancel}, {"yes", BoxAnswer::Yes}, {"no", BoxAnswer::No}};
        for (const auto& [name, answer] : answers)
            if (w[2] == name) return e.answer = answer, true;
        return why = "bad answer '" + w[2] + "'", false;
    }
    // Keeps a word count message set by exact, which says more than "unknown event" when the verb
    // was known but the line had the wrong length.
    if (why.empty()) why = "unknown event '" + verb + "'";
    return false;
}

// The run in progress (the loop's hooks are plain functions).
struct ActiveRun {
    // Both pointers borrow the caller's objects and are valid only while HEADrun is on the stack.
    const HeadlessRun* run = nullptr;
    EngineRunState* state = nullptr;
    std::vector<int32_t> pngAt;  // the run's frames, ascending, each once
    size_t nextPng = 0;
    std::vector<uint32_t> lastScreen;  // as presented by the last tick that drew
    // Set by captureState, so that HEADrun does not replace the state at the frame limit with the
    // one left after the shutdown.
    bool captured = false;
    bool closePosted = false;
    // The first failure to write an output file. It does not stop the run; HEADrun reports it at
    // the end.
    std::string error;
};
// The hooks take no context argument and find the run here, so only one run can be in progress at
// a time.
ActiveRun gActive;

// Searches the whole list on each call, so the input file need not be sorted by frame. Events of
// the same frame are applied in file order.
void applyEvents(int32_t frame) {
    for (const ScriptedEvent& e : gActive.run->input) {
        if (e.frame != frame) continue;
        switch (e.target) {
            case ScriptedEvent::Target::Window:
                if (e.event.kind == HostEventKind::ActivateApp) {
                    // The focus is changed and Activate posted before ActivateApp is, so the
                    // window procedure receives the two messages in that order.
                    HOSTwindowSetFocus(e.event.a != 0);
                    HOSTpostEvent({HostEventKind::Activate, e.event.a});
                }
                HOSTpostEvent(e.event);
                break;
            case ScriptedEvent::Target::Device: HOSTqueueInputEvent(e.event); break;
            case ScriptedEvent::Target::Both:
                HOSTpostEvent(e.event);
                HOSTqueueInputEvent(e.event);
                break;
            case ScriptedEvent::Target::Box: HOSTqueueBoxAnswer(e.answer); break;
        }
    }
}

// Saves the screen (or the copy of the last tick's) as the PNG of `frame`.
void savePng(int32_t frame, std::span<const uint32_t> screen) {
    char name[32];
    // Pads to five digits, so frame 12 becomes frame-00012.png. The longest 32-bit number still
    // fits: 6 + 11 + 4 characters and the terminator make 22.
    std::snprintf(name, sizeof name, "frame-%05d.png", frame);
    const std::string path = (fs::path(gActive.run->pngDir) / name).string();
    if (HOSTvideoSavePng(path, screen)) {
        gActive.state->pngsWritten.push_back(path);
    } else if (gActive.error.empty()) {
        gActive.error = "cannot write " + path;
    }
}

// Copies the engine's state into the caller's result. It runs at the frame limit, before the
// shutdown, or after WinMain has returned if the limit was never reached. The lists are refilled
// from the start, not appended to.
void captureState() {
    EngineRunState& s = *gActive.state;
    s.framesRun = gShell.LogicFrameTotal;
    s.registers.assign(gRegisters.Register.begin(), gRegisters.Register.end());
    s.globalFlags.resize(GlobalFlagCount);
    for (int32_t n = 0; n < GlobalFlagCount; ++n) s.globalFlags[static_cast<size_t>(n)] = GBLflagGet(n);
    s.globalValues.assign(gGlobalData.GlobalValues.begin(), gGlobalData.GlobalValues.end());
    s.readMarks = 0;
    // Each read mark is a single bit, so the total is the number of set bits over all words.
    for (const uint32_t word : gGlobalData.ReadMarks) s.readMarks += std::popcount(word);
    s.choiceRecords.clear();
    for (const ChoiceRecord& r : gGlobalData.ChoiceRecords)
        if (r.page != 0) s.choiceRecords.emplace_back(r.page, r.bits);
    s.sprites.clear();
    for (int32_t id = 0; id < SpriteCount; ++id)
        if (const Sprite* sp = SPRget(id)) {
            SpriteState state{id, sp->source, sp->x, sp->y, sp->visible, sp->alpha};
            // The report gives the mode as one less than the sprite stores: 18 is shown as 17, and
            // 0 as -1.
            state.effectMode = wrapSub(sp->effectMode, 1);
            // A sprite without an effect record keeps an empty parameter list.
            if (const EffectParamRecord* r = CEXTget(sp->effectRecord))
                state.effectParams.assign(r->param.begin(), r->param.end());
            s.sprites.push_back(std::move(state));
        }
    s.messageWindows.clear();
    for (int32_t i = 0; i < MessageWindowCount; ++i) {
        const MessageWindow& w = gTextServices.MessageWindows[static_cast<size_t>(i)];
        // A window slot with id 0 is left out. A slot whose sprite does not exist is still
        // reported, with zeros for visibility and position.
        if (w.id == 0) continue;
        const Sprite* object = SPRget(w.id);
        s.messageWindows.push_back({w.id, object ? object->visible : 0, object ? object->x : 0, object ? object->y : 0,
                                    MSGprintedText(i)});
    }
    gActive.captured = true;
}

// APPtick calls this before INPupdate, so a device event is already queued when its own frame
// reads the input. Window events wait until the loop takes the next message.
void beforeFrame(int32_t frame) { applyEvents(frame); }

bool wantsPngs(const HeadlessRun& run) { return !run.pngAt.empty() || run.pngLast; }

void afterTick() {
    const std::vector<int32_t>& at = gActive.pngAt;
    // One tick can run several frames but shows only the last. If the total goes from 3 to 5 and
    // frames 4 and 5 are wanted, both files get the same screen.
    while (gActive.nextPng < at.size() && at[gActive.nextPng] <= gShell.LogicFrameTotal)
        savePng(at[gActive.nextPng++], HOSTvideoScreen());
    // The shutdown that follows the last tick may change the screen.
    if (wantsPngs(*gActive.run)) gActive.lastScreen.assign(HOSTvideoScreen().begin(), HOSTvideoScreen().end());
    // The loop may tick again before it takes the Close event. The closePosted flag keeps such a
    // tick from capturing the state again and posting a second close.
    if (gShell.LogicFrameTotal >= gActive.run->frames && !gActive.closePosted) {
        captureState();
        gActive.state->runningAtLimit = true;
        HOSTpostEvent({HostEventKind::Close});
        gActive.closePosted = true;
    }
}

// Bytes from 0x20 up pass through as they are, apart from the quote and the backslash, so the text
// must already be UTF-8. The unsigned loop variable matters: as a negative char, a byte of 0x80 or
// more would be taken for a control character.
void appendJsonString(std::ostringstream& out, const std::string& utf8) {
    out << '"';
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out << escaped;
        } else {
            out << c;
        }
    }
    out << '"';
}

void appendInts(std::ostringstream& out, const std::vector<int32_t>& values) {
    out << '[';
    for (size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << values[i];
    out << ']';
}

void appendStrings(std::ostringstream& out, const std::vector<std::string>& texts) {
    out << '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        out << (i ? ", " : "");
        appendJsonString(out, texts[i]);
    }
    out << ']';
}

const char* boxButtonsName(BoxButtons b) {
    switch (b) {
        case BoxButtons::Ok: return "ok";
        case BoxButtons::OkCancel: return "ok_cancel";
        case BoxButtons::YesNo: return "yes_no";
        case BoxButtons::YesNoCancel: return "yes_no_cancel";
    }
    // Reached only by a value outside the enumeration, which is then reported as "ok".
    return "ok";
}

const char* boxAnswerName(BoxAnswer a) {
    switch (a) {
        case BoxAnswer::Ok: return "ok";
        case BoxAnswer::Cancel: return "cancel";
        case BoxAnswer::Yes: return "yes";
        case BoxAnswer::No: return "no";
    }
    return "ok";
}

}  // namespace

// Stops at the first bad line and names it in error. The events of the lines before it remain in
// the list, so on false the caller should not use them.
bool HEADparseInput(std::string_view text, std::vector<ScriptedEvent>& events, std::string& error) {
    events.clear();
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
        // A comment may follow an event on the same line. A line left without words is skipped but
        // still counted, so the reported number matches the file.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        ScriptedEvent e;
        std::string why;
        // The size test comes first because parseLine reads w[1] without checking.
        if (w.size() < 2 || !parseNumber(w[0], e.frame) || e.frame < 0) {
            why = "a line starts with a frame number and an event";
        } else if (parseLine(w, e, why)) {
            events.push_back(e);
            continue;
        }
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    }
    return true;
}

// Checks its arguments before touching any engine state, then resets the engine, installs the
// hooks, runs WinMain in this process, collects the results and puts the hooks and the folder
// back. A false result after the run means an output file could not be written; the state is
// filled in all the same.
bool HEADrun(const HeadlessRun& run, EngineRunState& state, std::string& error) {
    std::error_code ec;
    // Made absolute before the engine starts, because the run can change the current directory.
    const fs::path gameDir = fs::absolute(run.gameDir, ec).lexically_normal();
    if (ec || !fs::is_directory(gameDir)) {
        error = "no such game folder: " + run.gameDir;
        return false;
    }
    if (run.frames < 0) {
        error = "the frame count must not be negative";
        return false;
    }
    if (wantsPngs(run) && !fs::is_directory(run.pngDir)) {
        error = "no such PNG folder: " + run.pngDir;
        return false;
    }
    const fs::path startDir = fs::current_path(ec);
    HOSTselectBackend(HostBackend::Headless);
    APPresetEngine();
    HOSTsetFixedSeed(run.seed);
    HOSTsetGameFolder(gameDir.string());

    state = EngineRunState{};
    gActive = ActiveRun{&run, &state};
    gActive.pngAt = run.pngAt;
    std::sort(gActive.pngAt.begin(), gActive.pngAt.end());
    // Sorted and without repeats, as afterTick's single forward pass and the binary search below
    // need: {5, 2, 5} becomes {2, 5}.
    gActive.pngAt.erase(std::unique(gActive.pngAt.begin(), gActive.pngAt.end()), gActive.pngAt.end());
    gActive.lastScreen.assign(HOSTvideoScreen().begin(), HOSTvideoScreen().end());  // nothing presented yet
    // The host's lists of boxes, files and debug strings can still hold entries from an earlier
    // run. The sizes noted here mark where this run's entries begin: with 3 boxes before and 5
    // after, the last 2 are reported.
    const size_t boxesBefore = HOSTshownBoxes().size();
    const size_t filesBefore = HOSTwrittenFiles().size();
    const uint64_t debugBefore = HOSTdebugCount();
    if (!run.wavFile.empty() && !HOSTaudioRecordStart(run.wavFile)) gActive.error = "cannot write " + run.wavFile;
    // Done before WinMain, so that an answer for a message box shown during start-up is already
    // waiting.
    applyEvents(0);
    gShell.LogicFrameLimit = run.frames;
    gShell.BeforeLogicFrame = beforeFrame;
    gShell.AfterTick = afterTick;
    if (run.frames == 0) {
        // Nothing may run: the engine is closed as soon as its loop starts.
        gActive.closePosted = true;
        // Set in advance, as afterTick will not do it once closePosted is true. It is taken back
        // below if the engine ends with another exit code.
        gActive.state->runningAtLimit = true;
        HOSTpostEvent({HostEventKind::Close});
    }
    state.exitCode = WinMain(1, 0, "", 1);
    state.startFailure = APPstartFailure();
    // The recording is ended even when starting it failed, but an error noted earlier is kept.
    if (!run.wavFile.empty() && !HOSTaudioRecordEnd() && gActive.error.empty())
        gActive.error = "cannot write " + run.wavFile;
    state.scriptError = SCRlastError();
    state.exitStatus = APPexitStatus(state.exitCode, state.scriptError.set);
    // Covers a run that ended before the limit, and a run of zero frames. The state is then the
    // one the shutdown left behind.
    if (!gActive.captured) captureState();
    state.globalWriteFailed = gGlobalData.GlobalFileWriteFailed != 0;  // the shutdown's write included
    if (state.exitCode != ExitNormal) state.runningAtLimit = false;
    // Frames the run did not reach, and "last", show the screen of the last tick.
    const std::vector<int32_t>& at = gActive.pngAt;
    while (gActive.nextPng < at.size()) savePng(at[gActive.nextPng++], gActive.lastScreen);
    // Skipped when the final frame is also in the list, as its file has been written already.
    if (run.pngLast && !std::binary_search(at.begin(), at.end(), state.framesRun))
        savePng(state.framesRun, gActive.lastScreen);
    const auto& boxes = HOSTshownBoxes();
    state.messageBoxes.assign(boxes.begin() + static_cast<ptrdiff_t>(boxesBefore), boxes.end());
    const auto& files = HOSTwrittenFiles();
    state.filesWritten.assign(files.begin() + static_cast<ptrdiff_t>(filesBefore), files.end());
    const std::vector<std::string> texts = HOSTdebugStrings();
    // More strings may have been written than the host still holds. With 500 written and 200 held,
    // all 200 are taken; otherwise just the newest ones, from the end of the list.
    const size_t written = static_cast<size_t>(std::min<uint64_t>(HOSTdebugCount() - debugBefore, texts.size()));
    state.debugOutput.assign(texts.end() - static_cast<ptrdiff_t>(written), texts.end());
    // The hooks follow the pointers in gActive, which is emptied below, so they have to be removed
    // before that.
    gShell.BeforeLogicFrame = nullptr;
    gShell.AfterTick = nullptr;
    gShell.LogicFrameLimit = -1;
    HOSTprocessEnd();
    HOSTsetGameFolder("");
    // Skipped when the starting folder could not be read, since there is then no folder to go back
    // to.
    if (!startDir.empty()) fs::current_path(startDir, ec);
    error = gActive.error;
    gActive = ActiveRun{};
    return error.empty();
}

// Builds the report by hand in a fixed key order. Strings that the engine holds in CP932 are
// converted to UTF-8 before they are escaped; the others are written as they are.
std::string HEADstateJson(const EngineRunState& s) {
    std::ostringstream out;
    out << "{\n  \"exit_code\": " << s.exitCode << ",\n  \"start_failure\": ";
    appendJsonString(out, s.startFailure);
    out << ",\n  \"exit_status\": " << s.exitStatus << ",\n  \"script_error\": ";
    if (s.scriptError.set) {
        out << "{\"thread\": " << s.scriptError.thread << ", \"script\": ";
        appendJsonString(out, HOSTcp932ToUtf8(s.scriptError.script));
        out << ", \"label\": ";
        appendJsonString(out, HOSTcp932ToUtf8(s.scriptError.label));
        out << ", \"why\": ";
        appendJsonString(out, s.scriptError.why);
        out << "}";
    } else {
        out << "null";
    }
    out << ",\n  \"running_at_limit\": " << (s.runningAtLimit ? "true" : "false")
        << ",\n  \"frames_run\": " << s.framesRun << ",\n  \"registers\": ";
    appendInts(out, s.registers);
    out << ",\n  \"global_flags\": ";
    appendInts(out, s.globalFlags);
    out << ",\n  \"global_values\": ";
    appendInts(out, s.globalValues);
    out << ",\n  \"read_marks\": " << s.readMarks << ",\n  \"choice_records\": [";
    for (size_t i = 0; i < s.choiceRecords.size(); ++i)
        out << (i ? ", " : "") << "{\"page\": " << s.choiceRecords[i].first << ", \"bits\": " << s.choiceRecords[i].second
            << "}";
    out << "],\n  \"global_write_failed\": " << (s.globalWriteFailed ? "true" : "false");
    out << ",\n  \"sprites\": [";
    for (size_t i = 0; i < s.sprites.size(); ++i) {
        const SpriteState& sp = s.sprites[i];
        out << (i ? ",\n    " : "\n    ") << "{\"id\": " << sp.id << ", \"surface\": " << sp.surface
            << ", \"x\": " << sp.x << ", \"y\": " << sp.y << ", \"visible\": " << sp.visible
            << ", \"alpha\": " << sp.alpha << ", \"effect_mode\": " << sp.effectMode << ", \"effect_params\": ";
        appendInts(out, sp.effectParams);
        out << "}";
    }
    // An empty list closes on the same line as "[]", while a filled one puts its bracket on a line
    // of its own.
    out << (s.sprites.empty() ? "]" : "\n  ]") << ",\n  \"message_windows\": [";
    for (size_t i = 0; i < s.messageWindows.size(); ++i) {
        const MessageWindowState& w = s.messageWindows[i];
        out << (i ? ",\n    " : "\n    ") << "{\"id\": " << w.id << ", \"visible\": " << w.visible << ", \"x\": " << w.x
            << ", \"y\": " << w.y << ", \"text\": ";
        appendJsonString(out, w.text);
        out << "}";
    }
    out << (s.messageWindows.empty() ? "]" : "\n  ]") << ",\n  \"message_boxes\": [";
    for (size_t i = 0; i < s.messageBoxes.size(); ++i) {
        const ShownBox& box = s.messageBoxes[i];
        out << (i ? ",\n    " : "\n    ") << "{\"text\": ";
        appendJsonString(out, HOSTcp932ToUtf8(box.text));
        out << ", \"caption\": ";
        appendJsonString(out, HOSTcp932ToUtf8(box.caption));
        // Indexed directly by the icon's enumeration value, so the names must stay in that order
        // and a new icon needs an entry here.
        static const char* const icons[] = {"none", "information", "exclamation"};
        out << ", \"buttons\": \"" << boxButtonsName(box.buttons) << "\", \"icon\": \""
            << icons[static_cast<int>(box.icon)] << "\", \"default\": " << box.defaultButton << ", \"answer\": \""
            << boxAnswerName(box.answer) << "\"}";
    }
    out << (s.messageBoxes.empty() ? "]" : "\n  ]") << ",\n  \"files_written\": ";
    appendStrings(out, s.filesWritten);
    out << ",\n  \"debug_output\": ";
    appendStrings(out, s.debugOutput);
    out << "\n}\n";
    return out.str();
}
