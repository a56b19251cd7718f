// Fuzz target: outside bytes as plan-file text (ended by a NUL right after
// the data, as the loader ends it), parsed into a calendar whose entries then
// evaluate a short page of days; and the token reader on the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "simulation/calendar.h"
#include "simulation/plan_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    Calendar calendar;
    CALparsePlan(&calendar, text.data(), 0x82000000);
    calendar.page.resize(7);
    calendar.page[0].date = {2005, 3, 0, 18, 0, 0, 0, 0};
    calendar.today.date = {2005, 3, 0, 21, 0, 0, 0, 0};
    CALnormalize(&calendar.page[0].date);
    CALnormalize(&calendar.today.date);
    CALbuildPage(&calendar, 0);

    char name[8];
    CALreadTokenN(name, text.data());
    std::string token;
    CALreadToken(&token, text.data());
    if (token.size() >= CALtokenSize(text.data())) __builtin_trap();
    return 0;
}
