// The SDL backend's primary: a renderer on the main window with a logical size
// of the page (so full screen scales it and mouse positions map back), and a
// streaming ARGB8888 texture drawn without blending.
#include <SDL.h>

#include "host/sdl/sdl_services.h"

SDL_Window* sdlWindowHandle();

namespace {
SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gTexture = nullptr;
}  // namespace

bool sdlVideoOpen(int32_t width, int32_t height) {
    sdlVideoClose();
    SDL_Window* window = sdlWindowHandle();
    if (!window) return false;
    gRenderer = SDL_CreateRenderer(window, -1, 0);
    if (!gRenderer) gRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!gRenderer) return false;
    SDL_RenderSetLogicalSize(gRenderer, width, height);
    gTexture = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!gTexture) {
        sdlVideoClose();
        return false;
    }
    SDL_SetTextureBlendMode(gTexture, SDL_BLENDMODE_NONE);
    return true;
}

void sdlVideoClose() {
    if (gTexture) SDL_DestroyTexture(gTexture);
    if (gRenderer) SDL_DestroyRenderer(gRenderer);
    gTexture = nullptr;
    gRenderer = nullptr;
}

bool sdlVideoShow(const uint32_t* screen, int32_t width, const HostRect& rect) {
    if (!gRenderer || !gTexture) return false;
    const SDL_Rect area{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    const uint32_t* first = screen + static_cast<size_t>(rect.top) * static_cast<size_t>(width) + rect.left;
    if (SDL_UpdateTexture(gTexture, &area, first, width * 4) != 0) return false;
    SDL_RenderClear(gRenderer);
    SDL_RenderCopy(gRenderer, gTexture, nullptr, nullptr);
    SDL_RenderPresent(gRenderer);
    return true;
}
