// The voice commands: VoiceInit, VoiceChrSet, VoiceChrGet and SysVoice, on
// the voice tables.
#pragma once

struct ArgCursor;

namespace cmd {
void VoiceInit(ArgCursor* cursor);
void VoiceChrSet(ArgCursor* cursor);
void VoiceChrGet(ArgCursor* cursor);
void SysVoice(ArgCursor* cursor);
}  // namespace cmd
