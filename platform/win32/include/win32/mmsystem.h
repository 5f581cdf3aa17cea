// The multimedia call the games use. Included by "win32/windows.h".
#pragma once

#include "win32/windows.h"

// Plays a wave file. SND_ASYNC returns at once; a new sound stops the one still playing; with
// SND_NODEFAULT a missing or unplayable file plays nothing. Returns TRUE when the file was opened.
BOOL WINAPI sndPlaySoundA(LPCSTR soundName, UINT flags);
