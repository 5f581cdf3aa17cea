// The end-of-game and high-score procedures of GameModule, besides WinGame, LoseGame and
// ShowHighScore, which gamemodule.h declares.
#pragma once

namespace GameModule {

// Compares Score with the stored high score and runs the name entry when it equals or beats it
// (or none is stored); ends by showing the final-score panel.
void CheckHighScore();
// The name-entry panel and its wait; its Ok writes the high-score file.
void EnterHighScore();
// The final-score panel with the score and the accuracy (it does not wait).
void ShowFinalScore();

} // namespace GameModule
