// Sound: sndPlaySoundA.
#include "core.h"

#include "host/host.h"

#include "win32/mmsystem.h"

// The flags are ignored: a null name stops playback, and any other is played as a file path.
BOOL WINAPI sndPlaySoundA(LPCSTR soundName, UINT) {
    if (!soundName) {
        host::stopSound();
        return TRUE;
    }
    return host::playSound(win32::core::hostPath(soundName)) ? TRUE : FALSE;
}
