// The game's sound effects: wave files in the program's folder, played without waiting.
#pragma once

#include <string>

// Plays one of the wave files beside the program ("shot.wav", ...). A missing file plays nothing.
void PlayGameSound(const std::string& fileName);
