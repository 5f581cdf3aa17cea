// The loss and win forms: their dances by the clock and "Continue" back to a fresh game form.
#include "screens_fixture.h"

#include "kestavor/form1.h"
#include "kestavor/forms_ending.h"

#include <vector>

namespace {

constexpr int kContinueX = 320, kContinueY = 424;

std::vector<int> visibleFrames(Form3& f) {
    std::vector<int> v;
    if (f.Picture1.Visible)
        v.push_back(1);
    if (f.Picture2.Visible)
        v.push_back(2);
    if (f.Picture3.Visible)
        v.push_back(3);
    return v;
}

std::vector<int> visibleFrames(Form4& f) {
    std::vector<int> v;
    if (f.Image2.Visible)
        v.push_back(1);
    if (f.Image3.Visible)
        v.push_back(2);
    return v;
}

// Opens an ending form the way the end of a game does: shown first, then the game form goes.
// The game form leaves traces of the ended game that a fresh one must not show.
template <class F> F& endGameInto() {
    Form1& game = forms::Load<Form1>();
    game.Show();
    game.Label3.Caption = "4350";
    game.Label6.Caption = "30";
    game.Gauge1.Value = 30;
    GameModule::Score = 4350;
    GameModule::Misses = 30;
    GameModule::RunState = 2;
    F& ending = forms::Load<F>();
    ending.Show();
    game.Hide();
    forms::Unload(game);
    return ending;
}

template <class F> void expectDance(F& form, const std::vector<int>& order) {
    EXPECT_TRUE(form.Image1.Visible.get()) << "the page shows at once";
    EXPECT_TRUE(visibleFrames(form).empty());
    host::testing::advance(149);
    EXPECT_TRUE(visibleFrames(form).empty()) << "no frame before the first step";
    for (std::size_t step = 0; step < order.size(); ++step) {
        host::testing::advance(step == 0 ? 1 : 150);
        EXPECT_EQ(visibleFrames(form), std::vector<int>{order[step]}) << "step " << step;
    }
}

template <class F> void expectContinueOpensAFreshIdleGame() {
    F& ending = endGameInto<F>();
    host::testing::advance(450);
    forms::testing::click(ending, kContinueX, kContinueY);

    EXPECT_EQ(forms::Loaded<F>(), nullptr);
    Form1* game = forms::Loaded<Form1>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->Visible.get());
    EXPECT_EQ(forms::FormsCount(), 1);
    EXPECT_EQ(game->Label3.Caption.get(), "0");
    EXPECT_EQ(game->Label6.Caption.get(), "0");
    EXPECT_EQ(game->Gauge1.Value.get(), 0);
    EXPECT_FALSE(game->Image3.Picture.get().empty()) << "the plain field";
    EXPECT_FALSE(game->Timer1.Enabled.get() || game->Timer2.Enabled.get() ||
                 game->Timer3.Enabled.get());
    EXPECT_EQ(GameModule::RunState, 2);
    EXPECT_EQ(GameModule::Score, 4350) << "the state of play waits for New";
    host::testing::advance(600); // the unloaded ending form's timer must not fire

    EXPECT_TRUE(forms::testing::chooseMenu(game->new_));
    EXPECT_EQ(GameModule::RunState, 1) << "New starts the next game";
    EXPECT_EQ(GameModule::Score, 0);
}

} // namespace

TEST_F(ScreensTest, LossFormOpensCentredAndDancesOneTwoThreeTwo) {
    Form3& loss = endGameInto<Form3>();
    expectCentred(loss, 1024, 768);
    EXPECT_EQ(loss.ScaleWidth.get(), 640);
    EXPECT_EQ(loss.ScaleHeight.get(), 459);
    expectDance(loss, {1, 2, 3, 2, 1, 2, 3, 2, 1});
}

TEST_F(ScreensTest, WinFormOpensCentredAndAlternatesItsTwoFrames) {
    GameModule::WinFrame = 1; // left by an earlier win; the form's load starts afresh
    Form4& win = endGameInto<Form4>();
    expectCentred(win, 1024, 768);
    EXPECT_EQ(win.ScaleWidth.get(), 639);
    EXPECT_EQ(win.ScaleHeight.get(), 461);
    expectDance(win, {1, 2, 1, 2, 1});
}

TEST_F(ScreensTest, EndingFormsHaveNoCloseBox) {
    Form3& loss = forms::Load<Form3>();
    Form4& win = forms::Load<Form4>();
    EXPECT_FALSE(forms::testing::closeBox(loss));
    EXPECT_FALSE(forms::testing::closeBox(win));
    EXPECT_EQ(forms::FormsCount(), 2);
}

TEST_F(ScreensTest, LossContinueOpensAFreshIdleGameForm) {
    expectContinueOpensAFreshIdleGame<Form3>();
}

TEST_F(ScreensTest, WinContinueOpensAFreshIdleGameForm) {
    expectContinueOpensAFreshIdleGame<Form4>();
}
