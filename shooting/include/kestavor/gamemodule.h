// The state of play of kestavor and the procedures shared by the game form's handlers. The values
// live for the whole run of the program, apart from any window: a fresh game form finds what the
// last game left, and only New resets them.
#pragma once

#include "kestavor/highscore.h"

#include <cstdint>

class Form1;

namespace GameModule {

inline constexpr int kSlotCount = 16;

// Chicken slots: slot i belongs to the chicken image Image7[i] of the game form.
inline std::int16_t ChickenActive[kSlotCount] = {};
inline std::int16_t FreeSlot = 0;
inline std::int16_t ChickenFrame[kSlotCount] = {};
inline std::int16_t Misses = 0;
inline std::int16_t ChickenShotTicks[kSlotCount] = {};
inline std::int16_t ChickenAlive[kSlotCount] = {};
inline std::int16_t BannerHold = 0;
inline std::int16_t Wave = 0;
// 1: a game runs (banner or waves); 2: paused, idle or ended.
inline std::int16_t RunState = 0;
// 0: no banner tick since New; 5: the banner runs; 1: the banner has handed over to the game tick.
inline std::int16_t PlayPhase = 0;
inline std::int16_t DuckFrame = 0;
inline std::int16_t DuckFlying = 0;
inline std::int16_t DuckShotTicks = 0;
inline std::int16_t DuckHit = 0;
// 1 plus the number of lights broken; the game is won when it exceeds 14.
inline std::int16_t LightCount = 0;
inline std::int32_t Shots = 0;
inline std::int32_t Score = 0;
inline std::int16_t Hits = 0;
inline std::int16_t WinFrame = 0;
inline std::int16_t SlotIndex = 0;
inline std::int16_t WaitFinalScore = 0;
inline std::int16_t WaitScorePanel = 0;
// 1 from New until the game ends: Pause acts only then, so an idle form or one whose game has
// ended cannot resume play on what an earlier game left behind.
inline std::int16_t GameInPlay = 0;

// Leaves the lowest free slot in FreeSlot; with every slot in use FreeSlot keeps its value.
void FindFreeSlot();
// Starts a chicken at the horizon in the slot FindFreeSlot gives.
void SpawnChicken();
// Puts the duck at its start beyond the right edge and lets it fly.
void LaunchDuck();
// The last wave: the field becomes the egg base, its lights show and the countdown runs.
void StartEggBase();

// ---- the end of a game and the high score ----------------------------------------------------
// The end of a game, by breaking every light or by the countdown or the misses.
void WinGame();
void LoseGame();
// Compares Score with the stored high score and runs the name entry when it equals or beats it
// (or none is stored); ends by showing the final-score panel.
void CheckHighScore();
// The name-entry panel and its wait; its Ok writes the high-score file.
void EnterHighScore();
// The final-score panel with the score and the accuracy (it does not wait).
void ShowFinalScore();
// Game > High Score: the best-score panel.
void ShowHighScore();
// Closes the best-score panel and releases its wait, as its Ok does.
void CloseBestScore(Form1& form);

// Where "Dirid.sco" is read and written: the program's folder, or the user's data folder once it
// holds the record.
highscore::Store ScoreStore();
// True from the opening of the name-entry panel to its Ok, so the name is written once.
inline bool NameEntryOpen = false;
inline constexpr const char* kMessageTitle = "Chicken Kestavor";


} // namespace GameModule
