// Message boxes through SDL, or logged and answered from a queue when headless.
#include "host/message_box.h"

#include <SDL.h>

#include <deque>

#include "host/backend.h"
#include "host/text.h"

namespace {
// The answers queued for the next boxes and every box shown; none at start.
struct HostBoxState {
    // Used up from the front, one answer per headless box.
    std::deque<BoxAnswer> queued;
    // Grows with each box under either backend until HOSTboxesReset.
    std::vector<ShownBox> shown;
};
HostBoxState gHostBoxes;

// The answers of the buttons, left to right.
std::vector<BoxAnswer> answersOf(BoxButtons buttons) {
    // The order matters: defaultButton is an index into this list, and the SDL buttons are filled
    // in from it.
    switch (buttons) {
        case BoxButtons::Ok: return {BoxAnswer::Ok};
        case BoxButtons::OkCancel: return {BoxAnswer::Ok, BoxAnswer::Cancel};
        case BoxButtons::YesNo: return {BoxAnswer::Yes, BoxAnswer::No};
        case BoxButtons::YesNoCancel: return {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel};
    }
    // Reached only by a value outside the enum; the list is never empty, so index 0 always exists.
    return {BoxAnswer::Ok};
}

int defaultIndex(BoxButtons buttons, int defaultButton) {
    const int n = static_cast<int>(answersOf(buttons).size());
    // An index the box does not have falls back to the first button: 2 is Cancel for YesNoCancel
    // but becomes 0, Yes, for YesNo.
    return defaultButton >= 0 && defaultButton < n ? defaultButton : 0;
}

BoxAnswer defaultAnswer(BoxButtons buttons, int defaultButton) {
    return answersOf(buttons)[static_cast<size_t>(defaultIndex(buttons, defaultButton))];
}

const char* buttonText(BoxAnswer a) {
    switch (a) {
        case BoxAnswer::Ok: return "OK";
        case BoxAnswer::Cancel: return "Cancel";
        case BoxAnswer::Yes: return "Yes";
        case BoxAnswer::No: return "No";
    }
    return "OK";
}

BoxAnswer showWithSdl(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon icon,
                      int defaultButton) {
    // SDL expects UTF-8. Both converted strings must live until the box has closed, as the box
    // data only points into them.
    const std::string utf8Text = HOSTcp932ToUtf8(text);
    const std::string utf8Caption = HOSTcp932ToUtf8(caption);
    const std::vector<BoxAnswer> answers = answersOf(buttons);
    const int chosenDefault = defaultIndex(buttons, defaultButton);
    // Three is the largest button set; SDL is told how many entries are really used.
    SDL_MessageBoxButtonData data[3] = {};
    for (size_t i = 0; i < answers.size(); ++i) {
        Uint32 flags = static_cast<int>(i) == chosenDefault ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        // Escape gives Cancel, or No without one, or the only button.
        const bool escape = answers[i] == BoxAnswer::Cancel ||
                            (answers[i] == BoxAnswer::No && buttons == BoxButtons::YesNo) || answers.size() == 1;
        // Added to the flags, so one button can answer both Return and Escape, as a lone OK does.
        if (escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The answer's own value serves as the button id, so the chosen id can be cast straight
        // back. This relies on the values being above 0, because lower ids are read below as no
        // choice.
        data[i] = {flags, static_cast<int>(answers[i]), buttonText(answers[i])};
    }
    const Uint32 kind = icon == BoxIcon::Exclamation ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    SDL_MessageBoxData box = {kind, nullptr, utf8Caption.c_str(), utf8Text.c_str(),
                              static_cast<int>(answers.size()), data, nullptr};
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen <= 0) {
        SDL_Log("%s: %s", utf8Caption.c_str(), utf8Text.c_str());  // no display: still tell the user
        return defaultAnswer(buttons, defaultButton);
    }
    return static_cast<BoxAnswer>(chosen);
}
}  // namespace

BoxAnswer HOSTmessageBox(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon icon,
                         int defaultButton) {
    // Stands as the result when a headless box finds no queued answer, so a run never waits for
    // input.
    BoxAnswer answer = defaultAnswer(buttons, defaultButton);
    if (HOSTbackend() == HostBackend::Headless) {
        if (!gHostBoxes.queued.empty()) {
            // Taken as queued, without checking that the box has such a button.
            answer = gHostBoxes.queued.front();
            gHostBoxes.queued.pop_front();
        }
    } else {
        answer = showWithSdl(text, caption, buttons, icon, defaultButton);
    }
    // Recorded after the answer is known, with the text as passed in, before any conversion, and
    // the default index already corrected.
    gHostBoxes.shown.push_back({text, caption, buttons, answer, icon, defaultIndex(buttons, defaultButton)});
    return answer;
}

void HOSTqueueBoxAnswer(BoxAnswer answer) { gHostBoxes.queued.push_back(answer); }

const std::vector<ShownBox>& HOSTshownBoxes() { return gHostBoxes.shown; }

// Drops unused queued answers as well as the history, so neither reaches the next run.
void HOSTboxesReset() { gHostBoxes = {}; }
