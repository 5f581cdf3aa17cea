// The board picture: paper styles, bars, box marks and what reaches the window.
#include "vumo/render.h"
#include "vumo_fixture.h"

namespace {

using namespace vumo_test;

// Pure arithmetic: no window needed.
TEST(Geometry, BarsAndMarksOnThe400By340Board) {
    g_cellWidth = 50;
    g_cellHeight = 42;
    struct Case {
        int x1, y1, x2, y2;
        RECT expected;
    };
    for (Case c : {Case{0, 0, 1, 0, {30, 19, 70, 23}}, Case{1, 0, 0, 0, {30, 19, 70, 23}},
                   Case{0, 0, 0, 1, {23, 58, 27, 26}}, // stored bottom-up
                   Case{0, 1, 0, 0, {23, 58, 27, 26}}, Case{6, 7, 7, 7, {330, 313, 370, 317}},
                   Case{7, 6, 7, 7, {373, 310, 377, 278}}}) {
        lineRect(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(g_drawRect.left, c.expected.left);
        EXPECT_EQ(g_drawRect.top, c.expected.top);
        EXPECT_EQ(g_drawRect.right, c.expected.right);
        EXPECT_EQ(g_drawRect.bottom, c.expected.bottom);
    }
    RECT mark = boxMarkRect(1, 1);
    EXPECT_EQ(mark.left, 38);
    EXPECT_EQ(mark.top, 32);
    EXPECT_EQ(mark.right, 63);
    EXPECT_EQ(mark.bottom, 53);
}

TEST(Geometry, PaperColoursByDepth) {
    struct Case {
        int paper, bits;
        COLORREF fill, rule;
        int rules, margins;
    };
    for (Case c : {Case{0, 32, 0xFFFFFF, 0xFF4444, 1, 1}, Case{0, 8, 0xFFFFFF, 0xFF4444, 1, 1},
                   Case{1, 32, 0x6FF8FF, 0x00AA00, 1, 2}, Case{1, 8, 0x00FFFF, 0x00AA00, 1, 2},
                   Case{2, 24, 0xD1CDD1, 0x007700, 1, 2}, Case{2, 4, 0xC0C0C0, 0x007700, 1, 2},
                   Case{3, 32, 0xFFFFFF, 0, 0, 0}, Case{3, 8, 0xFFFFFF, 0, 0, 0}}) {
        PaperStyle s = paperStyle(c.paper, c.bits);
        SCOPED_TRACE(::testing::Message() << "paper " << c.paper << " at " << c.bits << " bits");
        EXPECT_EQ(s.fill, c.fill);
        EXPECT_EQ(s.rules, c.rules);
        if (c.rules) {
            EXPECT_EQ(s.rule, c.rule);
        }
        EXPECT_EQ(s.margins, c.margins);
    }
}

class Rendering : public VumoTest {};

TEST_F(Rendering, PointsOnTheDefaultBoard) {
    start();
    ASSERT_EQ(g_cellWidth, 50);
    ASSERT_EQ(g_cellHeight, 42);
    SIZE size = win32::testing::bitmapSize(g_backBuffer);
    EXPECT_EQ(size.cx, 400);
    EXPECT_EQ(size.cy, 340);
    for (POINT p : {POINT{25, 21}, POINT{375, 315}, POINT{125, 105}}) {
        EXPECT_EQ(buffer(p.x, p.y), RED) << p.x << "," << p.y;
        EXPECT_EQ(screen(p.x, p.y), RED) << p.x << "," << p.y;
    }
    // The black rim at the left of point (0, 0), paper just outside it.
    EXPECT_EQ(buffer(22, 21), BLACK);
    EXPECT_EQ(buffer(20, 21), WHITE);
    // The bottom strip below the last row holds no point.
    for (int x = 0; x < 400; ++x)
        for (int y = 336; y < 340; ++y)
            ASSERT_NE(buffer(x, y), RED);
}

TEST_F(Rendering, RulesAndMarginsForEachPaperAndDepth) {
    const int ruleRows[] = {68, 90, 113, 136, 158, 181, 204, 226, 249, 272, 294, 317};
    struct Case {
        int paper, bits;
        COLORREF fill, rule;
        bool rules, secondMargin;
    };
    for (Case c : {Case{PAPER_LOOSE_LEAF, 32, WHITE, 0xFF4444, true, false},
                   Case{PAPER_LEGAL, 32, 0x6FF8FF, 0x00AA00, true, true},
                   Case{PAPER_RECYCLED, 32, 0xD1CDD1, 0x007700, true, true},
                   Case{PAPER_NONE, 32, WHITE, 0, false, false},
                   Case{PAPER_LOOSE_LEAF, 8, WHITE, 0xFF4444, true, false},
                   Case{PAPER_LEGAL, 8, 0x00FFFF, 0x00AA00, true, true},
                   Case{PAPER_RECYCLED, 8, 0xC0C0C0, 0x007700, true, true},
                   Case{PAPER_NONE, 8, WHITE, 0, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "paper " << c.paper << " at " << c.bits << " bits");
        SetUp();
        win32::testing::setColorDepth(c.bits);
        g_options.paper = c.paper;
        start();
        // x = 200 lies between point columns, y = 40 between the top and the first rule.
        EXPECT_EQ(buffer(200, 40), c.fill);
        EXPECT_EQ(buffer(200, 10), c.fill);
        for (int y : ruleRows) {
            EXPECT_EQ(buffer(200, y), c.rules ? c.rule : c.fill) << "row " << y;
            EXPECT_EQ(buffer(200, y + 1), c.fill) << "below row " << y;
        }
        EXPECT_EQ(buffer(50, 40), c.rules ? 0x7777FF : c.fill);
        EXPECT_EQ(buffer(54, 40), c.secondMargin ? 0x7777FF : c.fill);
        EXPECT_EQ(buffer(52, 40), c.fill);
        // Nothing in the top three fifteenths but paper, points and the margin.
        EXPECT_EQ(buffer(300, 60), c.fill);
        EXPECT_EQ(screen(200, 68), buffer(200, 68));
        TearDown();
    }
}

TEST_F(Rendering, AMoveShowsTheMoversColourAndAMarkForItsBox) {
    start();
    playLine(0, 0, 1, 0); // player one, red; the turn passes
    EXPECT_EQ(buffer(50, 20), RED);
    EXPECT_EQ(screen(50, 20), RED);
    playLine(1, 0, 1, 1); // player two, blue
    EXPECT_EQ(screen(74, 40), BLUE);
    playLine(0, 1, 1, 1); // player one
    playLine(0, 0, 0, 1); // player two closes box (1, 1)
    EXPECT_EQ(screen(24, 40), BLUE);
    EXPECT_EQ(g_board[1][1], 0x8F);
    EXPECT_EQ(screen(50, 42), BLUE);  // the mark's fill
    EXPECT_EQ(screen(38, 42), BLACK); // its rim
    EXPECT_EQ(buffer(50, 42), BLUE);
    EXPECT_EQ(pixelsDifferingFromBuffer(), 0);
}

TEST_F(Rendering, ARelayoutColoursBarsInTurnAndKeepsTheMarksOwners) {
    start();
    playLine(0, 0, 1, 0);
    playLine(1, 0, 1, 1);
    playLine(0, 1, 1, 1);
    playLine(0, 0, 0, 1); // box (1, 1) to player two (blue)
    // The full redraw colours bars by their order in the scan, whatever drew them:
    // top blue, right red (twice), bottom blue (twice), left red.
    resizeAboveStatus(600, 400); // the same board size: laid out again
    EXPECT_EQ(g_boardScale, 4);
    EXPECT_EQ(g_board[1][1], 0x8F);
    EXPECT_EQ(g_players[1].score, 1);
    EXPECT_EQ(buffer(50, 20), BLUE);
    EXPECT_EQ(buffer(74, 40), RED);
    EXPECT_EQ(buffer(50, 62), BLUE);
    EXPECT_EQ(buffer(24, 40), RED);
    EXPECT_EQ(buffer(50, 42), BLUE);
    EXPECT_EQ(pixelsDifferingFromBuffer(), 0);
}

TEST_F(Rendering, ClaimingNothingDrawsNothing) {
    start();
    playLine(2, 2, 3, 2);
    int objects = win32::testing::liveGdiObjects();
    EXPECT_EQ(claimCompletedBoxes(2, 2, 3, 2, g_boardWnd), 0);
    EXPECT_EQ(win32::testing::liveGdiObjects(), objects);
}

TEST_F(Rendering, DrawingStepsFreeWhatTheyMake) {
    start();
    int objects = win32::testing::liveGdiObjects();
    playLine(0, 0, 1, 0);
    playLine(1, 0, 1, 1);
    playLine(0, 1, 1, 1);
    playLine(0, 0, 0, 1);
    resizeAboveStatus(600, 400);
    EXPECT_EQ(win32::testing::liveGdiObjects(), objects);
}

TEST_F(Rendering, SmallCellsStillDrawWithoutHarm) {
    g_options.pointColumns = 24;
    g_options.pointRows = 24;
    start(100, 85); // scale 1: cells of 4 by 3 pixels
    ASSERT_EQ(g_cellWidth, 4);
    playLine(0, 0, 1, 0);
    playLine(0, 0, 0, 1);
    EXPECT_EQ(g_board[1][1], SIDE_TOP | SIDE_LEFT);
    resizeAboveStatus(110, 90);
    EXPECT_EQ(g_board[1][1], SIDE_TOP | SIDE_LEFT);
}

} // namespace
