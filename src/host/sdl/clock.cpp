// The SDL backend's clock: SDL's monotonic millisecond counter and delay, and
// the system's wall clock.
#include <SDL.h>

#include <chrono>
#include <ctime>

#include "host/sdl/sdl_services.h"

// Keeps the low 32 bits, so the value wraps to 0 after about 49.7 days; unsigned subtraction of
// two readings still gives the right interval across the wrap.
uint32_t sdlTicks() { return static_cast<uint32_t>(SDL_GetTicks64()); }
void sdlSleep(uint32_t ms) { SDL_Delay(ms); }

HostDateTime sdlWallTime(bool local) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm t{};
    if (local) {
        localtime_r(&seconds, &t);
    } else {
        gmtime_r(&seconds, &t);
    }
    // Taken from the same reading as the seconds, so the two parts cannot come from different
    // moments.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const auto field = [](long value) { return static_cast<uint16_t>(value); };
    // tm counts years from 1900 and months from 0, hence the offsets. The weekday (Sunday is 0)
    // stands before the day of the month.
    return {field(t.tm_year + 1900), field(t.tm_mon + 1), field(t.tm_wday), field(t.tm_mday),
            field(t.tm_hour),        field(t.tm_min),     field(t.tm_sec),  field(static_cast<long>(ms))};
}
