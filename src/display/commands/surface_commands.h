// The surface commands of the scripts: create, load, query, fill, copy and
// release surfaces, the compositing loads, text onto a surface and the cell
// tables built by a subroutine; and the picture names kept per surface.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/surface.h"

struct ArgCursor;

constexpr int SurfaceNameCount = 1000;   // script surfaces 0..999
constexpr int SurfaceNameSize = 128;
constexpr int SurfaceStepNameSize = 16;  // name of compositing step k at 16 x k

// The cell collection of CellTSet and CellI.
struct CellCollection {
    int32_t surface = 0;
    std::vector<Cell> cells;
    bool operator==(const CellCollection&) const = default;
};

// The surface commands' words; everything starts empty.
struct SurfaceCommandState {
    // File-name part of each script surface's picture, then one per recorded step.
    std::array<std::array<char, SurfaceNameSize>, SurfaceNameCount> SurfaceFileNames{};
    CellCollection CellCollect{};
    bool operator==(const SurfaceCommandState&) const = default;
};
extern SurfaceCommandState gSurfaceCommands;

// Stores the file-name part of `name` in surface surf's name slot k (k 0 is the
// whole entry from its start), cut to the room left; nothing outside 0..999.
void SCMDstoreName(int surf, int k, const char* name);
// Clears the name entry of surface surf (every entry when surf < 0).
void SCMDclearNames(int surf);
// Clears the names and the cell collection (between in-process runs).
void SCMDreset();

namespace cmd {
void SInit(ArgCursor* cursor);        // releases surfaces 0..993 and every name
void SChk(ArgCursor* cursor);         // reg, surf, file: 1 when the surface is usable
void SMake(ArgCursor* cursor);        // surf, w, h, mode
void LoadPic(ArgCursor* cursor);      // surf, file, kind
void SAsyncCtrl(ArgCursor* cursor);   // op 1 budget, op 2 load state
void SSize(ArgCursor* cursor);        // surf, wReg, hReg
void LoadPicAdd(ArgCursor* cursor);   // surf, x, y, file, colour, kind
void LoadPicAddA(ArgCursor* cursor);  // surfA, surfB, x, y, fileA, fileB, kind
void SMode(ArgCursor* cursor);        // surf, value, op on the mode bits
void SErase(ArgCursor* cursor);       // surf or -1
void SFillR(ArgCursor* cursor);       // surf, x, y, w, h, colour
void SCopy(ArgCursor* cursor);        // dst, src
void SCopyR(ArgCursor* cursor);       // dst, dx, dy, src, sx, sy, w, h
void SPrintf(ArgCursor* cursor);      // surf, a, b, x, y, c1..c8, format, values
void CellTSet(ArgCursor* cursor);     // surf, label: collect cells in a subroutine
void CellTReset(ArgCursor* cursor);   // surf: drops the cell table
void CellI(ArgCursor* cursor);        // x, y, w, h, ox, oy; a zero size ends the table
}  // namespace cmd
