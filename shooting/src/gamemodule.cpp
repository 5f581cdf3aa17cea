// GameModule: the procedures of play shared by the game form's handlers, the end of a game and
// the high score.
#include "kestavor/gamemodule.h"

#include "kestavor/form1.h"
#include "kestavor/forms_ending.h"
#include "kestavor/highscore.h"

#include "forms/forms.h"

#include <algorithm>
#include <string>

namespace GameModule {

void FindFreeSlot() {
    for (SlotIndex = 0; SlotIndex < kSlotCount; ++SlotIndex) {
        if (ChickenActive[SlotIndex] == 0) {
            FreeSlot = SlotIndex;
            return;
        }
    }
}

void SpawnChicken() {
    FindFreeSlot();
    const int s = FreeSlot;
    Form1& f = TheForm1();
    ChickenActive[s] = 1;
    ChickenAlive[s] = 1;
    f.Image7[s].Move(static_cast<int>(forms::Int(540 * forms::Rnd() + 50)), 200);
    f.Image7[s].Enabled = true;
    f.Image7[s].Picture = f.Image1.Picture;
    ChickenFrame[s] = 1;
}

void LaunchDuck() {
    TheForm1().Image15.Move(700, 255);
    DuckFlying = 1;
}

void StartEggBase() {
    Form1& f = TheForm1();
    f.Image3.Picture = f.Image17.Picture;
    for (int i = 0; i <= 13; ++i) {
        f.Image18[i].Enabled = true;
        f.Image18[i].Visible = true;
    }
    f.Label13.Visible = true;
    f.Timer3.Enabled = true;
}

highscore::Store ScoreStore() {
    // Both folders as the file system names them, byte for byte.
    const forms::DataFolder data = forms::AppDataFolder();
    return highscore::Store{forms::App.Path(), data.path, data.why};
}

void CloseBestScore(Form1& form) {
    form.Frame2.Visible = false;
    form.Frame2.Enabled = false;
    WaitScorePanel = 0;
}

} // namespace GameModule

namespace {

// True while an end of a game runs. A light broken or a game resumed behind the end panels would
// otherwise start a second end inside the first, with a second name entry and a second ending
// form.
bool EndRunning = false;

// Sets a flag for as long as it lives, also when the program ends inside a wait.
class Holding {
  public:
    explicit Holding(bool& flag) : flag_(flag) { flag_ = true; }
    ~Holding() { flag_ = false; }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

  private:
    bool& flag_;
};

// The panel wait: serves the event queue (blocking while nothing happens) until the flag is
// cleared. It also ends when the game form is gone, so closing it never leaves the program
// waiting with no window.
void PanelWait(const std::int16_t& flag, Form1& form) {
    forms::WaitUntil([&] { return flag != 1 || form.isUnloaded(); });
}

void EndGame(bool won) {
    Form1* found = forms::Loaded<Form1>();
    if (EndRunning || found == nullptr)
        return;
    Form1& form = *found;
    const Holding running(EndRunning);

    GameModule::RunState = 2;
    // An ended game cannot be resumed by Pause.
    GameModule::GameInPlay = 0;
    form.Timer1.Enabled = false;
    form.Timer2.Enabled = false;
    form.Timer3.Enabled = false;

    // A best-score panel opened during play must not stand over the name entry, nor share its
    // wait with it.
    if (form.Frame2.Visible)
        GameModule::CloseBestScore(form);

    // While the end panels wait, New, Pause or High Score would start or resume a game behind
    // them or cancel the name entry; the close box ends the program as Quit does.
    form.new_.Enabled = false;
    form.pause.Enabled = false;
    form.ShowScores.Enabled = false;
    auto previousQueryUnload = form.OnQueryUnload;
    form.OnQueryUnload = [previousQueryUnload](int& Cancel, int UnloadMode) {
        if (UnloadMode == forms::vbFormControlMenu)
            forms::End();
        if (previousQueryUnload)
            previousQueryUnload(Cancel, UnloadMode);
    };

    GameModule::CheckHighScore();
    GameModule::WaitFinalScore = 1;
    PanelWait(GameModule::WaitFinalScore, form);

    form.OnQueryUnload = previousQueryUnload;
    if (won) {
        forms::Load<Form4>().Show();
    } else {
        forms::Load<Form3>().Show();
    }
    if (!form.isUnloaded()) {
        form.Hide();
        forms::Unload(form);
    }
}

} // namespace

namespace GameModule {

void WinGame() {
    EndGame(true);
}

void LoseGame() {
    EndGame(false);
}

void CheckHighScore() {
    const highscore::ReadResult stored = ScoreStore().read();
    switch (stored.status) {
    case highscore::ReadStatus::Missing:
        EnterHighScore();
        break;
    case highscore::ReadStatus::Read:
        if (Score >= highscore::storedScore(stored.firstLine))
            EnterHighScore();
        break;
    case highscore::ReadStatus::Failed:
        // Not knowing the stored record, the game leaves it alone rather than overwrite it.
        forms::MsgBox("The high score could not be read, so this score cannot be compared with "
                      "it.\n\n" +
                          stored.error,
                      forms::vbExclamation, kMessageTitle);
        break;
    }
    ShowFinalScore();
}

void EnterHighScore() {
    Form1* form = forms::Loaded<Form1>();
    if (form == nullptr)
        return;
    form->Frame1.Visible = true;
    form->Frame1.Enabled = true;
    // The player types a name at once, over the suggested one.
    form->Text1.SetFocus();
    const Holding open(NameEntryOpen);
    WaitScorePanel = 1;
    PanelWait(WaitScorePanel, *form);
}

void ShowHighScore() {
    Form1* form = forms::Loaded<Form1>();
    if (form == nullptr)
        return;
    const highscore::ReadResult stored = ScoreStore().read();
    if (stored.status == highscore::ReadStatus::Read) {
        if (stored.fileEmpty) {
            form->Label17.Caption = "There ain't no high score.";
            form->Label19.Caption = "There ain't no high score.";
        } else {
            form->Label17.Caption = highscore::shownName(stored.firstLine);
            form->Label19.Caption = highscore::shownScore(stored.firstLine);
        }
    } else if (stored.status == highscore::ReadStatus::Failed) {
        forms::MsgBox("The high score could not be read.\n\n" + stored.error, forms::vbExclamation,
                      kMessageTitle);
    }
    form->Frame2.Visible = true;
    form->Frame2.Enabled = true;
    WaitScorePanel = 1;
    PanelWait(WaitScorePanel, *form);
}

} // namespace GameModule

namespace {
std::string AccuracyText() {
    using namespace GameModule;
    if (Shots == 0)
        return "No shots were fired.";
    // Division first, in double precision: 29 of 100 gives 28.999... and shows "28".
    const double percent = static_cast<double>(Hits) / static_cast<double>(Shots) * 100.0;
    return std::to_string(static_cast<long long>(percent));
}
} // namespace

namespace GameModule {

void ShowFinalScore() {
    Form1* form = forms::Loaded<Form1>();
    if (form == nullptr)
        return;
    form->Frame3.Visible = true;
    form->Frame3.Enabled = true;
    form->Label21.Caption = std::to_string(Score);
    form->Label23.Caption = AccuracyText();
}

} // namespace GameModule
