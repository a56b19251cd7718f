// Modal message boxes. The SDL backend shows a real box; the headless backend
// logs the box and answers from a queue of scripted answers (the test or the
// headless runner fills it), giving the default answer when the queue is empty.
#pragma once

#include <string>
#include <vector>

enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
enum class BoxIcon { None, Information, Exclamation };

struct ShownBox {
    std::string text;     // CP932, as the engine gave it
    std::string caption;  // CP932
    BoxButtons buttons;
    BoxAnswer answer;
    BoxIcon icon = BoxIcon::None;
    int defaultButton = 0;  // 0, 1 or 2: the button Enter chooses
};

// Shows a box with CP932 text and caption and returns the button chosen; an
// unanswered box (no display, no scripted answer) gives its default button.
BoxAnswer HOSTmessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                         BoxIcon icon = BoxIcon::None, int defaultButton = 0);
// Headless: queues the answer for the next box.
void HOSTqueueBoxAnswer(BoxAnswer answer);
// Every box shown since start (or the last reset), in order.
const std::vector<ShownBox>& HOSTshownBoxes();
// Forgets the queued answers and the boxes shown (between in-process runs).
void HOSTboxesReset();
