// The about box through Help > About: the picture painted through its mask into the black frame,
// centred with the spare pixel right and below, at every paint; and the ways it ends.
#include "vumo/about.h"
#include "vumo_fixture.h"

#include <functional>

namespace {

using namespace vumo_test;
using Step = std::function<void(HWND)>;

// Drives the real dialog from inside its modal run and compares what it shows with the bitmaps it
// is made from. runAbout installs a hook, opens the box through the menu, and the hook hands the
// open box to one step at a time until a step ends it. Painting is checked in a fixed order:
// wipeFrame, InvalidateRect, then framePixelsDiffering once the paint has happened. Without the
// wipe, pixels left from an earlier paint would satisfy the comparison.
class AboutBox : public VumoTest {
  protected:
    void TearDown() override {
        // The hooks capture local variables of the tests by reference, and the last test leaves
        // its hook installed, so it is cleared here before the fixture closes anything.
        win32::testing::setDialogHook(nullptr);
        VumoTest::TearDown();
    }
    // Chooses Help > About; the steps act in turn on the open box, the last should end it.
    void runAbout(std::vector<Step> steps) {
        std::size_t next = 0;
        bool opened = false;
        // The steps are copied into the hook, while the counter and the flag are shared with this
        // function.
        win32::testing::setDialogHook([&, steps](HWND d) {
            opened = true;
            if (next < steps.size()) {
                // The index moves on before the step runs, so a further hook call gets the next
                // step and not the same one again.
                steps[next++](d);
            } else {
                // Running out of steps is a failure, but the box is still ended, since the modal
                // call would otherwise not return.
                ADD_FAILURE() << "the steps did not end the dialog";
                EndDialog(d, 0);
            }
        });
        win32::testing::menuCommand(mainWnd, IDM_ABOUT);
        win32::testing::setDialogHook(nullptr);
        // A fatal assertion leaves only this function; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(opened);
    }

    static HWND frameOf(HWND d) { return GetDlgItem(d, IDC_ABOUT_FRAME); }
    // What an expose does before the paint: the frame's inside back to the dialog's face.
    static void wipeFrame(HWND d) {
        HWND frame = frameOf(d);
        RECT r;
        GetClientRect(frame, &r);
        // One pixel is spared on each side, so the black edge survives: a frame of 78 by 133 is
        // filled from (1, 1) up to but not including (77, 132).
        r = {1, 1, r.right - 1, r.bottom - 1};
        HDC dc = GetDC(frame);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        ReleaseDC(frame, dc);
    }
    // Compares every pixel of the frame with the picture placed at (x, y): the picture where
    // its mask is black, the dialog's face where it is white, the black frame at the edges.
    // Returns how many pixels differ, and reports the first.
    static int framePixelsDiffering(HWND d, int x, int y) {
        HWND frame = frameOf(d);
        RECT r;
        GetClientRect(frame, &r);
        HBITMAP mask = LoadBitmapA(g_hInstance, MAKEINTRESOURCEA(IDB_ABOUT_MASK));
        HBITMAP picture = LoadBitmapA(g_hInstance, MAKEINTRESOURCEA(IDB_ABOUT_PICTURE));
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        int differing = 0;
        for (int fy = 0; fy < r.bottom; ++fy)
            for (int fx = 0; fx < r.right; ++fx) {
                // Frame coordinates become picture coordinates, negative to the left of the
                // picture or above it. With the picture at (11, 8), frame pixel (10, 8) gives px =
                // -1 and lies outside.
                int px = fx - x, py = fy - y;
                bool inPicture =
                    px >= 0 && py >= 0 && px < ABOUT_PICTURE_WIDTH && py < ABOUT_PICTURE_HEIGHT;
                // The range test comes first, so the mask is read only at positions inside the
                // bitmap.
                bool shows = inPicture && win32::testing::bitmapPixel(mask, px, py) == BLACK;
                bool edge = fx == 0 || fy == 0 || fx == r.right - 1 || fy == r.bottom - 1;
                // The picture wins over the edge: placed at (0, 0) it covers the frame's border
                // wherever its mask is black.
                COLORREF expect = shows  ? win32::testing::bitmapPixel(picture, px, py)
                                  : edge ? BLACK
                                         : face;
                COLORREF got = win32::testing::windowPixel(frame, fx, fy);
                // The counter is raised only on a mismatch, and only the first one finds it at 0
                // and is reported.
                if (got != expect && differing++ == 0)
                    ADD_FAILURE() << "frame pixel (" << fx << ", " << fy << ") is " << std::hex
                                  << got << ", expected " << expect;
            }
        // Both bitmaps must go before returning, because a test compares the number of live GDI
        // objects across a call of this function.
        DeleteObject(mask);
        DeleteObject(picture);
        return differing;
    }
};

TEST_F(AboutBox, TheBitmapsComeFromOnePictureAndItsAlpha) {
    start();
    HBITMAP mask = LoadBitmapA(g_hInstance, MAKEINTRESOURCEA(IDB_ABOUT_MASK));
    HBITMAP picture = LoadBitmapA(g_hInstance, MAKEINTRESOURCEA(IDB_ABOUT_PICTURE));
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(win32::testing::bitmapBitsPerPixel(mask), 1);
    for (HBITMAP b : {mask, picture}) {
        SIZE size = win32::testing::bitmapSize(b);
        EXPECT_EQ(size.cx, ABOUT_PICTURE_WIDTH);
        EXPECT_EQ(size.cy, ABOUT_PICTURE_HEIGHT);
    }
    int shown = 0, blackWhereMaskIsWhite = 0, hidden = 0;
    for (int y = 0; y < ABOUT_PICTURE_HEIGHT; ++y)
        for (int x = 0; x < ABOUT_PICTURE_WIDTH; ++x) {
            if (win32::testing::bitmapPixel(mask, x, y) == BLACK) {
                ++shown;
            } else {
                ++hidden;
                // The comparison adds 1 for a black picture pixel and 0 for another, so the sum
                // equals hidden only if no hidden pixel has a colour.
                blackWhereMaskIsWhite += win32::testing::bitmapPixel(picture, x, y) == BLACK;
            }
        }
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0) << "some of the frame's background shows through";
    EXPECT_EQ(blackWhereMaskIsWhite, hidden) << "the picture is black wherever its mask is white";
    DeleteObject(mask);
    DeleteObject(picture);
}

TEST_F(AboutBox, OpensWithThePictureInTheBlackFrameAndPaintsItAgainAtEveryPaint) {
    start();
    std::string title;
    int focus = 0;
    RECT frameRect{};
    runAbout({[&](HWND d) {
                  // Title, focus and frame position are copied out while the box is open, as its
                  // window is gone when the checks after runAbout use them.
                  title = win32::testing::windowText(d);
                  focus = GetDlgCtrlID(GetFocus());
                  frameRect = win32::testing::windowRectInParent(frameOf(d));
                  // 52 by 82 dialog units are 78 by 133 pixels: the spare pixel on the right.
                  EXPECT_EQ(framePixelsDiffering(d, 0, 0), 0);
                  HWND icon = GetDlgItem(d, IDI_APP);
                  ASSERT_NE(icon, nullptr);
                  EXPECT_EQ(win32::testing::windowStyle(icon) & SS_TYPEMASK,
                            static_cast<DWORD>(SS_ICON));
                  wipeFrame(d);
                  // No paint is forced here. The next step looks at the result, so the repaint has
                  // to come through the dialog's own message handling.
                  InvalidateRect(d, nullptr, TRUE);
              },
              [&](HWND d) {
                  EXPECT_EQ(framePixelsDiffering(d, 0, 0), 0) << "painted again";
                  // The count is taken after the box has already painted, so only what one more
                  // paint leaves behind can change it.
                  int objects = win32::testing::liveGdiObjects();
                  wipeFrame(d);
                  InvalidateRect(d, nullptr, TRUE);
                  // The paint must happen within this step, before the pixels and the object count
                  // are read.
                  UpdateWindow(d);
                  EXPECT_EQ(framePixelsDiffering(d, 0, 0), 0) << "and again";
                  EXPECT_EQ(win32::testing::liveGdiObjects(), objects) << "a paint keeps nothing";
                  EndDialog(d, 0);
              }});
    EXPECT_EQ(title, "About Vumo");
    EXPECT_EQ(focus, IDOK);
    EXPECT_EQ(frameRect.right - frameRect.left, 78);
    EXPECT_EQ(frameRect.bottom - frameRect.top, 133);
}

TEST_F(AboutBox, ThePictureIsCentredWithTheOddSparePixelRightAndBelow) {
    struct Case {
        // The size given to the frame, and the offset expected for the picture inside it.
        int width, height, x, y;
    };
    start();
    // The offset is half the spare space, rounded down. The first case has no spare pixel; 80 by
    // 136 has 3 each way, so 1 goes left and above and 2 go right and below.
    for (Case c : {Case{77, 133, 0, 0}, Case{80, 136, 1, 1}, Case{81, 134, 2, 0},
                   Case{78, 140, 0, 3}, Case{100, 150, 11, 8}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " by " << c.height);
        runAbout({[&](HWND d) {
                      RECT at = win32::testing::windowRectInParent(frameOf(d));
                      MoveWindow(frameOf(d), at.left, at.top, c.width, c.height, TRUE);
                      // Clears the inside of the resized frame, so a picture painted before the
                      // move cannot be taken for the new one.
                      wipeFrame(d);
                      InvalidateRect(d, nullptr, TRUE);
                  },
                  [&](HWND d) {
                      EXPECT_EQ(framePixelsDiffering(d, c.x, c.y), 0);
                      EndDialog(d, 0);
                  }});
    }
}

TEST_F(AboutBox, OkEnterEscAndTheCloseBoxEndItWithZero) {
    start();
    const std::vector<std::pair<const char*, Step>> ends = {
        {"OK",
         [](HWND d) {
             HWND ok = GetDlgItem(d, IDOK);
             RECT r;
             GetClientRect(ok, &r);
             win32::testing::click(ok, r.right / 2, r.bottom / 2);
         }},
        {"Enter", [](HWND d) { win32::testing::keyPress(d, VK_RETURN); }},
        {"Esc", [](HWND d) { win32::testing::keyPress(d, VK_ESCAPE); }},
        {"close box", [](HWND d) { win32::testing::closeBox(d); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        int rounds = 0;
        // This hook is set directly, not through runAbout, because the test needs the value the
        // dialog returns.
        win32::testing::setDialogHook([&](HWND d) {
            // Only the first call tries the way under test. A second call means the box stayed
            // open: it ends with 77 and rounds is 2, so both checks below fail.
            if (++rounds == 1)
                end(d);
            else
                EndDialog(d, 77); // the way under test did not end it
        });
        INT_PTR result =
            DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(IDD_ABOUT), mainWnd, AboutDlgProc, 0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(rounds, 1);
    }
}

} // namespace
