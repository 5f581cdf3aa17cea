// The status bar and menu help, the menu bar's commands, the help viewer's requests, and the kernel
// and sound calls with their edge cases.
#include "fixture.h"

#include "host/testing.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

// Tests the status bar, menus, help, kernel and sound calls against one main window that SetUp
// builds with a menu, two command strings and a status bar. The menu and its strings are
// registered first, since the window class refers to the menu by number. Tests act through Windows
// calls or through win32::testing functions that play the host's part, then read the state back.
// Where a test must see messages, it installs a Probe hook that refers to its locals or the
// fixture, so TearDown clears the Probe before the base class tears down.
class Shell : public Win32Test {
  protected:
    HWND main = nullptr;
    HWND status = nullptr;
    void SetUp() override {
        Win32Test::SetUp();
        Probe::clear();
        win32::registerMenu(
            100, {{"&File", 0, {{"&New Game", 101}, win32::menuSeparator(), {"E&xit", 103}}},
                  {"&Help", 0, {{"&About", 104}}}});
        // Command 103 gets no string, a gap the menu help test relies on.
        win32::registerString(101, "Starts a new game");
        win32::registerString(104, "Brings up about box");
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = Probe::proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = CreateSolidBrush(RGB(220, 209, 150));
        // The window is created with a null menu, so it takes this one from its class; the GetMenu
        // check depends on that.
        wc.lpszMenuName = MAKEINTRESOURCEA(100);
        wc.lpszClassName = "Main";
        RegisterClassExA(&wc);
        InitCommonControls();
        main = CreateWindowExA(0, "Main", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        status = CreateStatusWindowA(0x54000103, "Player 1:  0", main, 505);
        ShowWindow(main, SW_SHOW);
        win32::testing::pumpMessages();
    }
    void TearDown() override {
        Probe::clear();
        Win32Test::TearDown();
    }
    // Darkest columns of a status part's text, as the ink's horizontal middle.
    double inkMiddle(int left, int right) {
        // Averages the x of the dark pixels, so columns 10, 12 and 14 would give 12. The 3 columns
        // skipped at either end keep the part's edges out of the sum.
        RECT r;
        GetClientRect(status, &r);
        long sum = 0, n = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = left + 3; x < right - 3; ++x) {
                const COLORREF c = win32::testing::windowPixel(status, x, y);
                if (GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80) {
                    sum += x;
                    ++n;
                }
            }
        // Without ink there is nothing to average; -1 is no column of the bar, and the caller
        // rules it out with ASSERT_GT.
        return n ? static_cast<double>(sum) / n : -1;
    }
};

TEST_F(Shell, StatusBarSitsAtTheBottomWithPartsAndTexts) {
    RECT client, bar;
    GetClientRect(main, &client);
    GetWindowRect(status, &bar);
    const int h = bar.bottom - bar.top;
    EXPECT_GT(h, 10);
    EXPECT_EQ(win32::testing::windowRectInParent(status).top, client.bottom - h);
    EXPECT_EQ(win32::testing::windowRectInParent(status).right, client.right);
    // These are right edges, not widths: the parts span 0 to 100, 100 to 200 and 200 to 400. Part
    // 0 keeps the text given at creation, and part 2 reads as empty.
    int parts[3] = {100, 200, 400};
    EXPECT_TRUE(SendMessageA(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts)));
    SendMessageA(status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("Player 2:  3"));
    EXPECT_EQ(win32::testing::statusParts(status), (std::vector<int>{100, 200, 400}));
    EXPECT_EQ(win32::testing::statusTexts(status),
              (std::vector<std::string>{"Player 1:  0", "Player 2:  3", ""}));
    EXPECT_FALSE(SendMessageA(status, SB_SETTEXTA, 5, reinterpret_cast<LPARAM>("x")))
        << "no such part";
    char text[32];
    const LRESULT r = SendMessageA(status, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(LOWORD(r), 12);
    EXPECT_STREQ(text, "Player 2:  3");
}

TEST_F(Shell, TextAfterATabIsCentredInItsPart) {
    int parts[2] = {150, 400};
    SendMessageA(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    SendMessageA(status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("wins"));
    SendMessageA(status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("\twins"));
    win32::testing::pumpMessages();
    const double left = inkMiddle(0, 150);
    const double centred = inkMiddle(150, 400);
    ASSERT_GT(left, 0);
    ASSERT_GT(centred, 0);
    // Text centred in part 0 would have its middle near 75, so a limit of 50 tells the two
    // placements apart.
    EXPECT_LT(left, 50) << "no tab: at the left";
    // The expected middle is 150 + 248 / 2 = 274, so 262 to 286 passes, which leaves room for the
    // shapes of the letters.
    EXPECT_NEAR(centred, 150 + (400 - 150 - 2) / 2.0, 12) << "after a tab: centred in its part";
}

TEST_F(Shell, MenuHelpShowsTheCommandsStringAndTheMenuCloseGivesThePartsBack) {
    Probe::onMessage = [this](HWND h, UINT m, WPARAM wp, LPARAM lp, bool* handled) -> LRESULT {
        if (m != WM_MENUSELECT)
            return 0;
        // No menu handle and only zero ids are passed, so the string can be found only from the
        // command id in the message.
        UINT ids[2] = {0, 0};
        MenuHelp(m, wp, lp, nullptr, GetModuleHandleA(nullptr), status, ids);
        *handled = h != nullptr;
        return 0;
    };
    win32::testing::menuHighlight(main, 101);
    EXPECT_TRUE(win32::testing::statusIsSimple(status));
    EXPECT_EQ(win32::testing::statusSimpleText(status), "Starts a new game");
    win32::testing::menuHighlight(main, 104);
    EXPECT_EQ(win32::testing::statusSimpleText(status), "Brings up about box");
    win32::testing::menuHighlight(main, 103);
    EXPECT_EQ(win32::testing::statusSimpleText(status), "")
        << "a command without a string shows nothing";
    // The simple text covers the parts without replacing them, so closing the menu must bring back
    // what they held.
    win32::testing::menuClosed(main);
    EXPECT_FALSE(win32::testing::statusIsSimple(status));
    EXPECT_EQ(win32::testing::statusTexts(status).at(0), "Player 1:  0");
}

TEST_F(Shell, MenuCommandsArePostedAsWmCommandAndTheClassMenuIsLoaded) {
    HMENU m = GetMenu(main);
    EXPECT_NE(m, nullptr);
    WPARAM got = 0;
    Probe::onMessage = [&](HWND, UINT msg, WPARAM wp, LPARAM, bool*) -> LRESULT {
        if (msg == WM_COMMAND)
            got = wp;
        return 0;
    };
    win32::testing::menuCommand(main, 104);
    // No pump stands between menuCommand and this check, so the message has to be delivered by the
    // time menuCommand returns.
    EXPECT_EQ(LOWORD(got), 104);
    EXPECT_EQ(HIWORD(got), 0);
    char buffer[8];
    // Eight bytes hold seven characters and the terminator, so the text ends after the space that
    // follows the first word.
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 101, buffer, sizeof buffer), 7)
        << "cut to the buffer";
    EXPECT_STREQ(buffer, "Starts ");
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 999, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadStringA(reinterpret_cast<HINSTANCE>(0x1234), 101, buffer, sizeof buffer), 0)
        << "a foreign instance";
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION) != nullptr, true);
    EXPECT_EQ(LoadMenuA(reinterpret_cast<HINSTANCE>(0x1234), MAKEINTRESOURCEA(100)), nullptr);
}

TEST_F(Shell, ResizeFromTheHostSendsTheNewClientSize) {
    std::vector<LPARAM> sizes;
    Probe::onMessage = [&](HWND h, UINT m, WPARAM, LPARAM lp, bool*) -> LRESULT {
        if (m == WM_SIZE && h == main)
            sizes.push_back(lp);
        return 0;
    };
    win32::testing::resizeClient(main, 640, 400);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0]), 640);
    EXPECT_EQ(HIWORD(sizes[0]), 400);
    win32::testing::resizeClient(main, 0, 0); // minimised
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[1], 0);
}

TEST_F(Shell, HelpRequestsAreRecordedAndAMissingFileIsNoticed) {
    char dir[512];
    ASSERT_GT(GetCurrentDirectoryA(sizeof dir, dir), 0u);
    // The layer is given a backslash while the file is made with a slash, so finding it takes a
    // translation. The recorded name must still be the caller's spelling.
    const std::string present = std::string(dir) + "\\win32_help_test.hlp";
    {
        std::ofstream out(std::string(dir) + "/win32_help_test.hlp");
        out << "How to play\n";
    }
    WinHelpA(main, present.c_str(), HELP_CONTENTS, 0);
    WinHelpA(main, (std::string(dir) + "\\no_such_file.hlp").c_str(), HELP_CONTENTS, 0);
    // Deleted before the results are read, so whether the file was readable has to be noted at the
    // time of the request.
    std::remove((std::string(dir) + "/win32_help_test.hlp").c_str());
    const auto& got = win32::testing::helpRequests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].file, present);
    EXPECT_EQ(got[0].command, static_cast<UINT>(HELP_CONTENTS));
    EXPECT_TRUE(got[0].fileReadable);
    EXPECT_FALSE(got[1].fileReadable);
}

TEST_F(Shell, CurrentDirectoryWithASmallBufferReportsTheSizeNeededAndWritesNothing) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const DWORD length = static_cast<DWORD>(std::strlen(cwd));
    // Filled so that a write would show. Two bytes must be too few, so the test needs a directory
    // other than the root: "/" and its terminator would fit.
    char small[2] = {'x', 'y'};
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), length + 1);
    EXPECT_EQ(small[0], 'x');
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);
    std::vector<char> exact(length + 1);
    // Success counts without the terminator, failure with it: for "/tmp" a short buffer gives 5,
    // and a buffer of 5 gives 4.
    EXPECT_EQ(GetCurrentDirectoryA(length + 1, exact.data()), length);
    EXPECT_STREQ(exact.data(), cwd);
}

TEST_F(Shell, SoundsPlayOnlyFromFilesThatExistAndBeepsAreCounted) {
    char dir[512];
    GetCurrentDirectoryA(sizeof dir, dir);
    const std::string wav = std::string(dir) + "/win32_sound_test.wav";
    {
        std::ofstream out(wav, std::ios::binary);
        out << host::testing::waveFileBytes();
    }
    EXPECT_TRUE(sndPlaySoundA((std::string(dir) + "\\win32_sound_test.wav").c_str(),
                              SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(
        sndPlaySoundA((std::string(dir) + "\\missing.wav").c_str(), SND_ASYNC | SND_NODEFAULT));
    std::remove(wav.c_str());
    // Two sounds were requested; the missing one must leave no entry.
    EXPECT_EQ(host::testing::soundsPlayed().size(), 1u);
    MessageBeep(0);
    EXPECT_EQ(host::testing::beepCount(), 1);
    const auto before = GetTickCount();
    Sleep(150);
    EXPECT_EQ(GetTickCount() - before, 150u) << "a sleep moves the virtual clock";
}

} // namespace

#include "host/window.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace {

TEST_F(Shell, TheHostWindowShowsTheSurfaceWithItsChildrenComposedOverIt) {
    Probe::registerClass("Child", CreateSolidBrush(RGB(255, 0, 0)));
    HWND child = CreateWindowExA(0, "Child", nullptr, WS_CHILD | WS_VISIBLE, 30, 40, 20, 10, main,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    win32::testing::pumpMessages();
    ASSERT_TRUE(IsWindow(child));
    QWidget* widget = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Main"))
            widget = w;
    ASSERT_NE(widget, nullptr);
    const QImage shot = widget->grab().toImage();
    RECT client;
    GetClientRect(main, &client);
    const int top = shot.height() - client.bottom; // the menu bar lies above the client area
    // The child covers 30 to 49 by 40 to 49, so 35, 45 lies inside it and 10, 10 outside. Adding
    // top turns client rows into widget rows.
    EXPECT_EQ(QColor(shot.pixel(35, top + 45)), QColor(255, 0, 0)) << "the child over its parent";
    EXPECT_EQ(QColor(shot.pixel(10, top + 10)), QColor(220, 209, 150))
        << "the parent's class brush";
    RECT bar;
    GetWindowRect(status, &bar);
    const QColor inStatus(
        shot.pixel(client.right - 40, top + client.bottom - (bar.bottom - bar.top) / 2));
    EXPECT_NE(inStatus, QColor(220, 209, 150)) << "the status bar covers the bottom";

    // A child with a border, hidden and shown again, comes back frame and all.
    HWND framed = CreateWindowExA(0, "Child", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 40,
                                  30, 20, main, nullptr, GetModuleHandleA(nullptr), nullptr);
    win32::testing::pumpMessages();
    ShowWindow(framed, SW_HIDE);
    // Pumped in between, so the hide is dealt with on its own before the window is shown again.
    win32::testing::pumpMessages();
    ShowWindow(framed, SW_SHOW);
    win32::testing::pumpMessages();
    const QImage again = widget->grab().toImage();
    // The window's top left corner, 100, 40, lies on the border, while 115, 50 is the middle of
    // its 30 by 20.
    EXPECT_EQ(QColor(again.pixel(100, top + 40)), QColor(0, 0, 0)) << "its frame";
    EXPECT_EQ(QColor(again.pixel(115, top + 50)), QColor(255, 0, 0)) << "its inside";
}

} // namespace
