// The host on the virtual clock: timers, the one wait and its input sources, the end of the
// program, message boxes, sounds, the screen and caption buttons.
#include "host/host.h"
#include "host/testing.h"
#include "host/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Exercises the host's calls against the test backend, with time and input driven by each test.
// That backend is shared by the whole process, and SetUp clears only its records and switches on
// the virtual clock. The clock therefore carries on from test to test, and tests that add timers,
// sources, hooks, overrides or windows take them away again at their end. Many of the callbacks
// capture locals by reference, so one left behind would run on dead variables.
class VirtualClock : public ::testing::Test {
  protected:
    void SetUp() override {
        host::testing::useVirtualClock();
        host::testing::clearRecords();
    }
};

TEST_F(VirtualClock, TimersFireInTimeOrderAndRepeat) {
    std::vector<std::string> fired;
    // The clock does not restart between tests, so times are taken relative to this.
    const auto start = host::nowMs();
    const int a =
        host::addTimer(50, [&] { fired.push_back("a@" + std::to_string(host::nowMs() - start)); });
    const int b =
        host::addTimer(30, [&] { fired.push_back("b@" + std::to_string(host::nowMs() - start)); });
    host::testing::advance(100);
    // b falls due at 30, 60 and 90 and a at 50 and 100. The end of the span is included, so a@100
    // fires, while b's next at 120 does not.
    EXPECT_EQ(fired, (std::vector<std::string>{"b@30", "a@50", "b@60", "b@90", "a@100"}));
    host::removeTimer(a);
    host::removeTimer(b);
    fired.clear();
    host::testing::advance(200);
    EXPECT_TRUE(fired.empty());
}

TEST_F(VirtualClock, SleepMovesTheClockAndMissedTicksCoalesce) {
    int ticks = 0;
    const int t = host::addTimer(55, [&] { ++ticks; });
    // Passes the due times 55, 110 and so on up to 440. fireDueTimers then gives a single tick and
    // sets the next one 55 after the present, which is why 54 more bring nothing and the last 1
    // does.
    host::sleepMs(450);
    EXPECT_EQ(ticks, 0) << "a sleep serves no timer";
    host::testing::fireDueTimers();
    EXPECT_EQ(ticks, 1);
    host::testing::advance(54);
    EXPECT_EQ(ticks, 1);
    host::testing::advance(1);
    EXPECT_EQ(ticks, 2);
    host::removeTimer(t);
}

TEST_F(VirtualClock, TimerRemovedInsideItsCallbackStops) {
    int ticks = 0;
    int id = 0;
    // id is captured by reference because its value is known only once addTimer has returned.
    id = host::addTimer(10, [&] {
        ++ticks;
        host::removeTimer(id);
    });
    host::testing::advance(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(host::timerExists(id));
}

TEST_F(VirtualClock, WaitUntilRunsTheHookAndKeepsTimersGoing) {
    bool answered = false;
    int ticks = 0;
    const int t = host::addTimer(40, [&] { ++ticks; });
    host::testing::setWaitHook([&] {
        // One interval per call of the hook, so each call brings one tick and the third sets
        // answered.
        host::testing::advance(40);
        if (ticks == 3)
            answered = true;
    });
    host::waitUntil([&] { return answered; });
    host::testing::setWaitHook(nullptr);
    EXPECT_EQ(ticks, 3);
    host::removeTimer(t);
}

TEST_F(VirtualClock, InputSourcesActNewestFirstAndTheWaitEndsWhenNoneActs) {
    std::vector<std::string> acted;
    int olderLeft = 2, newerLeft = 1;
    const int older = host::testing::addInputSource([&] {
        if (olderLeft == 0)
            return false;
        --olderLeft;
        acted.push_back("older");
        return true;
    });
    const int newer = host::testing::addInputSource([&] {
        if (newerLeft == 0)
            return false;
        --newerLeft;
        acted.push_back("newer");
        return true;
    });
    // The newer source acts once and then declines, which lets the older one act twice. In the
    // fourth round both decline, and the wait gives up although its condition is still false.
    EXPECT_FALSE(host::waitUntil([] { return false; })) << "no source acts any more";
    EXPECT_EQ(acted, (std::vector<std::string>{"newer", "older", "older"}));
    EXPECT_FALSE(host::wait());
    host::testing::removeInputSource(newer);
    host::testing::removeInputSource(older);
}

TEST_F(VirtualClock, AWaitItsScriptNeverEndsFailsWithAMessageAndTheProcessGoesOn) {
    long rounds = 0;
    host::testing::setWaitHook([&] { ++rounds; });
    try {
        host::waitUntil([] { return false; });
        ADD_FAILURE() << "the wait ended";
    } catch (const host::testing::WaitNeverEnds& e) {
        EXPECT_NE(std::string(e.what()).find("never ended"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("wait hook"), std::string::npos) << e.what();
    }
    // The hook ran in every permitted round; the throw comes at the start of the one after.
    EXPECT_EQ(rounds, host::testing::kRoundLimit);
    // The count belongs to the loop: the next wait starts afresh.
    rounds = 0;
    // Ends one round short of the limit, so it passes only if nothing is left over from the count
    // of the loop before.
    EXPECT_TRUE(host::waitUntil([&] { return rounds == host::testing::kRoundLimit - 1; }));
    host::testing::setWaitHook(nullptr);
}

TEST_F(VirtualClock, EndProgramThrowsWithItsCode) {
    try {
        host::endProgram(3);
    } catch (const host::ProgramEnded& e) {
        EXPECT_EQ(e.code, 3);
    }
}

TEST_F(VirtualClock, MessageBoxesAnswerFromTheScriptAndAreRecorded) {
    host::testing::scriptMessageBoxAnswers({7});
    // 0x24 and 0x04 both have 4 in their low bits, a Yes/No box. The first takes the scripted 7;
    // the script is then empty, so the second gets the default 6. 0x10 has 0 there and gets 1.
    EXPECT_EQ(host::messageBox(nullptr, "Do you wish to end?", "Vumo", 0x24), 7);
    EXPECT_EQ(host::messageBox(nullptr, "Yes by default", "Vumo", 0x04), 6);
    EXPECT_EQ(host::messageBox(nullptr, "Plain", "Vumo", 0x10), 1);
    ASSERT_EQ(host::testing::messageBoxes().size(), 3u);
    EXPECT_EQ(host::testing::messageBoxes()[0].text, "Do you wish to end?");
    EXPECT_EQ(host::testing::messageBoxes()[0].type, 0x24u);
}

TEST_F(VirtualClock, MissingSoundPlaysNothing) {
    EXPECT_FALSE(host::playSound("/nonexistent/shot.wav"));
    // The backend records every path it is handed, so an empty list shows that the call stopped
    // before reaching it.
    EXPECT_TRUE(host::testing::soundsPlayed().empty());
}

TEST_F(VirtualClock, ScreenOverrides) {
    host::testing::setScreenSize(800, 600);
    host::testing::setScreenBitsPerPixel(8);
    EXPECT_EQ(host::screenSize().width, 800);
    EXPECT_EQ(host::screenBitsPerPixel(), 8);
    // Zero hands both values back to Qt, so later tests see the real screen again.
    host::testing::setScreenSize(0, 0);
    host::testing::setScreenBitsPerPixel(0);
}

TEST_F(VirtualClock, CaptionButtonsFollowTheStyleAndAWindowWithoutMinimiseStaysUp) {
    struct Case {
        bool close, minimise, maximise;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false},
                         Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.close << c.minimise << c.maximise);
        std::vector<std::pair<int, int>> sizes;
        host::WindowHooks hooks;
        hooks.resized = [&](int w, int h) { sizes.emplace_back(w, h); };
        const int id = host::createWindow(hooks, 0);
        host::setWindowClientSize(id, 120, 80);
        host::setWindowButtons(id, c.close, c.minimise, c.maximise);
        QWidget* w = host::windowWidget(id);
        const Qt::WindowFlags f = w->windowFlags();
        EXPECT_TRUE(f & Qt::CustomizeWindowHint) << "only the buttons asked for";
        EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), c.close);
        EXPECT_EQ(bool(f & Qt::WindowSystemMenuHint), c.close);
        EXPECT_EQ(bool(f & Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_EQ(bool(f & Qt::WindowMaximizeButtonHint), c.maximise);

        host::showWindow(id, 0);
        // Sizes reported while the window was created and shown do not count; only what minimising
        // causes is examined.
        sizes.clear();
        w->showMinimized(); // what a window manager that draws the button anyway does
        QApplication::processEvents();
        // The forced restore is queued by a zero timer during the state change, so a second pass
        // gives it the chance to run.
        QApplication::processEvents();
        EXPECT_EQ(w->isMinimized(), c.minimise);
        const bool toldZero =
            std::find(sizes.begin(), sizes.end(), std::pair<int, int>(0, 0)) != sizes.end();
        // The 0 by 0 size is expected only where minimising is allowed; otherwise the program must
        // not learn that it happened.
        EXPECT_EQ(toldZero, c.minimise);
        host::destroyWindow(id);
    }
}

// What reaches the screen for a damaged region of several rectangles: each takes the program's
// pixels, the rest of the window keeps what it showed, and damage beyond the pixels is neutral.
TEST_F(VirtualClock, ADamagedRegionPresentsItsRectanglesAndNothingElse) {
    // The window is ten rows taller than the pixels, so rows 30 to 39 must show the neutral
    // colour.
    constexpr int kW = 60, kH = 40, kPixelRows = 30;
    std::vector<std::uint32_t> pixels(kW * kPixelRows, 0xFF102030u);
    host::WindowHooks hooks;
    hooks.pixels = [&] { return host::PixelView{pixels.data(), kW, kPixelRows}; };
    const int id = host::createWindow(hooks, 0);
    host::setWindowClientSize(id, kW, kH);
    host::showWindow(id, 0);
    host::processPendingEvents();

    // Every pixel its own colour: a rectangle taken from the wrong place shows.
    const auto fresh = [](int x, int y) { return 0xFF00005Au | (x << 16) | (y << 8); };
    // The whole buffer changes but only two rectangles are announced, so any other pixel that
    // shows its new colour was painted without being damaged.
    for (int y = 0; y < kPixelRows; ++y)
        for (int x = 0; x < kW; ++x)
            pixels[y * kW + x] = fresh(x, y);
    const QRect damaged[] = {{2, 3, 10, 12}, {30, 20, 20, 15}}; // the second runs past the pixels
    for (const QRect& r : damaged)
        host::updateWindow(id, r.x(), r.y(), r.width(), r.height());
    host::processPendingEvents();

    QWidget* w = host::windowWidget(id);
    // Reads back what the window already shows. Rendering the widget into an image would paint it
    // anew and hide the difference.
    const QImage shot = w->screen()
                            ->grabWindow(w->winId(), 0, 0, kW, kH)
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(kW, kH));
    const QRgb neutral = w->palette().window().color().rgb();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool hit = damaged[0].contains(x, y) || damaged[1].contains(x, y);
            // Rows below the pixels are neutral whether damaged or not; above them a damaged pixel
            // has its new colour and the others keep the first one.
            const QRgb want = y >= kPixelRows ? neutral : hit ? QRgb(fresh(x, y)) : 0xFF102030u;
            ASSERT_EQ(shot.pixel(x, y), want) << x << "," << y;
        }
    host::destroyWindow(id);
}

} // namespace
