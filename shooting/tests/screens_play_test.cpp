// The Help menu in a game that really runs: refused while chickens fall, open while the game is
// paused (which stays paused behind the forms) and while the end of a game waits for its panels.
#include "game_fixture.h"

#include "kestavor/forms_help.h"

namespace {

using forms::testing::chooseMenu;
using HelpInGame = GameForm;

bool bothHelpFormsShown() {
    const Form5* instructions = forms::Loaded<Form5>();
    const Form6* about = forms::Loaded<Form6>();
    return instructions != nullptr && about != nullptr && instructions->Visible() &&
           about->Visible();
}

TEST_F(HelpInGame, RefusedInPlayOpenedWhilePausedAndTheGameStaysPaused) {
    startWaves();
    chooseMenu(f->instructions);
    chooseMenu(f->about);
    EXPECT_EQ(forms::Loaded<Form5>(), nullptr);
    EXPECT_EQ(forms::Loaded<Form6>(), nullptr);
    EXPECT_EQ(GameModule::RunState, 1);

    ASSERT_TRUE(chooseMenu(f->pause));
    chooseMenu(f->instructions);
    chooseMenu(f->about);
    EXPECT_TRUE(bothHelpFormsShown());
    host::testing::advance(2000);
    EXPECT_EQ(GameModule::RunState, 2) << "still paused behind the help forms";
    EXPECT_FALSE(f->Timer1.Enabled() || f->Timer2.Enabled() || f->Timer3.Enabled());

    // Resuming leaves them open beside the game.
    ASSERT_TRUE(chooseMenu(f->pause));
    EXPECT_EQ(GameModule::RunState, 1);
    EXPECT_TRUE(f->Timer1.Enabled());
    EXPECT_TRUE(bothHelpFormsShown());
    EXPECT_EQ(forms::FormsCount(), 3);
}

TEST_F(HelpInGame, OpenedWhileTheEndOfAGameWaitsAndOutlastsTheGameForm) {
    startWaves();
    GameModule::Misses = 30;
    bool shownInWait = false;
    watchEnd([&] {
        chooseMenu(f->instructions);
        chooseMenu(f->about);
        shownInWait = bothHelpFormsShown();
    });
    tick({kCalm, kCalm}); // the tick that loses the game
    expectEndedBy<Form3>();
    EXPECT_TRUE(shownInWait);
    EXPECT_TRUE(bothHelpFormsShown()) << "the end of a game closes only the game form";
    EXPECT_EQ(forms::FormsCount(), 3);
}

} // namespace
