// The SDL backend's primary: a renderer on the main window with a logical size
// of the page (so full screen scales it and mouse positions map back), and a
// streaming ARGB8888 texture drawn without blending.
#include <SDL.h>

#include "host/sdl/sdl_services.h"

SDL_Window* sdlWindowHandle();

namespace {
SDL_Renderer* gSdlRenderer = nullptr;
SDL_Texture* gSdlTexture = nullptr;
}  // namespace

bool sdlVideoOpen(int32_t width, int32_t height) {
    sdlVideoClose();
    SDL_Window* window = sdlWindowHandle();
    if (!window) return false;
    gSdlRenderer = SDL_CreateRenderer(window, -1, 0);
    if (!gSdlRenderer) gSdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!gSdlRenderer) return false;
    SDL_RenderSetLogicalSize(gSdlRenderer, width, height);
    gSdlTexture = SDL_CreateTexture(gSdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!gSdlTexture) {
        sdlVideoClose();
        return false;
    }
    SDL_SetTextureBlendMode(gSdlTexture, SDL_BLENDMODE_NONE);
    return true;
}

void sdlVideoClose() {
    if (gSdlTexture) SDL_DestroyTexture(gSdlTexture);
    if (gSdlRenderer) SDL_DestroyRenderer(gSdlRenderer);
    gSdlTexture = nullptr;
    gSdlRenderer = nullptr;
}

bool sdlVideoShow(const uint32_t* screen, int32_t width, std::span<const HostRect> rects) {
    if (!gSdlRenderer || !gSdlTexture) return false;
    // Only what the present changed goes to the texture; the rest keeps the
    // earlier frames, as the primary surface would.
    for (const HostRect& rect : rects) {
        const SDL_Rect area{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        const uint32_t* first = screen + static_cast<size_t>(rect.top) * static_cast<size_t>(width) + rect.left;
        if (SDL_UpdateTexture(gSdlTexture, &area, first, width * 4) != 0) return false;
    }
    SDL_RenderClear(gSdlRenderer);
    SDL_RenderCopy(gSdlRenderer, gSdlTexture, nullptr, nullptr);
    SDL_RenderPresent(gSdlRenderer);
    return true;
}
