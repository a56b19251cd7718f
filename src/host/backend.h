// Which host backend serves the engine: the SDL one (a real window, sound and
// input devices) or the headless one (virtual clock, scripted input, screen
// and sound captured in memory). Chosen once at start-up: VELMORA_HOST=headless
// selects headless; tests and the headless runner select it in code.
#pragma once

enum class HostBackend { Sdl, Headless };

// The backend in use (from VELMORA_HOST until HOSTselectBackend is called).
HostBackend HOSTbackend();
// Selects the backend; call before the engine starts.
void HOSTselectBackend(HostBackend backend);
