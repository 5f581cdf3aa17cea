// The game's sound effects, played from the wave files in the program's folder.
#include "kestavor/sound.h"

#include "forms/runtime.h"
#include "win32/windows.h"

void PlayGameSound(const std::string& fileName) {
    // App.Path holds the folder's own bytes, which the file system takes as they are.
    const std::string path = forms::App.Path + "\\" + fileName;
    sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT);
}
