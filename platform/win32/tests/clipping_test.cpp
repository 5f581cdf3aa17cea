// Clipped children and siblings: a parent with WS_CLIPCHILDREN never draws under its children,
// a window with WS_CLIPSIBLINGS never under the siblings above it, and what the host shows is the
// same picture as with no clipping, after every step of moving, hiding and repainting them.
#include "fixture.h"

#include <map>
#include <vector>

namespace {

using Clipping = Win32Test;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// Each window paints only in WM_PAINT: its class brush erases, then a cross of its own colour
// runs through its whole client area, under its children too.
std::map<HWND, COLORREF>& crossColours() {
    static std::map<HWND, COLORREF> colours;
    return colours;
}

LRESULT CALLBACK paintingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_PAINT)
        return DefWindowProcA(h, m, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT c;
    GetClientRect(h, &c);
    HBRUSH b = CreateSolidBrush(crossColours()[h]);
    const RECT across{0, c.bottom / 2 - 3, c.right, c.bottom / 2 + 3};
    const RECT down{c.right / 2 - 3, 0, c.right / 2 + 3, c.bottom};
    FillRect(dc, &across, b);
    FillRect(dc, &down, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
}

void registerClass(const char* name, COLORREF background) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = paintingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(background);
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
}

struct Styles {
    DWORD parent;  // WS_CLIPCHILDREN or 0
    DWORD sibling; // WS_CLIPSIBLINGS or 0, for the lower of the two children
};

// The pictures the host shows after each step of one sequence, with the windows' styles given.
struct Pictures {
    std::vector<std::vector<COLORREF>> shown;
    COLORREF parentUnderChild = 0; // the parent's own cross beneath the upper child
    COLORREF lowerUnderUpper = 0;  // the lower child's own cross beneath the upper child
};

Pictures play(Styles styles) {
    win32::testing::reset();
    crossColours().clear();
    registerClass("ClipTop", kWhite);
    registerClass("ClipKid", RGB(255, 255, 0));
    HWND top = CreateWindowExA(0, "ClipTop", "t", WS_OVERLAPPED | styles.parent, 0, 0, 200, 160,
                               nullptr, nullptr, nullptr, nullptr);
    RECT client;
    GetClientRect(top, &client);
    // Created first, so topmost.
    HWND upper = CreateWindowExA(0, "ClipKid", nullptr, WS_CHILD | WS_VISIBLE, 30, 50, 60, 50, top,
                                 nullptr, nullptr, nullptr);
    HWND lower = CreateWindowExA(0, "ClipKid", nullptr, WS_CHILD | WS_VISIBLE | styles.sibling, 60,
                                 40, 70, 60, top, nullptr, nullptr, nullptr);
    crossColours()[top] = kBlue;
    crossColours()[upper] = RGB(255, 0, 0);
    crossColours()[lower] = kGreen;
    ShowWindow(top, SW_SHOW);
    Pictures run;
    const auto step = [&](auto action) {
        action();
        win32::testing::pumpMessages();
        run.shown.push_back(win32::testing::composedPixels(top));
    };
    step([] {});
    // On the parent's cross, under the upper child; on the lower's cross, under the upper.
    run.parentUnderChild = win32::testing::windowPixel(top, 40, client.bottom / 2);
    run.lowerUnderUpper =
        win32::testing::windowPixel(lower, 5, 28); // (65, 68) in the parent, under the upper
    step([&] { InvalidateRect(top, nullptr, TRUE); });
    step([&] { InvalidateRect(lower, nullptr, TRUE); });
    step([&] { MoveWindow(upper, 50, 30, 60, 50, FALSE); });
    step([&] { MoveWindow(lower, 10, 60, 70, 60, FALSE); });
    step([&] { ShowWindow(upper, SW_HIDE); });
    step([&] { ShowWindow(upper, SW_SHOW); });
    step([&] { DestroyWindow(upper); });
    step([&] { InvalidateRect(top, nullptr, TRUE); });
    DestroyWindow(top);
    return run;
}

TEST_F(Clipping, ClippedWindowsKeepOutOfCoveredPixelsAndShowTheSamePicture) {
    const Pictures plain = play({0, 0});
    EXPECT_EQ(plain.parentUnderChild, kBlue) << "without clipping the parent draws under it";
    EXPECT_EQ(plain.lowerUnderUpper, kGreen);
    const struct {
        const char* what;
        Styles styles;
        bool parentClipped, siblingClipped;
    } cases[] = {
        {"clip children", {WS_CLIPCHILDREN, 0}, true, false},
        {"clip siblings", {0, WS_CLIPSIBLINGS}, false, true},
        {"both", {WS_CLIPCHILDREN, WS_CLIPSIBLINGS}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pictures run = play(c.styles);
        EXPECT_EQ(run.parentUnderChild == kBlue, !c.parentClipped) << "the parent under a child";
        EXPECT_EQ(run.lowerUnderUpper == kGreen, !c.siblingClipped) << "the lower under the upper";
        ASSERT_EQ(run.shown.size(), plain.shown.size());
        for (std::size_t i = 0; i < run.shown.size(); ++i)
            EXPECT_EQ(run.shown[i], plain.shown[i]) << "the picture shown after step " << i;
    }
}

// A clipping top-level window with a three-part status bar along its bottom, as vumo's.
struct StatusHost {
    HWND top = nullptr;
    HWND status = nullptr;
    StatusHost() {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = CreateSolidBrush(kWhite);
        wc.lpszClassName = "StatusHost";
        RegisterClassExA(&wc);
        top = CreateWindowExA(0, "StatusHost", "t", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                              400, 200, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(top, SW_SHOW);
        status = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP, "",
                                     top, 7);
        SendMessageA(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights));
    }
    int rights[3] = {120, 240, -1};
};

// A status bar repaints only the part whose text changed; the result is its full repaint.
TEST_F(Clipping, StatusPartRepaintMatchesAFullRepaint) {
    StatusHost host;
    HWND top = host.top;
    HWND status = host.status;
    const char* first[3] = {"Player 1:  0", "Player 2:  0", "Turn:  Player 1"};
    for (int i = 0; i < 3; ++i)
        SendMessageA(status, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(first[i]));
    win32::testing::pumpMessages();
    const auto before = win32::testing::windowPixels(status);
    SendMessageA(status, SB_SETTEXTA, 2, reinterpret_cast<LPARAM>("Turn:  Player 2"));
    SendMessageA(status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Player 1:  0")); // the same
    win32::testing::pumpMessages();
    const auto partly = win32::testing::windowPixels(status);
    const auto shown = win32::testing::composedPixels(top);
    EXPECT_NE(partly, before);
    InvalidateRect(status, nullptr, TRUE);
    win32::testing::pumpMessages();
    EXPECT_EQ(win32::testing::windowPixels(status), partly);
    EXPECT_EQ(win32::testing::composedPixels(top), shown);
}

// A part's picture painted before comes back when its text does, though other parts have
// changed since; what is shown is still what a full repaint of the final texts shows.
TEST_F(Clipping, StatusPartPicturesComeBackAfterOtherPartsChanged) {
    StatusHost host;
    HWND top = host.top;
    HWND status = host.status;
    const auto set = [&](int part, const char* text) {
        SendMessageA(status, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text));
        win32::testing::pumpMessages();
    };
    // A game's turns: the turn flips, a score grows, the turn flips back.
    const struct {
        int part;
        const char* text;
    } steps[] = {{0, "Player 1:  0"},    {1, "Player 2:  0"},    {2, "Turn:  Player 1"},
                 {2, "Turn:  Player 2"}, {1, "Player 2:  1"},    {2, "Turn:  Player 1"},
                 {0, "Player 1:  1"},    {2, "Turn:  Player 2"}, {1, "Player 2:  0"},
                 {0, "Player 1:  0"},    {2, "Turn:  Player 1"}};
    for (const auto& step : steps)
        set(step.part, step.text);
    const auto shown = win32::testing::composedPixels(top);
    const auto partly = win32::testing::windowPixels(status);
    // The same final texts painted whole on a status bar that never showed anything else.
    HWND fresh =
        CreateStatusWindowA(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP, "", top, 8);
    SendMessageA(fresh, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(host.rights));
    const char* last[3] = {"Player 1:  0", "Player 2:  0", "Turn:  Player 1"};
    for (int i = 0; i < 3; ++i)
        SendMessageA(fresh, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(last[i]));
    win32::testing::pumpMessages();
    EXPECT_EQ(win32::testing::windowPixels(fresh), partly);
    DestroyWindow(fresh);
    win32::testing::pumpMessages();
    EXPECT_EQ(win32::testing::composedPixels(top), shown);
}

} // namespace
