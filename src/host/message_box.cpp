// Message boxes through SDL, or logged and answered from a queue when headless.
#include "host/message_box.h"

#include <SDL.h>

#include <deque>

#include "host/backend.h"
#include "host/text.h"

namespace {
// The answers queued for the next boxes and every box shown; none at start.
struct HostBoxState {
    std::deque<BoxAnswer> queued;
    std::vector<ShownBox> shown;
};
HostBoxState gHostBoxes;

BoxAnswer defaultAnswer(BoxButtons buttons) {
    return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
}

BoxAnswer showWithSdl(const std::string& text, const std::string& caption, BoxButtons buttons) {
    const std::string utf8Text = HOSTcp932ToUtf8(text);
    const std::string utf8Caption = HOSTcp932ToUtf8(caption);
    SDL_MessageBoxButtonData data[2] = {};
    int count = 1;
    switch (buttons) {
        case BoxButtons::Ok:
            data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                       static_cast<int>(BoxAnswer::Ok), "OK"};
            break;
        case BoxButtons::OkCancel:
            data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(BoxAnswer::Ok), "OK"};
            data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(BoxAnswer::Cancel), "Cancel"};
            count = 2;
            break;
        case BoxButtons::YesNo:
            data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(BoxAnswer::Yes), "Yes"};
            data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(BoxAnswer::No), "No"};
            count = 2;
            break;
    }
    SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, utf8Caption.c_str(), utf8Text.c_str(),
                              count, data, nullptr};
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen <= 0) {
        SDL_Log("%s: %s", utf8Caption.c_str(), utf8Text.c_str());  // no display: still tell the user
        return defaultAnswer(buttons);
    }
    return static_cast<BoxAnswer>(chosen);
}
}  // namespace

BoxAnswer HOSTmessageBox(const std::string& text, const std::string& caption, BoxButtons buttons) {
    BoxAnswer answer = defaultAnswer(buttons);
    if (HOSTbackend() == HostBackend::Headless) {
        if (!gHostBoxes.queued.empty()) {
            answer = gHostBoxes.queued.front();
            gHostBoxes.queued.pop_front();
        }
    } else {
        answer = showWithSdl(text, caption, buttons);
    }
    gHostBoxes.shown.push_back({text, caption, buttons, answer});
    return answer;
}

void HOSTqueueBoxAnswer(BoxAnswer answer) { gHostBoxes.queued.push_back(answer); }

const std::vector<ShownBox>& HOSTshownBoxes() { return gHostBoxes.shown; }

void HOSTboxesReset() { gHostBoxes = {}; }
