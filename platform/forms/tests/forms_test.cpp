// The forms and their controls as the game uses them: properties, events, mouse routing, menus,
// painting, and forms brought forward.
#include "forms/forms.h"
#include "forms/testing.h"

#include "host/host.h"
#include "host/testing.h"

#include "internal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace forms;
namespace ft = forms::testing;

// A small board of overlapping controls, front first, like a game form's field with targets.
struct Board : Form {
    // Declaration order is stacking order, with the earliest in front. Panel must also come before
    // Ok and PanelLabel because they are built with it as their parent, and their positions count
    // from its corner.
    Frame Panel{*this};
    CommandButton Ok{Panel};
    Label PanelLabel{Panel};
    Label Hint{*this};
    Line Rule{*this};
    Shape Box{*this};
    // The three images share one handler of each kind, which gets the index as its first argument.
    ControlArray<Image> Targets{*this, 3};
    Image Field{*this};
    Timer Tick{*this};
    Menu game{*this, "&Game"};
    Menu start{game, "&New"};
    Menu sep{game, "-"};
    Menu quit{game, "&Quit"};
    Menu pause{*this, "&Pause"};

    // Handlers write here in the order they run, so comparing the whole log also catches calls
    // that should not have come.
    std::vector<std::string> log;

    Board() {
        Caption = "Board";
        SetClientSize(300, 200);
        BackColor = RGB(0, 0, 128);
        Panel.Move(50, 50, 200, 100);
        Panel.BackColor = RGB(0, 0, 128);
        // The panel starts both hidden and disabled; a test that needs Ok has to switch on both.
        Panel.Visible = false;
        Panel.Enabled = false;
        Ok.Move(10, 60, 80, 30);
        Ok.Caption = "Ok";
        PanelLabel.Move(10, 10, 180, 30);
        Hint.Move(0, 0, 100, 40);
        Hint.BackStyle = vbTransparent;
        // Three pixels thick, the line covers rows 119 to 121 and so lies over the field's upper
        // part.
        Rule.X1 = 0, Rule.Y1 = 120, Rule.X2 = 300, Rule.Y2 = 120;
        Rule.BorderWidth = 3;
        Box.Move(150, 0, 100, 50);
        // The targets stand 10 apart and are 25 wide, so neighbours share 15 columns: 100 to 124,
        // 110 to 134 and 120 to 144.
        for (int i = 0; i < 3; ++i)
            Targets[i].Move(100 + 10 * i, 100, 25, 25);
        // Declared after the targets, the field lies behind them and takes rows 100 to 199
        // wherever nothing in front wants the mouse.
        Field.Move(0, 100, 300, 100);
        Field.Stretch = true;
        Tick.Enabled = false;

        Hint.OnMouseMove = [this](int, int, float, float) { log.push_back("hint move"); };
        Hint.OnClick = [this] { log.push_back("hint click"); };
        Ok.OnClick = [this] { log.push_back("ok"); };
        Targets.OnClick = [this](int i) { log.push_back("target " + std::to_string(i)); };
        Targets.OnMouseDown = [this](int i, int, int, float x, float y) {
            log.push_back("target down " + std::to_string(i) + " " + std::to_string(int(x)) + "," +
                          std::to_string(int(y)));
        };
        Field.OnMouseDown = [this](int b, int, float x, float y) {
            log.push_back("field down " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                          std::to_string(int(y)));
        };
        Field.OnClick = [this] { log.push_back("field click"); };
        OnMouseMove = [this](int, int, float x, float y) {
            log.push_back("form move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        };
        // The time is logged too, so a test can check when a tick came and not just that it came.
        Tick.OnTimer = [this] { log.push_back("tick " + std::to_string(host::nowMs())); };
        start.OnClick = [this] { log.push_back("new"); };
        quit.OnClick = [this] { log.push_back("quit"); };
        pause.OnClick = [this] { log.push_back("pause"); };
    }
};

class FormsTest : public ::testing::Test {
  protected:
    // Time moves only when a test advances it, so timers tick at exact moments and no test has to
    // sleep.
    static void SetUpTestSuite() { host::testing::useVirtualClock(); }
    void TearDown() override {
        // Forms go first, while the test's settings still stand. The hook must go as well: it
        // captures local variables of the test that has just ended.
        ft::unloadAll();
        host::testing::setWaitHook(nullptr);
        host::testing::setScreenSize(0, 0);
    }
};

TEST_F(FormsTest, FrontControlTakesTheMouseWhereControlsOverlap) {
    Board& f = Load<Board>();
    struct Case {
        int x, y;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // target 0 (100..124) overlaps target 1 (110..134): index 0 is in front
        {112, 105, {"target down 0 12,5", "target 0"}},
        {130, 105, {"target down 1 20,5", "target 1"}},
        {140, 110, {"target down 2 20,10", "target 2"}},
        // the field behind everything, coordinates from its own corner
        {200, 150, {"field down 1 200,50", "field click"}},
        // the line lies over the field but takes no mouse: the field gets it
        {20, 120, {"field down 1 20,20", "field click"}},
        // the hidden panel lets the mouse through
        {60, 130, {"field down 1 60,30", "field click"}},
        // the transparent label takes the mouse over its whole box
        {90, 30, {"hint click"}},
    };
    for (const Case& c : cases) {
        f.log.clear();
        // One click gives a mouse-down entry and a click entry, or only the latter where the
        // control logs no mouse-down. At 130 target 0 has already ended, so target 1 answers with
        // 130 - 110 = 20.
        ft::click(f, c.x, c.y);
        EXPECT_EQ(f.log, c.expected) << c.x << "," << c.y;
    }
}

TEST_F(FormsTest, DisabledControlSwallowsTheMouseAndInvisibleLetsItThrough) {
    Board& f = Load<Board>();
    f.Targets[0].Enabled = false;
    ft::click(f, 105, 105); // only target 0 covers 100..109
    EXPECT_TRUE(f.log.empty());
    // No target at all, not even the field behind it: a disabled control still covers its place.
    EXPECT_EQ(ft::mouseTargetAt(f, 105, 105), nullptr);
    f.Targets[0].Visible = false;
    ft::click(f, 105, 105);
    // With target 0 hidden the field takes the click, at 105 - 0 and 105 - 100.
    EXPECT_EQ(f.log, (std::vector<std::string>{"field down 1 105,5", "field click"}));
}

TEST_F(FormsTest, MouseMoveOverLinesAndShapesReachesTheBareForm) {
    Board& f = Load<Board>();
    ft::move(f, 200, 20); // inside the shape's outline box, nothing else there
    ft::move(f, 50, 10);  // over the hint label
    EXPECT_EQ(f.log, (std::vector<std::string>{"form move 200,20", "hint move"}));
    // The form itself is the target where only a shape lies over it.
    EXPECT_EQ(ft::mouseTargetAt(f, 200, 20), &f);
}

TEST_F(FormsTest, ClickNeedsPressAndReleaseOnTheSameControlWithTheLeftButton) {
    Board& f = Load<Board>();
    ft::press(f, 112, 105);
    // Released at 152, past target 0's last column 124, so the press has no click to follow it.
    ft::release(f, 112 + 40, 105); // the pointer moved off the target
    EXPECT_EQ(f.log, (std::vector<std::string>{"target down 0 12,5"}));
    f.log.clear();

    // A pointer that stays put clicks the target it pressed, though the target moved away (a
    // falling chicken), but not once it is hidden or disabled.
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool clicks;
    };
    const Case cases[] = {
        {"moved away", [&] { f.Targets[0].Top = 160; }, true},
        {"moved away, a pixel of jitter", [&] { f.Targets[0].Left = 60; }, true},
        {"hidden", [&] { f.Targets[0].Visible = false; }, false},
        {"disabled", [&] { f.Targets[0].Enabled = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same state, since the one before moved, hid or disabled the
        // target. Two arguments leave the size alone.
        f.Targets[0].Move(100, 100);
        f.Targets[0].Visible = true;
        f.Targets[0].Enabled = true;
        f.log.clear();
        ft::press(f, 102, 102);
        c.meanwhile();
        // The release is one pixel from the press at 102. With Left at 60 the target covers 60 to
        // 84, so the pointer is no longer over it and the click still counts.
        ft::release(f, 103, 102);
        // The press has logged "target down 0 2,2", so the log is not empty here and its last
        // entry tells whether a click followed.
        EXPECT_EQ(f.log.back() == "target 0", c.clicks);
    }
    f.Targets[0].Move(100, 100);
    f.log.clear();
    // The right button reaches OnMouseDown as 2 but makes no click.
    ft::click(f, 200, 150, vbRightButton);
    EXPECT_EQ(f.log, (std::vector<std::string>{"field down 2 200,50"}));
}

TEST_F(FormsTest, PanelChildrenTakeTheMouseOnlyWhileThePanelIsShownAndEnabled) {
    Board& f = Load<Board>();
    f.Panel.Visible = true; // still disabled: swallows everything over it
    // Form position 70,120 is 20,70 inside the panel, within Ok's 10 to 89 by 60 to 89.
    ft::click(f, 70, 120);
    EXPECT_TRUE(f.log.empty());
    f.Panel.Enabled = true;
    ft::click(f, 70, 120); // Ok at 10,60 inside the panel at 50,50
    EXPECT_EQ(f.log, (std::vector<std::string>{"ok"}));
    // 70,70 is 20,20 in the panel, on the label that ends at row 39.
    EXPECT_EQ(ft::mouseTargetAt(f, 70, 70), &f.PanelLabel);
    // 190,90 in the panel lies past both children, so the panel itself is the target.
    EXPECT_EQ(ft::mouseTargetAt(f, 240, 140), &f.Panel);
}

// The player's real mouse reaches the same handlers, also inside a panel's own widget.
TEST_F(FormsTest, RealMouseEventsAreTranslatedToFormPositions) {
    Board& f = Load<Board>();
    f.Panel.Visible = true;
    f.Panel.Enabled = true;
    // Positions are the widget's own. On release no button is held any more, so the button state
    // is empty while the event still names the left one.
    auto send = [](QWidget* w, QEvent::Type type, QPoint p) {
        QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    f.PanelLabel.OnClick = [&f] { f.log.push_back("panel label"); };
    QWidget* panel = forms::detail::widgetOf(f.Panel);
    // 20,20 in the panel's widget is 70,70 on the form, which is on PanelLabel. Without the
    // translation the point would fall on Hint.
    send(panel, QEvent::MouseButtonPress, QPoint(20, 20));
    send(panel, QEvent::MouseButtonRelease, QPoint(20, 20));
    QWidget* client = forms::detail::surfaceOf(f);
    // 20,180 on the client is 20,80 in the field, whose top is at 100.
    send(client, QEvent::MouseButtonPress, QPoint(20, 180));
    send(client, QEvent::MouseButtonRelease, QPoint(20, 180));
    // Ok has a real push button, so it is clicked through Qt instead of by mouse events.
    static_cast<QPushButton*>(forms::detail::widgetOf(f.Ok))->click();
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"panel label", "field down 1 20,80", "field click", "ok"}));
}

TEST_F(FormsTest, StackingOrderDecidesDrawing) {
    Board& f = Load<Board>();
    const Picture red = LoadPicture(":/forms-test/red.svg");
    ASSERT_FALSE(red.empty());
    f.Field.Picture = LoadPicture(":/forms-test/green.svg");
    f.Targets[0].Picture = red; // 20 x 20: the image takes the picture's size
    EXPECT_EQ(f.Targets[0].Width, 20);
    f.Targets[1].Picture = LoadPicture(":/forms-test/blue.svg", 20, 20);
    // Both targets now measure 20 by 20: target 0 covers columns 100 to 119 and target 1 covers
    // 110 to 129. Column 115 lies in both, column 125 only in target 1 of these two.
    ft::Snapshot s = ft::render(f);
    ASSERT_EQ(s.width, 300);
    ASSERT_EQ(s.height, 200);
    EXPECT_EQ(s.color(115, 110), RGB(255, 0, 0)) << "target 0 is drawn over target 1";
    EXPECT_EQ(s.color(125, 110), RGB(0, 0, 255)) << "target 1 beyond target 0's edge";
    EXPECT_EQ(s.color(20, 120), RGB(0, 0, 0)) << "the line over the field";
    EXPECT_EQ(s.color(20, 90), RGB(0, 0, 128)) << "the form's background";
    // ZOrder(0) puts target 1 in front, so the shared column 115 must change from red to blue.
    f.Targets[1].ZOrder(0);
    s = ft::render(f);
    EXPECT_EQ(s.color(115, 110), RGB(0, 0, 255)) << "brought to the front";
}

// A stretched image keeps its own size whatever picture it takes, and draws an SVG picture as
// sharp as one made at that size; without Stretch the image takes the picture's size.
TEST_F(FormsTest, StretchedImageKeepsItsSizeAndDrawsThePictureAtIt) {
    struct W : Form {
        Image Stretched{*this};
        Image Made{*this};
        Image Plain{*this};
        W() {
            SetClientSize(120, 40);
            BackColor = vbNavy;
            Stretched.Move(0, 0, 25, 25);
            Stretched.Stretch = true;
            Made.Move(40, 0, 25, 25);
            Plain.Move(80, 0, 25, 25);
        }
    };
    W& w = Load<W>();
    const Picture ring = LoadPicture(":/forms-test/ring.svg");
    ASSERT_EQ(ring.Width(), 32);
    w.Stretched.Picture = ring;
    w.Plain.Picture = ring;
    // Loaded at 25 by 25 from the start, this copy is the pattern that the stretched image has to
    // match.
    w.Made.Picture = LoadPicture(":/forms-test/ring.svg", 25, 25);
    EXPECT_EQ(w.Stretched.Width(), 25);
    EXPECT_EQ(w.Stretched.Height(), 25);
    EXPECT_EQ(w.Plain.Width(), 32);
    EXPECT_TRUE(w.Stretched.Picture == ring);

    const ft::Snapshot s = ft::render(w);
    int differing = 0;
    // Compares each pixel of Stretched with the one 40 columns further right, at the same place in
    // Made.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            differing += s.pixel(x, y) != s.pixel(40 + x, y);
    EXPECT_EQ(differing, 0) << "drawn from the picture's source at 25 x 25";
    // Column 26 lies between the two images, which end at 24 and begin at 40.
    EXPECT_EQ(s.color(26, 10), vbNavy) << "nothing drawn beyond the image's own size";

    // Any other size: the picture fills the image, and no more.
    const Picture red = LoadPicture(":/forms-test/red.svg");
    // The image fills columns 0 to 29 and rows 0 to 11, so 29,11 is its last pixel and 30,11 is
    // already background.
    w.Stretched.Move(0, 0, 30, 12);
    w.Stretched.Picture = red;
    const ft::Snapshot t = ft::render(w);
    EXPECT_EQ(t.color(29, 11), RGB(255, 0, 0));
    EXPECT_EQ(t.color(30, 11), vbNavy);
}

// A field of moving pictures, as a game's tick changes it: what reaches the screen after each
// round of events is what painting the whole form afresh gives.
struct Flight : Form {
    Label Score{*this};
    ControlArray<Image> Birds{*this, 3};
    Image Cropped{*this}; // smaller than its picture
    Image Framed{*this};
    Frame Panel{*this};
    Image Inside{Panel};
    Image Ground{*this};
    // Held by pointer so that a step can build and destroy the image while the form is on the
    // screen.
    std::unique_ptr<Image> Extra; // made and dropped in play

    // Member initialisers run before the constructor's body, so the pictures are loaded by the
    // time the images take them.
    forms::Picture red = LoadPicture(":/forms-test/red.svg");
    forms::Picture blue = LoadPicture(":/forms-test/blue.svg", 12, 30);
    forms::Picture ring = LoadPicture(":/forms-test/ring.svg");

    Flight() {
        SetClientSize(200, 120);
        BackColor = vbNavy;
        Score.Move(0, 0, 80, 16);
        Score.BackStyle = vbTransparent;
        Score.ForeColor = vbWhite;
        Score.Caption = "0";
        for (int i = 0; i < 3; ++i) {
            // Without Stretch the picture sets the size, 20 by 20 here; the Move after it changes
            // only the place.
            Birds[i].Picture = red;
            Birds[i].Move(20 + 30 * i, 20);
        }
        // The picture goes in first because it sets the image to its own 32 by 32. The Move then
        // cuts the image to 20 by 20; in the other order the crop would be lost.
        Cropped.Picture = ring;
        Cropped.Move(120, 20, 20, 20);
        Framed.Picture = red;
        Framed.BorderStyle = vbFixedSingle;
        Framed.Move(150, 60);
        Panel.Move(150, 90, 50, 30);
        Panel.BorderStyle = vbBSNone;
        Inside.Picture = red;
        // Counted from the panel's corner, so on the form the image stands at 155,95.
        Inside.Move(5, 5);
        Ground.Move(0, 90, 200, 30);
        Ground.Stretch = true;
        Ground.Picture = LoadPicture(":/forms-test/green.svg");
    }
};

TEST_F(FormsTest, ScreenShowsEveryChangeOnceItsEventsRan) {
    Flight& f = Load<Flight>();
    f.Show();
    forms::DoEvents();
    // A width of 0 would mean that nothing could be grabbed, and the comparisons below would have
    // nothing to work on.
    ASSERT_GT(ft::presented(f).width, 0) << "the screen's copy of the window can be read";

    // Steps run in order on the same form, and each starts from what the one before left behind.
    struct Step {
        const char* what;
        std::function<void(Flight&)> change;
    };
    const std::vector<Step> steps = {
        {"several moves of one image before a paint",
         [](Flight& f) {
             // From 20,20 the image goes to 35,20, to 35,30 and then to -5,60, partly off the
             // form. Only the first and last places may matter on the screen.
             f.Birds[0].Left = f.Birds[0].Left + 15;
             f.Birds[0].Top = f.Birds[0].Top + 10;
             f.Birds[0].Move(f.Birds[0].Left - 40, f.Birds[0].Top + 30);
         }},
        {"every image moves and changes its picture, far apart",
         [](Flight& f) {
             // Bird 1 gets the 12 by 30 picture, birds 0 and 2 the 32 by 32 one, so size, place
             // and content change in one go.
             for (int i = 0; i < 3; ++i) {
                 f.Birds[i].Move(f.Birds[i].Left + 7, f.Birds[i].Top + 9);
                 f.Birds[i].Picture = i % 2 ? f.blue : f.ring;
             }
             f.Score.Caption = "120";
         }},
        {"a smaller picture shrinks the image", [](Flight& f) { f.Birds[2].Picture = f.red; }},
        {"moved there and back again",
         [](Flight& f) {
             // The end state equals the start, so the passing visit to column 0 must leave no
             // trace.
             const int x = f.Birds[1].Left;
             f.Birds[1].Left = 0;
             f.Birds[1].Left = x;
         }},
        {"hidden, moved and shown elsewhere",
         [](Flight& f) {
             // Moved while hidden: the old place has to be cleared even though the image was not
             // visible when it left.
             f.Birds[0].Visible = false;
             f.Birds[0].Move(170, 5);
             f.Birds[0].Visible = true;
         }},
        {"hidden where it stands", [](Flight& f) { f.Birds[2].Visible = false; }},
        {"a picture cropped to its image, moved over others",
         [](Flight& f) {
             // Moved over bird 1 and narrowed to 14 columns, so the picture is cut more than
             // before and what it uncovers must be repainted.
             f.Cropped.Move(f.Birds[1].Left - 5, f.Birds[1].Top - 5);
             f.Cropped.Width = 14;
         }},
        {"brought to the front", [](Flight& f) { f.Birds[1].ZOrder(0); }},
        {"a bordered image moves onto the ground",
         [](Flight& f) { f.Framed.Move(f.Framed.Left - 60, f.Framed.Top + 25); }},
        {"an image inside a panel moves with the panel's own surface",
         [](Flight& f) {
             // At 25,5 the 12 by 30 picture reaches row 35 of a panel that is 30 high, so the
             // panel's edge cuts it.
             f.Inside.Left = 25;
             f.Inside.Picture = f.blue;
         }},
        {"the stretched ground takes another size and picture",
         [](Flight& f) {
             f.Ground.Move(10, 80, 150, 40);
             f.Ground.Picture = f.ring;
         }},
        {"an image made in play is shown",
         [](Flight& f) {
             f.Extra = std::make_unique<Image>(f);
             f.Extra->Picture = f.red;
             f.Extra->Move(60, 60);
         }},
        {"it moves and goes before the next paint",
         [](Flight& f) {
             // The move and the removal come before any paint, so both 60,60 and 90,70 must show
             // what lies behind.
             f.Extra->Move(90, 70);
             f.Extra.reset();
         }},
    };
    for (const Step& step : steps) {
        step.change(f);
        forms::DoEvents();
        // The screen is read before the form is painted afresh, so that painting has no part in
        // what is compared.
        const ft::Snapshot screen = ft::presented(f);
        const ft::Snapshot fresh = ft::render(f);
        ASSERT_EQ(screen.width, fresh.width);
        ASSERT_EQ(screen.height, fresh.height);
        // stale counts the differing pixels. Its value before counting is 0 only once, so firstX
        // and firstY keep the first of them for the message.
        int stale = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < fresh.height; ++y)
            for (int x = 0; x < fresh.width; ++x)
                if (screen.pixel(x, y) != fresh.pixel(x, y) && stale++ == 0)
                    firstX = x, firstY = y;
        EXPECT_EQ(stale, 0) << step.what << ": first stale pixel at " << firstX << "," << firstY;
    }
    // The cropped picture's overflow stays unpainted.
    const ft::Snapshot s = ft::render(f);
    // Column 15 is past the image's 14 columns but still within the picture's 32, where an
    // uncropped drawing would show.
    EXPECT_NE(s.color(f.Cropped.Left + 15, f.Cropped.Top + 10), vbWhite);
}

TEST_F(FormsTest, LabelsDrawTheirTextAndOpaqueBackground) {
    Board& f = Load<Board>();
    f.Hint.Caption = "WWWW";
    f.Hint.ForeColor = RGB(255, 255, 0);
    f.Hint.SetFont("MS Sans Serif", 18, true);
    ft::Snapshot s = ft::render(f);
    // Counts exact yellow only, so smoothed edge pixels do not add to it; 40 is a low bar that
    // leaves room for different fonts.
    int yellow = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            yellow += s.color(x, y) == RGB(255, 255, 0);
    EXPECT_GT(yellow, 40) << "the text shows as glyphs";
    // 95,35 is in the label's lower right corner, inside its 100 by 40 box but away from the
    // letters.
    EXPECT_EQ(s.color(95, 35), RGB(0, 0, 128)) << "transparent: the form shows around the text";
    f.Hint.BackStyle = vbOpaque;
    f.Hint.BackColor = RGB(0, 128, 0);
    s = ft::render(f);
    EXPECT_EQ(s.color(95, 35), RGB(0, 128, 0));
}

// Dark text on navy (the form's, or an opaque label's own) keeps its colour but gets a light edge
// so it can be read; text that stands out from its background by itself gets none.
TEST_F(FormsTest, TextThatWouldVanishIntoItsBackgroundGetsALightEdge) {
    Board& f = Load<Board>();
    f.Hint.Caption = "WWWW";
    f.Hint.ForeColor = vbBlack;
    f.Hint.SetFont("MS Sans Serif", 18, true);
    // Covers the label's whole box, 100 by 40, and counts the pixels whose colour passes the given
    // test.
    auto count = [&](const ft::Snapshot& s, auto&& test) {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                n += test(s.color(x, y));
        return n;
    };
    auto black = [](Color c) { return c == vbBlack; };
    // A Color holds red in its lowest byte, unlike the 0xAARRGGBB pixels of a snapshot.
    auto reddish = [](Color c) { return (c & 0xFF) > 60; }; // navy and green have no red
    ft::Snapshot s = ft::render(f);
    EXPECT_GT(count(s, black), 40) << "the glyphs keep the text colour";
    EXPECT_GT(count(s, reddish), 40) << "a light edge around them";

    // The label is still transparent, so the form's new colour is the background that decides.
    f.BackColor = RGB(0, 160, 0);
    s = ft::render(f);
    EXPECT_GT(count(s, black), 40);
    EXPECT_EQ(count(s, reddish), 0) << "black on green reads without an edge";

    f.Hint.BackStyle = vbOpaque; // a navy label of a panel, on the green form
    f.Hint.BackColor = vbNavy;
    s = ft::render(f);
    EXPECT_GT(count(s, black), 40);
    EXPECT_GT(count(s, reddish), 40) << "its own navy decides";
}

// A long caption wraps at the label's width and each line is centred in it.
TEST_F(FormsTest, LabelsWrapAndCentreEachLine) {
    struct W : Form {
        Label Hint{*this};
        W() {
            SetClientSize(240, 120);
            BackColor = vbBlack;
            Hint.Move(0, 0, 240, 120);
            Hint.BackStyle = vbTransparent;
            Hint.ForeColor = vbWhite;
            Hint.Alignment = vbCenter;
            Hint.SetFont("MS Sans Serif", 9.75, true);
            Hint.Caption = "The Zevoz-e-varud detects the amount of chicken activity, when the "
                           "activity gets to 30 the game will end.";
        }
    };
    W& w = Load<W>();
    const ft::Snapshot s = ft::render(w);
    // Rows with bright pixels show how far the text reaches downwards; minX and maxX show how far
    // it reaches sideways. They start at impossible values so that the first bright pixel sets
    // both.
    std::vector<int> inkRows;
    int minX = s.width, maxX = -1;
    for (int y = 0; y < s.height; ++y) {
        bool ink = false;
        for (int x = 0; x < s.width; ++x) {
            // Looks at the blue byte alone, which is enough for white text on black.
            if ((s.pixel(x, y) & 0xFF) > 128) {
                ink = true;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
        if (ink)
            inkRows.push_back(y);
    }
    ASSERT_FALSE(inkRows.empty());
    EXPECT_GT(inkRows.back() - inkRows.front(), 40) << "three lines or more";
    // Left and right margins must agree within 3 pixels: if the text starts at column 20, it
    // should end near 240 - 1 - 20 = 219.
    EXPECT_NEAR(minX, s.width - 1 - maxX, 3) << "the widest line is centred";
}

TEST_F(FormsTest, PictureIdentityIsTheObjectNotThePixels) {
    Board& f = Load<Board>();
    const Picture a = LoadPicture(":/forms-test/red.svg");
    const Picture b = LoadPicture(":/forms-test/red.svg");
    f.Targets[0].Picture = a;
    // Assigning from another control passes on the same picture object, so the two compare equal.
    f.Targets[1].Picture = f.Targets[0].Picture;
    f.Targets[2].Picture = b;
    EXPECT_TRUE(f.Targets[1].Picture == f.Targets[0].Picture);
    EXPECT_EQ(f.Targets[1].Picture().Handle(), a.Handle());
    EXPECT_FALSE(f.Targets[2].Picture == f.Targets[0].Picture) << "same pixels, other object";
    EXPECT_NE(a.Handle(), b.Handle());
    // LoadPicture without a path gives the empty picture, whose handle is 0.
    EXPECT_EQ(LoadPicture().Handle(), 0);
    // Clearing a picture does not resize the image: target 1 keeps the 20 it took from red.svg.
    f.Targets[1].Picture = LoadPicture();
    EXPECT_TRUE(f.Targets[1].Picture().empty());
    EXPECT_EQ(f.Targets[1].Width, 20) << "the empty picture keeps the size";
    EXPECT_TRUE(LoadPicture(":/no/such.svg").empty());
}

TEST_F(FormsTest, TimerTicksOnTheVirtualClockAndRestartsWhenEnabledOrRetimed) {
    Board& f = Load<Board>();
    f.Tick.Interval = 100;
    // Passes 250 ms with an interval set but the timer disabled.
    host::testing::advance(250);
    EXPECT_TRUE(f.log.empty()) << "disabled";
    f.Tick.Enabled = true; // at 250
    host::testing::advance(220);
    f.Tick.Interval = 50; // at 470: counting starts afresh
    // The new interval counts from 470, giving ticks at 520 and 570; the third would come at 620,
    // but the timer stops at 590.
    host::testing::advance(120);
    f.Tick.Interval = 0; // stops
    host::testing::advance(500);
    f.Tick.Interval = 40; // still enabled: runs again
    // After 500 idle ms it is 1090, so the restarted timer ticks at 1130, just as this advance
    // ends.
    host::testing::advance(40);
    // The advances add up to 250 + 220 + 120 + 500 + 40 = 1130. Subtracting that gives the time at
    // which the test began, since the clock need not start at 0.
    const std::int64_t t0 = host::nowMs() - 1130;
    std::vector<std::string> expected;
    for (std::int64_t t : {350, 450, 520, 570, 1130})
        expected.push_back("tick " + std::to_string(t0 + t));
    EXPECT_EQ(f.log, expected);
}

TEST_F(FormsTest, TimerDisabledInsideItsTickStaysStopped) {
    Board& f = Load<Board>();
    f.Tick.Interval = 10;
    f.Tick.OnTimer = [&f] {
        f.log.push_back("tick");
        f.Tick.Enabled = false;
    };
    f.Tick.Enabled = true;
    // Long enough for ten ticks; only the first may run.
    host::testing::advance(100);
    EXPECT_EQ(f.log.size(), 1u);
}

TEST_F(FormsTest, PanelWaitServesTimersUntilTheFlagClears) {
    Board& f = Load<Board>();
    int flag = 1;
    f.Tick.Interval = 100;
    f.Tick.Enabled = true;
    f.Panel.Visible = true;
    f.Panel.Enabled = true;
    f.Ok.OnClick = [&] {
        f.Panel.Visible = false;
        flag = 0;
    };
    int rounds = 0;
    // The wait calls this in place of real waiting. Each round moves the clock by one interval,
    // which gives one tick, and the third round then clicks Ok. The tick comes before the click,
    // so three ticks are logged.
    host::testing::setWaitHook([&] {
        ++rounds;
        host::testing::advance(100);
        if (rounds == 3)
            ft::click(f, 70, 120); // the panel's Ok
    });
    // The condition turns true through Ok's handler, which runs inside the wait.
    WaitUntil([&] { return flag != 1; });
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                            [](const std::string& s) { return s.rfind("tick", 0) == 0; }),
              3);
}

TEST_F(FormsTest, MenusRunTheirItemsUnlessDisabledOrSeparators) {
    Board& f = Load<Board>();
    EXPECT_TRUE(ft::chooseMenu(f.start));
    EXPECT_TRUE(ft::chooseMenu(f.pause));
    f.start.Enabled = false;
    EXPECT_FALSE(ft::chooseMenu(f.start));
    f.start.Enabled = true;
    // The entry itself stays enabled; its parent alone blocks it.
    f.game.Enabled = false;
    EXPECT_FALSE(ft::chooseMenu(f.quit)) << "its menu is disabled";
    // The refused choices left nothing in the log.
    EXPECT_EQ(f.log, (std::vector<std::string>{"new", "pause"}));
}

// The menu bar shows what the entries say, also when a handler changes them from inside a wait
// that a menu command started.
TEST_F(FormsTest, MenuBarFollowsTheEntriesEvenInsideAMenuHandler) {
    Board& f = Load<Board>();
    // Searches the bar and one level of menus by the text shown, afresh on each call, because the
    // entries change in between. Null means that no entry has that text.
    auto actionFor = [&f](const QString& text) -> QAction* {
        auto* bar = forms::detail::windowOf(f)->findChild<QMenuBar*>();
        for (QAction* top : bar->actions()) {
            if (top->text() == text)
                return top;
            if (QMenu* m = top->menu())
                for (QAction* a : m->actions())
                    if (a->text() == text)
                        return a;
        }
        return nullptr;
    };
    ASSERT_NE(actionFor("&New"), nullptr);
    EXPECT_TRUE(actionFor("&New")->isEnabled());
    bool seenDisabled = false;
    // The wait hook makes its changes while the menu handler is still running and looks at the bar
    // at once. seenDisabled turns true only if the bar has followed both the new state and the new
    // caption.
    f.pause.OnClick = [&] {
        host::testing::setWaitHook([&] {
            f.start.Enabled = false;
            f.quit.Caption = "&Leave";
            seenDisabled = actionFor("&New") && !actionFor("&New")->isEnabled() &&
                           actionFor("&Leave") != nullptr;
        });
        WaitUntil([&] { return seenDisabled; });
    };
    // Goes through the real menu action, as a player's choice would, and returns only when the
    // wait inside the handler has ended.
    actionFor("&Pause")->trigger();
    EXPECT_TRUE(seenDisabled);
    f.start.Visible = false;
    // A hidden entry keeps its action, so the lookup still finds it.
    EXPECT_FALSE(actionFor("&New")->isVisible());
}

TEST_F(FormsTest, OuterSizeCountsBorderCaptionAndMenuBarAndCentringUsesIt) {
    // A fixed screen size makes the centred position a matter of arithmetic.
    host::testing::setScreenSize(1024, 768);
    Board& f = Load<Board>();
    EXPECT_EQ(f.ScaleWidth, 300);
    EXPECT_EQ(f.ScaleHeight, 200);
    EXPECT_GT(f.Width, f.ScaleWidth);
    // The extra width is the left and right borders. Taking the same amount off the extra height
    // for top and bottom leaves the caption and the menu bar.
    const int menuAndCaption = f.Height - f.ScaleHeight - (f.Width - f.ScaleWidth);
    EXPECT_GT(menuAndCaption, 30) << "caption and a menu bar";
    f.Show(); // no position given: centred by the outer size
    EXPECT_EQ(f.Left, (1024 - f.Width) / 2);
    EXPECT_EQ(f.Top, (768 - f.Height) / 2);

    // Has the same client size but no menus, so a difference in outer height comes from the menu
    // bar.
    struct Plain : Form {
        Plain() { SetClientSize(300, 200); }
    };
    Plain& p = Load<Plain>();
    EXPECT_EQ(p.Width, f.Width);
    EXPECT_LT(p.Height, f.Height) << "no menu bar";
}

TEST_F(FormsTest, ShowingAnOpenFormBringsItToTheFrontAndActivatesIt) {
    struct Beside : Form {
        Beside() { SetClientSize(120, 80); }
    };
    Board& game = Load<Board>();
    game.Show();
    Beside& about = Load<Beside>();
    about.Show();
    ASSERT_EQ(ft::activeForm(), &about);

    // Puts the older form in front, so the next Show has something to change.
    ft::activate(game); // the player clicks the game form: the open form goes behind it
    ASSERT_EQ(ft::activeForm(), &game);

    Load<Beside>().Show(); // the same form again, already shown
    EXPECT_EQ(&Load<Beside>(), &about) << "no second one";
    EXPECT_EQ(ft::activeForm(), &about);
}

TEST_F(FormsTest, OnlyAFormWithAMinimiseButtonStaysMinimised) {
    for (const bool minButton : {false, true}) {
        Board& f = Load<Board>();
        f.MinButton = minButton;
        f.Show();
        // The window flag has to follow MinButton, while the maximise flag stays off in both
        // rounds.
        EXPECT_EQ(bool(forms::detail::windowOf(f)->windowFlags() & Qt::WindowMinimizeButtonHint),
                  minButton);
        EXPECT_FALSE(forms::detail::windowOf(f)->windowFlags() & Qt::WindowMaximizeButtonHint);
        forms::detail::windowOf(f)
            ->showMinimized(); // a window manager that draws the button regardless
        QApplication::processEvents();
        QApplication::processEvents();
        // Without the button the form must have come back by itself; with it, it stays minimised.
        EXPECT_EQ(forms::detail::windowOf(f)->isMinimized(), minButton);
        // Without unloading, the next round's Load would return the same form instead of a new
        // one.
        ft::unloadAll();
    }
}

TEST_F(FormsTest, CloseBoxAsksTheFormWhichMayRefuse) {
    Board& f = Load<Board>();
    // -1 is not expected from the handler, so the check below also proves that it ran.
    int modeSeen = -1;
    bool refuse = true;
    f.OnQueryUnload = [&](int& cancel, int mode) {
        modeSeen = mode;
        // A value other than 0 in cancel keeps the form open.
        if (refuse)
            cancel = 1;
    };
    EXPECT_FALSE(ft::closeBox(f));
    EXPECT_EQ(modeSeen, vbFormControlMenu);
    EXPECT_EQ(Loaded<Board>(), &f);
    refuse = false;
    EXPECT_TRUE(ft::closeBox(f));
    EXPECT_EQ(Loaded<Board>(), nullptr);
    EXPECT_EQ(FormsCount(), 0);

    Board& g = Load<Board>();
    g.ControlBox = false;
    EXPECT_FALSE(ft::closeBox(g)) << "no close box";
    // With ControlBox off, even a close request sent to the window itself leaves the form loaded.
    forms::detail::windowOf(g)->close(); // what the desktop sends for Alt+F4
    EXPECT_EQ(Loaded<Board>(), &g);
    g.ControlBox = true;
    forms::detail::windowOf(g)->close();
    EXPECT_EQ(Loaded<Board>(), nullptr) << "the desktop's close request takes the same path";
}

TEST_F(FormsTest, HandlerMayUnloadItsOwnFormAndReturn) {
    Board& f = Load<Board>();
    f.Tick.Interval = 10;
    f.Tick.Enabled = true;
    int ticks = 0;
    // Unload takes the form out of the list at once, but the object must outlive the handler,
    // which still writes to Hint afterwards.
    f.Tick.OnTimer = [&f, &ticks] {
        ++ticks;
        Unload(f);
        // the object still stands until the handler has returned
        f.Hint.Caption = "still here";
    };
    host::testing::advance(100);
    // The advance covers ten intervals; unloading has stopped the timer after the first.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Loaded<Board>(), nullptr);
    // A new object is built, so the caption written to the old one does not show up here.
    Board& fresh = Load<Board>();
    EXPECT_EQ(fresh.Hint.Caption, std::string()) << "a fresh form in its design state";
}

TEST_F(FormsTest, LoadRunsOnLoadOnceAndKeepsOneInstance) {
    struct Counted : Form {
        int loads = 0;
        Counted() {
            SetClientSize(10, 10);
            OnLoad = [this] { ++loads; };
        }
    };
    Counted& a = Load<Counted>();
    // Finds the loaded form, so neither the constructor nor OnLoad runs a second time.
    Counted& b = Load<Counted>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.loads, 1);
}

TEST_F(FormsTest, EndUnloadsEverythingAndThrowsUnderTheTestClock) {
    Board& f = Load<Board>();
    f.quit.OnClick = [] { End(); };
    // The exception passes out of the menu handler and through chooseMenu. By then the forms are
    // gone, so f must not be used below this line.
    EXPECT_THROW(ft::chooseMenu(f.quit), ProgramEnded);
    EXPECT_TRUE(ft::programEnded());
    EXPECT_EQ(FormsCount(), 0);
}

TEST_F(FormsTest, GaugePinsValuesOutsideItsRange) {
    struct G : Form {
        Gauge Gauge1{*this};
        G() {
            SetClientSize(120, 70);
            Gauge1.Move(5, 5, 107, 57);
        }
    };
    G& g = Load<G>();
    struct Case {
        int value;
        double angle;
    };
    // Values 0 to 30 spread over 180 to 0 degrees, 6 degrees each: 10 gives 180 - 60 = 120. Values
    // outside are pinned, so 45 gives 0 and -3 gives 180.
    for (const Case c : {Case{0, 180}, Case{15, 90}, Case{30, 0}, Case{31, 0}, Case{45, 0},
                         Case{-3, 180}, Case{10, 120}}) {
        g.Gauge1.Value = c.value;
        EXPECT_DOUBLE_EQ(forms::detail::needleAngle(g.Gauge1), c.angle) << c.value;
        EXPECT_EQ(g.Gauge1.Value, c.value) << "the value itself is kept";
    }
    // The needle's tip shows where the value points: left at 0, up at 15, right past 30.
    auto needleAt = [&g](int value, int x, int y) {
        g.Gauge1.Value = value;
        const ft::Snapshot s = ft::render(g);
        const std::uint32_t p = s.pixel(x, y);
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 140;
    };
    // The gauge's middle column is about 58. Columns 20 and 96 lie 38 to either side of it near
    // the bottom, and 58,20 lies above it.
    EXPECT_TRUE(needleAt(0, 20, 59));
    EXPECT_FALSE(needleAt(15, 20, 59));
    EXPECT_TRUE(needleAt(15, 58, 20));
    EXPECT_TRUE(needleAt(40, 96, 59));

    // The dial is drawn in the foreground colour, or light where that would vanish into the
    // background.
    auto dialPixels = [&g](Color c) {
        const ft::Snapshot s = ft::render(g);
        int n = 0;
        // Looks only at rows 5 to 29 over the gauge's full width, where part of the dial is drawn.
        for (int y = 5; y < 30; ++y)
            for (int x = 5; x < 112; ++x)
                n += s.color(x, y) == c;
        return n;
    };
    g.Gauge1.BackColor = vbNavy;
    g.Gauge1.ForeColor = RGB(255, 255, 0);
    EXPECT_GT(dialPixels(RGB(255, 255, 0)), 20);
    g.Gauge1.ForeColor = vbBlack;
    // Not one black pixel may remain on navy, as the whole dial changes to the light colour.
    EXPECT_EQ(dialPixels(vbBlack), 0);
    EXPECT_GT(dialPixels(RGB(210, 214, 226)), 20);
}

TEST_F(FormsTest, TextBoxTextFollowsTypingAndCode) {
    struct T : Form {
        TextBox Text1{*this};
        int changes = 0;
        T() {
            SetClientSize(100, 40);
            Text1.Move(0, 0, 100, 30);
            // The text is set before OnChange is attached, so the count starts at 0 whatever the
            // assignment does.
            Text1.Text = "Redneck Ed";
            Text1.OnChange = [this] { ++changes; };
        }
    };
    T& t = Load<T>();
    EXPECT_EQ(t.Text1.Text, "Redneck Ed");
    ft::typeText(t.Text1, "Ann");
    EXPECT_EQ(t.Text1.Text, "Ann");
    EXPECT_EQ(t.changes, 1);
}

TEST_F(FormsTest, TextBoxSetFocusSelectsTheWholeTextForTypingOver) {
    struct T : Form {
        TextBox Text1{*this};
        T() {
            SetClientSize(100, 40);
            Text1.Move(0, 0, 100, 30);
            Text1.Text = "Redneck Ed";
        }
    };
    T& t = Load<T>();
    // The form is shown before the focus is set, as a game would do it.
    t.Show();
    t.Text1.SetFocus();
    // The cast gives null if the control's widget is not a line edit, which the next check
    // catches.
    auto* edit = qobject_cast<QLineEdit*>(forms::detail::widgetOf(t.Text1));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->selectedText().toStdString(), "Redneck Ed");
}

} // namespace
