// The replay guard's test.
#include "script/replay_guard.h"

#include "script/vm.h"

// Without a running sprite the result is 0, even if ReplayThread is null.
int SCRreplayGuard() {
    return (gPlayMode.PlayModeFlags & PlayModeReplay) && gVm.RunningSprite &&
        gVm.RunningSprite == gPlayMode.ReplayThread;
}
