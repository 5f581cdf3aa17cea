// The instructions and about forms: opened from the game's Help menu beside the game window,
// never during play, never twice; the program lives on while one stays open.
#include "screens_fixture.h"

#include "kestavor/form1.h"
#include "kestavor/forms_ending.h"
#include "kestavor/forms_help.h"
#include "kestavor/forms_splash.h"
#include "kestavor/forms_story.h"

#include <functional>
#include <ostream>
#include <string>

namespace {

// Puts two help windows through the same checks, driven by a table whose rows hold a way to reach
// the menu item, a lookup of the loaded form, and the expected client size and caption. Each
// parameterized test loads and shows a game form, sets GameModule::RunState by hand instead of
// playing, and chooses the item. A null from the lookup is how a refusal or a close is seen. The
// last two tests use no menu: they load forms directly and check text and placement.
struct HelpCase {
    std::string name;
    // Takes the game form as an argument because the table is built before any Form1 is loaded.
    std::function<forms::Menu&(Form1&)> item;
    // Looks the form up anew on each call, so it gives null once the form is unloaded, where a
    // stored pointer would dangle.
    std::function<forms::Form*()> loaded;
    int clientWidth, clientHeight;
    std::string caption;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name;
}

// The explicit reference return type matters: without it the lambdas would return a Menu by value,
// not the game form's own item.
const HelpCase helpCases[] = {
    {"instructions", [](Form1& f) -> forms::Menu& { return f.instructions; },
     [] { return static_cast<forms::Form*>(forms::Loaded<Form5>()); }, 313, 244, "Instructions"},
    {"about", [](Form1& f) -> forms::Menu& { return f.about; },
     [] { return static_cast<forms::Form*>(forms::Loaded<Form6>()); }, 311, 276, "About"},
};

class HelpTest : public ScreensTest, public ::testing::WithParamInterface<HelpCase> {
  protected:
    Form1& openGame() {
        Form1& game = forms::Load<Form1>();
        game.Show();
        return game;
    }
};

} // namespace

TEST_P(HelpTest, RefusedWhileAGameIsPlayedOpenedOnceOtherwise) {
    const HelpCase& c = GetParam();
    Form1& game = openGame();

    GameModule::RunState = 1;
    // The choice reports true even when refused, so only the missing form shows the refusal.
    EXPECT_TRUE(forms::testing::chooseMenu(c.item(game)));
    EXPECT_EQ(c.loaded(), nullptr);

    GameModule::RunState = 2; // idle, paused or a panel waiting
    forms::testing::chooseMenu(c.item(game));
    forms::Form* help = c.loaded();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->Visible.get());
    EXPECT_EQ(help->Caption.get(), c.caption);
    EXPECT_EQ(help->ScaleWidth.get(), c.clientWidth);
    EXPECT_EQ(help->ScaleHeight.get(), c.clientHeight);
    expectCentred(*help, 1024, 768);
    EXPECT_TRUE(game.Visible.get()) << "beside the game window, not instead of it";

    help->Left = 0; // the player moves it; choosing it again opens no second one
    forms::testing::chooseMenu(c.item(game));
    EXPECT_EQ(c.loaded(), help);
    // The game plus one help form; a second copy would make three.
    EXPECT_EQ(forms::FormsCount(), 2);
    EXPECT_EQ(GameModule::RunState, 2);
}

TEST_P(HelpTest, ChoosingItAgainBringsTheOpenFormToTheFront) {
    const HelpCase& c = GetParam();
    Form1& game = openGame();
    GameModule::RunState = 2;
    forms::testing::chooseMenu(c.item(game));
    forms::Form* help = c.loaded();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(forms::testing::activeForm(), help);

    forms::testing::activate(game); // a click on the game form puts it in front
    // Without this check the last one could pass even if the second choice did nothing.
    ASSERT_EQ(forms::testing::activeForm(), &game);
    forms::testing::chooseMenu(c.item(game));
    EXPECT_EQ(c.loaded(), help);
    EXPECT_EQ(forms::testing::activeForm(), help);
}

TEST_P(HelpTest, CloseBoxUnloadsAndTheNextChoiceOpensItCentredAgain) {
    const HelpCase& c = GetParam();
    Form1& game = openGame();
    GameModule::RunState = 2;
    forms::testing::chooseMenu(c.item(game));
    forms::Form* help = c.loaded();
    ASSERT_NE(help, nullptr);
    // Off-centre values, so a position carried over to the next opening would fail the centring
    // check.
    help->Left = 3;
    help->Top = 4;
    EXPECT_TRUE(forms::testing::closeBox(*help));
    EXPECT_EQ(c.loaded(), nullptr);

    // Changed while no help form is loaded: an outer width of 320 would give a left of 352 before
    // and 240 now.
    host::testing::setScreenSize(800, 600);
    forms::testing::chooseMenu(c.item(game));
    ASSERT_NE(c.loaded(), nullptr);
    expectCentred(*c.loaded(), 800, 600);
}

// The program ends when its last window closes, whichever closes last.
TEST_P(HelpTest, ProgramLivesOnWhileTheHelpFormOutlastsTheGame) {
    const HelpCase& c = GetParam();
    Form1& game = openGame();
    GameModule::RunState = 2;
    forms::testing::chooseMenu(c.item(game));
    // This unloads the game form, so the checks below go through the lookup and the form count,
    // not through `game`.
    ASSERT_TRUE(forms::testing::closeBox(game));
    EXPECT_EQ(forms::FormsCount(), 1);
    ASSERT_NE(c.loaded(), nullptr);
    EXPECT_TRUE(forms::testing::closeBox(*c.loaded()));
    EXPECT_EQ(forms::FormsCount(), 0);
}

// The row's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(HelpMenu, HelpTest, ::testing::ValuesIn(helpCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScreensTest, InstructionsHoldTheFullTextWrappedAndCentred) {
    Form5& f = forms::Load<Form5>();
    // The length and the two fragments pin the text exactly, double space and spelling included.
    EXPECT_EQ(f.Label1.Caption.get().size(), 428u);
    EXPECT_NE(f.Label1.Caption.get().find("land,  the game"), std::string::npos);
    EXPECT_NE(f.Label1.Caption.get().find("increases untill you reach"), std::string::npos);
    EXPECT_EQ(f.Label1.Alignment.get(), forms::vbCenter);
    EXPECT_EQ(f.Label1.BackStyle.get(), forms::vbTransparent);
    EXPECT_FALSE(f.Image1.Picture.get().empty());
    EXPECT_FALSE(f.Image2.Picture.get().empty());
}

// Every form of the game opens centred by its outer size, whatever the screen.
TEST_F(ScreensTest, EveryScreenCentresByItsOuterSize) {
    // On the 640-wide screen, a form whose client area is already 640 wide gets a negative left:
    // an outer width of 646 gives -3.
    const struct { int w, h; } screens[] = {{1024, 768}, {800, 600}, {1920, 1080}, {640, 480}};
    const std::function<forms::Form&()> loaders[] = {
        []() -> forms::Form& { return forms::Load<Quendar>(); },
        []() -> forms::Form& { return forms::Load<Form2>(); },
        []() -> forms::Form& { return forms::Load<Form3>(); },
        []() -> forms::Form& { return forms::Load<Form4>(); },
        []() -> forms::Form& { return forms::Load<Form5>(); },
        []() -> forms::Form& { return forms::Load<Form6>(); },
    };
    for (const auto& s : screens) {
        // Set before the load, since the forms are never shown here and loading alone must centre
        // them.
        host::testing::setScreenSize(s.w, s.h);
        for (const auto& load : loaders) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
            forms::Form& f = load();
            expectCentred(f, s.w, s.h);
            // Lets the next screen size start from a fresh load, not from a form placed for the
            // previous one.
            forms::Unload(f);
        }
    }
}
