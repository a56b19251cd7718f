// The SDL backend's cursors: SDL colour cursors from 32-bit frames, the
// system arrow, and the hidden pointer.
#include <SDL.h>

#include "host/sdl/sdl_services.h"

namespace {
// Made by sdlCursorShow when the arrow is first needed, then reused.
SDL_Cursor* gSdlArrow = nullptr;
}

void* sdlCursorMake(const HostCursorFrame& frame) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    for (int32_t y = 0; y < frame.height; ++y) {
        // The pitch is in bytes and may exceed width * 4, so the row address is computed on a byte
        // pointer before the cast to pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int32_t x = 0; x < frame.width; ++x) row[x] = frame.argb[static_cast<size_t>(y * frame.width + x)];
    }
    // The surface is released whether or not this succeeds; on failure the caller gets null.
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, frame.hotX, frame.hotY);
    SDL_FreeSurface(surface);
    return cursor;
}

void sdlCursorFree(void* cursor) {
    if (cursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

void sdlCursorShow(void* cursor, bool arrow) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // A given cursor wins over the arrow flag. Null with the flag selects the system arrow; null
    // without it, or an arrow that could not be made, hides the pointer below.
    if (!cursor && arrow) {
        if (!gSdlArrow) gSdlArrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        cursor = gSdlArrow;
    }
    if (!cursor) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    // Needed because an earlier call may have hidden the pointer, and setting a cursor does not
    // show it again.
    SDL_ShowCursor(SDL_ENABLE);
}
