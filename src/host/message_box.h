// Modal message boxes. The SDL backend shows a real box; the headless backend
// logs the box and answers from a queue of scripted answers (the test or the
// headless runner fills it), giving the default answer when the queue is empty.
#pragma once

#include <string>
#include <vector>

enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct ShownBox {
    std::string text;     // CP932, as the engine gave it
    std::string caption;  // CP932
    BoxButtons buttons;
    BoxAnswer answer;
};

// Shows a box with CP932 text and caption and returns the button chosen.
BoxAnswer HOSTmessageBox(const std::string& text, const std::string& caption, BoxButtons buttons);
// Headless: queues the answer for the next box.
void HOSTqueueBoxAnswer(BoxAnswer answer);
// Every box shown since start (or the last reset), in order.
const std::vector<ShownBox>& HOSTshownBoxes();
// Forgets the queued answers and the boxes shown (between in-process runs).
void HOSTboxesReset();
