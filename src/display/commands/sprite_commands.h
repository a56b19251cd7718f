// Sprite threads and the sprite property commands: starting and stopping the
// scripts sprites run (the ActiveThreadList), creating sprites and setting every
// display property, group visibility with its stack, clip rectangles and the
// frame-waiting source commands.
#pragma once

#include <cstdint>

#include "display/surface.h"

struct ArgCursor;

// Called with the list position of a thread that (re)starts, so that the
// call-stack owner empties that position's stack; may stay null.
extern void (*SprThreadStartHook)(int position);

// Starts sprite id's thread at pc of script `file` in the running script's
// slot; 0 (nothing changed) when the sprite is missing, is the main context
// or the list has no room for another thread.
int SPRanimStart(int id, const char* file, uint32_t pc);
// Starts the thread at a label of another script (the name gets ".gks"); 0
// when the label is not found or the thread cannot start.
int SPRanimStartExt(int id, const char* file, const char* label, int mode);
// Sets the visibility of the sprites selected by mode and mask, with the push
// and pop of their visibility stacks.
void SPRshowGroup(int32_t mode, uint32_t mask, int32_t show, int32_t push);
// The sprite commands' words: the sprite CCell is giving a cell to.
struct SpriteCommandState {
    int32_t cellSprite = 0;
    bool operator==(const SpriteCommandState&) const = default;
};
extern SpriteCommandState gSpriteCommands;

// Back to the start values (between in-process runs).
void SPRCMDreset();

namespace cmd {
void CInit(ArgCursor* cursor);
void CChk(ArgCursor* cursor);
void CAChk(ArgCursor* cursor);
void CAnime(ArgCursor* cursor);
void CExtAnime(ArgCursor* cursor);
void CAStop(ArgCursor* cursor);
void CErase(ArgCursor* cursor);
void CMake(ArgCursor* cursor);
void CMakeZ(ArgCursor* cursor);
void ChangeZ(ArgCursor* cursor);
void CUpdate(ArgCursor* cursor);
void CShow(ArgCursor* cursor);
void CShowGroup(ArgCursor* cursor);
void CDrawMode(ArgCursor* cursor);
void CPos(ArgCursor* cursor);
void CPosZ(ArgCursor* cursor);
void CPosM(ArgCursor* cursor);
void CDrawSurf(ArgCursor* cursor);
void CGroup(ArgCursor* cursor);
void CSurf(ArgCursor* cursor);
void CSrc(ArgCursor* cursor);
void CReduct(ArgCursor* cursor);
void CReductXY(ArgCursor* cursor);
void CTone(ArgCursor* cursor);
void CToneC(ArgCursor* cursor);
void CAlpha(ArgCursor* cursor);
void CAlphaM(ArgCursor* cursor);
void CCKey(ArgCursor* cursor);
void CMove(ArgCursor* cursor);
void CRedraw(ArgCursor* cursor);
void CSrcC(ArgCursor* cursor);
void CSrcA(ArgCursor* cursor);
void CSrcAC(ArgCursor* cursor);
void CCell(ArgCursor* cursor);
void CCellA(ArgCursor* cursor);
void CClip(ArgCursor* cursor);
void CExtDraw(ArgCursor* cursor);
void CExtPrm(ArgCursor* cursor);
void COvl(ArgCursor* cursor);
}  // namespace cmd
