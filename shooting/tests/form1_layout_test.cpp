// The game window as it opens: its design state, what takes the mouse where controls overlap,
// the menus, the hints and Quit.
#include "game_fixture.h"

using namespace GameModule;

namespace {

using FreshForm = GameForm;

TEST_F(FreshForm, OpensIdleCentredInItsDesignState) {
    EXPECT_EQ(f->Caption(), "Chicken Kestavor Version 1.1");
    EXPECT_EQ(f->ScaleWidth(), 640);
    EXPECT_EQ(f->ScaleHeight(), 439);
    EXPECT_EQ(f->Left(), (1024 - f->Width()) / 2);
    EXPECT_EQ(f->Top(), (768 - f->Height()) / 2);
    EXPECT_EQ(f->BackColor(), forms::RGB(0, 0, 128));

    // Only RunState differs from program start.
    EXPECT_EQ(RunState, 2);
    EXPECT_EQ(Wave, 0);
    EXPECT_EQ(LightCount, 0);
    EXPECT_EQ(PlayPhase, 0);

    EXPECT_EQ(f->Label3.Caption(), "0");
    EXPECT_EQ(f->Label6.Caption(), "0");
    EXPECT_EQ(f->Gauge1.Value(), 0);
    EXPECT_EQ(f->Label11.Left(), -260);
    EXPECT_EQ(f->Label11.Caption(), "WAVE I");
    EXPECT_EQ(f->Label12.Caption(), Form1Hints::Welcome);
    EXPECT_FALSE(f->Label13.Visible());
    EXPECT_EQ(f->Label13.Caption(), "35");
    EXPECT_FALSE(f->Timer1.Enabled());
    EXPECT_FALSE(f->Timer2.Enabled());
    EXPECT_FALSE(f->Timer3.Enabled());
    for (forms::Frame* panel : {&f->Frame1, &f->Frame2, &f->Frame3}) {
        EXPECT_FALSE(panel->Visible());
        EXPECT_FALSE(panel->Enabled());
    }
    for (auto& chicken : f->Image7)
        EXPECT_GE(chicken->Left(), 640); // waiting right of the field
    EXPECT_EQ(f->Image3.Picture(), f->FieldPicture);
    EXPECT_FALSE(f->Image3.Picture().empty());
}

TEST_F(FreshForm, PicturesHaveTheirSizes) {
    struct Case {
        const char* name;
        forms::Image* image;
        int width, height;
    };
    const Case cases[] = {
        {"field", &f->Image3, 640, 241},      {"egg base", &f->Image17, 640, 241},
        {"chicken one", &f->Image1, 32, 32},  {"chicken two", &f->Image2, 32, 32},
        {"shot chicken", &f->Image8, 32, 32}, {"duck one", &f->Image14, 32, 32},
        {"duck two", &f->Image13, 32, 32},    {"shot duck", &f->Image16, 32, 32},
        {"left flash", &f->Image4, 32, 32},   {"middle flash", &f->Image5, 32, 32},
        {"right flash", &f->Image6, 32, 32},  {"broken light", &f->Image19, 10, 10},
        {"light", &f->Image18[0], 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.image->Picture().Width(), c.width);
        EXPECT_EQ(c.image->Picture().Height(), c.height);
    }
    EXPECT_TRUE(f->Image15.Picture().empty());
    EXPECT_TRUE(f->Image7[0].Picture().empty());
    EXPECT_EQ(f->Image7[5].Width(), 26);
}

// The chickens stay 25 x 25 (slot 5: 26 x 25) and the duck 34 x 32 whatever picture they show,
// so a click just beyond a chicken's edge is a press on the field, not a hit.
TEST_F(FreshForm, TargetsKeepTheirSizesAndHitOnlyWithinThem) {
    startWaves();
    forms::testing::queueRnd({0.5, 0.4, 0.5}); // no duck; a spawn at x 320 in slot 0
    host::testing::advance(200);
    ASSERT_EQ(ChickenActive[0], 1);
    EXPECT_EQ(f->Image7[0].Width(), 25); // spawned and flapped once
    EXPECT_EQ(f->Image7[0].Picture(), f->Image2.Picture());
    for (int s : {0, 5}) {
        placeChicken(s, 100 + 200 * (s / 5), 300);
        EXPECT_EQ(f->Image7[s].Width(), s == 5 ? 26 : 25);
        EXPECT_EQ(f->Image7[s].Height(), 25);
    }
    f->Image7[0].Picture = f->Image2.Picture; // a flap
    f->Image7[5].Picture = f->Image8.Picture; // shot
    EXPECT_EQ(f->Image7[0].Width(), 25);
    EXPECT_EQ(f->Image7[5].Width(), 26);
    f->Image15.Picture = f->Image14.Picture;
    f->Image15.Move(500, 260);
    f->Image15.Picture = f->Image16.Picture;
    EXPECT_EQ(f->Image15.Width(), 34);
    EXPECT_EQ(f->Image15.Height(), 32);

    struct Case {
        const char* where;
        int x, y;
        const forms::Object* expected;
    };
    const Case cases[] = {
        {"chicken's last column", 124, 310, &f->Image7[0]},
        {"just right of the chicken", 125, 310, &f->Image3},
        {"where a 32-pixel picture would reach", 130, 322, &f->Image3},
        {"chicken's last row", 110, 324, &f->Image7[0]},
        {"just below the chicken", 110, 325, &f->Image3},
        {"wider chicken's last column", 325, 310, &f->Image7[5]},
        {"duck's last column", 533, 291, &f->Image15},
        {"just right of the duck", 534, 280, &f->Image3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(forms::testing::mouseTargetAt(*f, c.x, c.y), c.expected);
    }

    // Drawn at that size: the chicken's picture shows inside its 25 x 25 and not beyond.
    f->Image7[0].Picture = f->Image1.Picture;
    const auto before = forms::testing::render(*f);
    f->Image7[0].Visible = false;
    const auto without = forms::testing::render(*f);
    int changedInside = 0, changedOutside = 0;
    for (int y = 295; y < 340; ++y)
        for (int x = 95; x < 140; ++x) {
            const bool inside = x >= 100 && x < 125 && y >= 300 && y < 325;
            if (before.pixel(x, y) != without.pixel(x, y))
                ++(inside ? changedInside : changedOutside);
        }
    EXPECT_GT(changedInside, 100);
    EXPECT_EQ(changedOutside, 0);
}

// Where controls overlap, the one in front takes the mouse; lines and shapes let it through.
TEST_F(FreshForm, FrontControlTakesTheMouse) {
    // A chicken under the banner, and the duck over a chicken, in the field.
    f->Label11.Left = 100;
    f->Image7[2].Move(150, 250);
    f->Image15.Move(400, 300);
    f->Image7[3].Move(405, 305);
    f->Image18[0].Visible = true;
    f->Image18[0].Enabled = true;
    struct Case {
        const char* where;
        int x, y;
        const forms::Object* expected;
    };
    const Case cases[] = {
        {"misses display over its caption", 490, 132, &f->Label6},
        {"misses caption above the display", 490, 120, &f->Label5},
        {"score caption over the display's top", 490, 37, &f->Label4},
        {"score display below the caption", 490, 48, &f->Label3},
        {"gauge over the dial label 15", 340, 60, &f->Gauge1},
        {"banner over a chicken", 160, 260, &f->Label11},
        {"duck over a chicken", 410, 310, &f->Image15},
        {"light over the field", 180, 292, &f->Image18[0]},
        {"field", 600, 400, &f->Image3},
        {"the horizon line lets the field through", 600, 201, &f->Image3},
        {"gauge box outline is bare form", 264, 150, f},
        {"header band line is bare form", 600, 190, f},
        {"hint box", 100, 150, &f->Label12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(forms::testing::mouseTargetAt(*f, c.x, c.y), c.expected);
    }
}

// The header band is navy down to the horizon, the field below it; the banner and the countdown
// draw over the field in their colours.
TEST_F(FreshForm, DrawsTheHeaderBandOverTheField) {
    const forms::Color navy = forms::RGB(0, 0, 128);
    auto snap = forms::testing::render(*f);
    EXPECT_EQ(snap.color(620, 5), navy);
    EXPECT_EQ(snap.color(620, 190), navy);
    EXPECT_EQ(snap.color(5, 100), navy);
    EXPECT_NE(snap.color(620, 300), navy); // the field
    EXPECT_NE(snap.color(620, 430), navy);

    f->Label11.Left = 180;
    f->Label11.Caption = "WAVE 8";
    f->Label13.Visible = true;
    snap = forms::testing::render(*f);
    auto countColour = [&](int x0, int y0, int w, int h, forms::Color c) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += snap.color(x, y) == c;
        return n;
    };
    EXPECT_GT(countColour(180, 249, 281, 25, forms::RGB(192, 0, 0)), 20);
    EXPECT_GT(countColour(456, 208, 33, 25, forms::RGB(255, 0, 0)), 20);

    // The header's captions are in the desktop's window text, edged so that they read on navy.
    const forms::Label* captions[] = {&f->Label1, &f->Label4, &f->Label5, &f->Label7, &f->Label12};
    for (const forms::Label* l : captions) {
        SCOPED_TRACE(l->Caption());
        EXPECT_EQ(l->ForeColor(), forms::vbWindowText);
        int light = 0;
        for (int y = l->Top(); y < l->Top() + 17; ++y) // above the white value boxes
            for (int x = l->Left(); x < l->Left() + l->Width(); ++x)
                light += (snap.color(x, y) & 0xFF) > 80; // navy has no red
        EXPECT_GT(light, 20);
    }
}

TEST_F(FreshForm, MenusStandInMenuBarOrder) {
    EXPECT_EQ(f->game.Caption(), "&Game");
    EXPECT_EQ(f->pause.Caption(), "&Pause");
    EXPECT_EQ(f->help.Caption(), "&Help");
    const std::vector<std::string> gameItems = {"&High Score", "&New", "-", "&Quit"};
    ASSERT_EQ(f->game.items().size(), gameItems.size());
    for (std::size_t i = 0; i < gameItems.size(); ++i)
        EXPECT_EQ(f->game.items()[i]->Caption(), gameItems[i]);
    const std::vector<std::string> helpItems = {"&Instructions", "-", "&About"};
    ASSERT_EQ(f->help.items().size(), helpItems.size());
    for (std::size_t i = 0; i < helpItems.size(); ++i)
        EXPECT_EQ(f->help.items()[i]->Caption(), helpItems[i]);
    EXPECT_TRUE(f->pause.items().empty());
}

// Each hint by the control and the event that shows it; the box keeps a hint until another
// hint handler replaces it.
TEST_F(FreshForm, HintsFollowThePointer) {
    enum Event { Move, Click };
    struct Case {
        const char* where;
        Event event;
        int x, y;
        std::string expected;
    };
    const std::string kept = "(kept)";
    const Case cases[] = {
        {"title", Move, 100, 25, Form1Hints::Title},
        {"credit", Move, 150, 44, Form1Hints::Credit},
        {"gauge caption", Move, 300, 25, Form1Hints::Gauge},
        {"gauge", Move, 340, 100, Form1Hints::Gauge},
        {"score caption", Move, 540, 20, Form1Hints::Score},
        {"score display", Move, 500, 48, Form1Hints::Score},
        {"score icon", Move, 460, 40, Form1Hints::Score},
        {"misses display", Move, 500, 140, Form1Hints::Misses},
        {"misses caption: a move shows nothing", Move, 540, 115, kept},
        {"misses icon: a move shows nothing", Move, 460, 140, kept},
        {"misses caption: a click", Click, 540, 115, Form1Hints::Misses},
        {"misses icon: a click", Click, 460, 140, Form1Hints::Misses},
        {"field keeps the hint", Move, 320, 300, kept},
        {"decoration keeps the hint", Move, 330, 140, kept},
        {"bare form empties the box", Move, 600, 180, ""},
        {"a line is bare form", Move, 50, 190, ""},
        {"hint box empties itself", Move, 100, 150, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string before = "before";
        f->Label12.Caption = before;
        if (c.event == Move)
            forms::testing::move(*f, c.x, c.y);
        else
            forms::testing::click(*f, c.x, c.y);
        EXPECT_EQ(f->Label12.Caption(), c.expected == kept ? before : c.expected);
    }
}

TEST_F(FreshForm, QuitEndsTheProgramAtOnce) {
    startWaves();
    EXPECT_THROW(forms::testing::chooseMenu(f->quit), forms::ProgramEnded);
    EXPECT_TRUE(forms::testing::programEnded());
    EXPECT_EQ(forms::FormsCount(), 0);
}

} // namespace
