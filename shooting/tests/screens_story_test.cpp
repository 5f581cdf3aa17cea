// The splash and story forms: their pages, the dance on the title page and the hand-over to the
// game form.
#include "screens_fixture.h"

#include "kestavor/form1.h"
#include "kestavor/forms_splash.h"
#include "kestavor/forms_story.h"

#include <vector>

namespace {

using forms::testing::click;

// A point inside both splash buttons (they overlap but for 2 pixels) and one on the story's.
constexpr int kSplashX = 50, kSplashY = 240;
constexpr int kStoryX = 320, kStoryY = 424;

Quendar& openSplash() {
    Quendar& q = forms::Load<Quendar>();
    q.Show();
    return q;
}

std::vector<int> visibleFrames(Form2& s) {
    std::vector<int> v;
    if (s.Picture1.Visible)
        v.push_back(1);
    if (s.Picture2.Visible)
        v.push_back(2);
    if (s.Picture3.Visible)
        v.push_back(3);
    return v;
}

std::vector<int> visiblePages(Form2& s) {
    std::vector<int> v;
    if (s.Image1.Visible)
        v.push_back(1);
    if (s.Image2.Visible)
        v.push_back(2);
    if (s.Image3.Visible)
        v.push_back(3);
    if (s.Image4.Visible)
        v.push_back(4);
    return v;
}

} // namespace

TEST_F(ScreensTest, SplashTurnsToPageTwoUnderTheSameButtonThenOpensTheStory) {
    Quendar& q = openSplash();
    expectCentred(q, 1024, 768);
    EXPECT_EQ(q.ScaleWidth.get(), 399);
    EXPECT_EQ(q.ScaleHeight.get(), 298);
    const forms::Picture pageOne = q.Picture;
    ASSERT_FALSE(pageOne.empty());
    EXPECT_FALSE(q.Command2.Visible.get());
    EXPECT_FALSE(q.Command2.Enabled.get());

    click(q, kSplashX, kSplashY);
    EXPECT_TRUE(q.Picture.get() == q.Image1.Picture.get()) << "page two is the held picture";
    EXPECT_FALSE(q.Picture.get() == pageOne);
    EXPECT_TRUE(q.Command2.Visible.get() && q.Command2.Enabled.get());
    EXPECT_FALSE(q.Command1.Visible.get() || q.Command1.Enabled.get());
    EXPECT_EQ(forms::Loaded<Form2>(), nullptr);

    // The same place again is now the second button.
    click(q, kSplashX, kSplashY);
    EXPECT_EQ(forms::Loaded<Quendar>(), nullptr);
    Form2* story = forms::Loaded<Form2>();
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(story->Visible.get());
    EXPECT_EQ(forms::FormsCount(), 1);
}

TEST_F(ScreensTest, SplashAndStoryHaveNoCloseBox) {
    Quendar& q = openSplash();
    EXPECT_FALSE(forms::testing::closeBox(q));
    EXPECT_EQ(forms::Loaded<Quendar>(), &q);
    Form2& s = forms::Load<Form2>();
    EXPECT_FALSE(forms::testing::closeBox(s));
    EXPECT_EQ(forms::Loaded<Form2>(), &s);
}

// The next form is loaded and shown, and the old one hidden, before the old one unloads: the
// program never stands without a window, so it never ends on the way.
TEST_F(ScreensTest, HandOversShowTheNextFormBeforeUnloading) {
    Quendar& q = openSplash();
    bool checked = false;
    q.OnUnload = [&](int&) {
        checked = true;
        Form2* s = forms::Loaded<Form2>();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->Visible.get());
        EXPECT_FALSE(q.Visible.get());
    };
    click(q, kSplashX, kSplashY);
    click(q, kSplashX, kSplashY);
    EXPECT_TRUE(checked);

    Form2& s = *forms::Loaded<Form2>();
    checked = false;
    s.OnUnload = [&](int&) {
        checked = true;
        Form1* game = forms::Loaded<Form1>();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->Visible.get());
        EXPECT_FALSE(s.Visible.get());
    };
    for (int i = 0; i < 4; ++i)
        click(s, kStoryX, kStoryY);
    EXPECT_TRUE(checked);
    EXPECT_EQ(forms::Loaded<Form2>(), nullptr);
    EXPECT_EQ(forms::FormsCount(), 1);
}

TEST_F(ScreensTest, StoryPagesTurnAndOnlyTheTitlePageDances) {
    Form2& s = forms::Load<Form2>();
    s.Show();
    expectCentred(s, 1024, 768);
    EXPECT_EQ(s.ScaleWidth.get(), 641);
    EXPECT_EQ(s.ScaleHeight.get(), 479);

    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(visiblePages(s), std::vector<int>{page});
        tick(1000);
        EXPECT_TRUE(visibleFrames(s).empty()) << "no dance before the title page";
        EXPECT_EQ(s.StoryFrame, 0);
        click(s, kStoryX, kStoryY);
    }
    EXPECT_EQ(visiblePages(s), std::vector<int>{4});
    EXPECT_TRUE(visibleFrames(s).empty()) << "the band is empty at first";
    tick(149);
    EXPECT_TRUE(visibleFrames(s).empty());

    const int order[] = {1, 2, 3, 2, 1, 2, 3, 2, 1};
    for (int step = 0; step < 9; ++step) {
        tick(step == 0 ? 1 : 150);
        EXPECT_EQ(visibleFrames(s), std::vector<int>{order[step]}) << "step " << step;
    }
}

TEST_F(ScreensTest, FourthContinueOpensAnIdleGameAndStopsTheDance) {
    GameModule::RunState = 1; // whatever was there; the game form's load makes it idle
    Form2& s = forms::Load<Form2>();
    s.Show();
    for (int i = 0; i < 3; ++i)
        click(s, kStoryX, kStoryY);
    tick(450);
    click(s, kStoryX, kStoryY);

    Form1* game = forms::Loaded<Form1>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->Visible.get());
    EXPECT_EQ(GameModule::RunState, 2);
    EXPECT_EQ(forms::Loaded<Form2>(), nullptr);
    tick(1000); // the unloaded form's timer must not fire into it (the sanitizer build sees it)
    EXPECT_EQ(forms::FormsCount(), 1);
}

// Closing the game window right after the story leaves nothing behind, so the program ends.
TEST_F(ScreensTest, ClosingTheGameAfterTheStoryLeavesNoFormLoaded) {
    Quendar& q = openSplash();
    click(q, kSplashX, kSplashY);
    click(q, kSplashX, kSplashY);
    Form2& s = *forms::Loaded<Form2>();
    for (int i = 0; i < 4; ++i)
        click(s, kStoryX, kStoryY);
    ASSERT_NE(forms::Loaded<Form1>(), nullptr);
    EXPECT_TRUE(forms::testing::closeBox(*forms::Loaded<Form1>()));
    EXPECT_EQ(forms::FormsCount(), 0);
}
