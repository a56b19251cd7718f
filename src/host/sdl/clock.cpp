// The SDL backend's clock: SDL's monotonic millisecond counter and delay.
#include <SDL.h>

#include "host/sdl/sdl_services.h"

uint32_t sdlTicks() { return static_cast<uint32_t>(SDL_GetTicks64()); }
void sdlSleep(uint32_t ms) { SDL_Delay(ms); }
