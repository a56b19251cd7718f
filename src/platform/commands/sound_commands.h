// The sound commands of the scripts (SndInit to BgmMVol): each reads its
// operands, returns during a replay and asks the sound module.
#pragma once

struct ArgCursor;

namespace cmd {
void SndInit(ArgCursor* cursor);
void Config(ArgCursor* cursor);
void PcmPlay(ArgCursor* cursor);
void PcmLoad(ArgCursor* cursor);
void PcmLPlay(ArgCursor* cursor);
void PcmStop(ArgCursor* cursor);
void PcmVol(ArgCursor* cursor);
void PcmGetPos(ArgCursor* cursor);
void MLoad(ArgCursor* cursor);
void MLPlay(ArgCursor* cursor);
void MPlay(ArgCursor* cursor);
void MStop(ArgCursor* cursor);
void MVol(ArgCursor* cursor);
void MGetPos(ArgCursor* cursor);
void SeMVol(ArgCursor* cursor);
void VoiceMVol(ArgCursor* cursor);
void BgmMVol(ArgCursor* cursor);
}  // namespace cmd
