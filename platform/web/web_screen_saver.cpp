// The screen kept awake while the game has the focus, through the browser's screen wake lock
// where it offers one. The browser lets the lock go whenever the tab is hidden; it is asked for
// again when the tab shows while the hold stands. A browser without the lock, or one that refuses
// it (no secure context, a permissions policy), leaves the screen to its own timeout: the page
// goes on as before.
#include <emscripten.h>

#include "platform/shared/backend.h"

namespace os::backend {
namespace {

// clang-format off
EM_JS(void, HoldScreenAwake, (int hold), {
    const wake = Module.milterraWake ||
                 (Module.milterraWake = {wanted: false, lock: null, asking: false});
    wake.wanted = hold != 0;
    if (!navigator.wakeLock) return;
    const follow = () => {
        if (wake.wanted && !wake.lock && !wake.asking && document.visibilityState === 'visible') {
            wake.asking = true;
            navigator.wakeLock.request('screen').then(
                (lock) => {
                    wake.asking = false;
                    wake.lock = lock;
                    lock.addEventListener('release', () => {
                        if (wake.lock === lock) wake.lock = null;
                    });
                    follow();
                },
                () => { wake.asking = false; });
        } else if (!wake.wanted && wake.lock) {
            const lock = wake.lock;
            wake.lock = null;
            lock.release();
        }
    };
    if (!wake.following) {
        wake.following = true;
        document.addEventListener('visibilitychange', follow);
    }
    follow();
});
// clang-format on

bool gHeld = false;

}  // namespace

void HoldOffScreenSaver(bool hold) {
    if (hold == gHeld) return;
    gHeld = hold;
    HoldScreenAwake(hold ? 1 : 0);
}

}  // namespace os::backend
