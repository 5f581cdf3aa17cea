#include "kestavor/sound.h"

#include "forms/runtime.h"
#include "win32/windows.h"

void PlayGameSound(const std::string& fileName) {
    const std::string path = forms::ToAnsi(forms::App.Path + "\\" + fileName);
    sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT);
}
