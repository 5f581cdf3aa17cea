// The dialog manager: templates in dialog units, the modal loop with its timers, radio groups by
// mouse and arrow keys, tab order, Enter and Esc, the trackbar, and painting into a frame static.
#include "fixture.h"

#include "host/testing.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdio>
#include <map>

namespace {

// Opens modal dialogs from templates built in memory and drives them from inside their own loop. A
// test hands a list of steps to run(), whose hook takes one step per round of the loop, so what
// one step sets off can be checked in the next. Meanwhile Record::proc, the dialog procedure, logs
// what the controls report as text in a static list, and may pass messages on to a function the
// test supplies. The later tests register templates of their own and install the hook directly,
// then measure the painted pixels.
constexpr int kDialog = 7000;
constexpr int kFrame = 78;

// The order of the items matters as much as their styles: Tab follows it, and each WS_GROUP starts
// a group that runs to the next one. Buttons 102 and 103 thus belong to the box 101, and 105 to
// 107 to the "Color" caption. An item lists class, text, id, x, y, width, height and style,
// measured in dialog units.
win32::DialogTemplate sample() {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    win32::DialogTemplate t;
    // WS_POPUP, WS_VISIBLE, WS_CAPTION and WS_SYSMENU, with DS_MODALFRAME, DS_SETFONT and
    // DS_3DLOOK.
    t.style = 0x90C800C4;
    t.x = 13;
    t.y = 46;
    t.cx = 200;
    t.cy = 120;
    t.title = "Sample";
    t.items = {
        {"Button", "OK", IDOK, 10, 100, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", "Cancel", IDCANCEL, 70, 100, 50, 14, child | WS_TABSTOP},
        {"Button", "Player &One", 101, 4, 4, 100, 50, child | WS_GROUP | BS_GROUPBOX},
        {"Button", "Human", 102, 12, 20, 80, 10, child | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {"Button", "Computer", 103, 12, 32, 80, 10, child | BS_AUTORADIOBUTTON},
        {"Static", "Color", -1, 10, 56, 80, 8, child | WS_GROUP | SS_CENTER},
        {"Button", "Green", 105, 10, 66, 80, 10, child | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {"Button", "Blue", 106, 10, 78, 80, 10, child | BS_AUTORADIOBUTTON},
        {"Button", "Red", 107, 10, 90, 80, 10, child | BS_AUTORADIOBUTTON},
        {"msctls_trackbar32", "Wide", 124, 110, 10, 80, 16,
         child | WS_GROUP | WS_TABSTOP | TBS_AUTOTICKS},
        {"Static", "8", 127, 110, 30, 30, 8, child | WS_GROUP | SS_RIGHT},
        {"Static", "", kFrame, 110, 40, 52, 82, child | SS_BLACKFRAME},
    };
    return t;
}

struct Record {
    // Static because a dialog procedure is a plain function with no object of its own. The log
    // grows over all dialogs a test opens, and SetUp empties it.
    static inline std::vector<std::string> events;
    // Optional; sees the messages the switch below does not return from, and WM_HSCROLL as well.
    // Its result becomes the procedure's, except for WM_HSCROLL, where it is dropped.
    static inline std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> extra;
    // Sets a known start when the dialog opens: trackbar range 1 to 10 at position 2, with 102 and
    // 107 checked, one in each radio group. OK ends the dialog with 1 and Cancel with 0; other
    // commands are logged and go on to extra.
    static INT_PTR CALLBACK proc(HWND d, UINT m, WPARAM w, LPARAM l) {
        switch (m) {
        case WM_INITDIALOG:
            events.push_back("init " + std::to_string(l));
            SendDlgItemMessageA(d, 124, TBM_SETRANGE, 0, MAKELPARAM(1, 10));
            SendDlgItemMessageA(d, 124, TBM_SETPOS, TRUE, 2);
            CheckDlgButton(d, 102, BST_CHECKED);
            CheckDlgButton(d, 107, BST_CHECKED);
            // TRUE leaves the initial focus to the dialog manager, which puts it on the first tab
            // stop.
            return TRUE;
        case WM_COMMAND:
            events.push_back("command " + std::to_string(LOWORD(w)));
            if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
                EndDialog(d, LOWORD(w) == IDOK ? 1 : 0);
                return TRUE;
            }
            break;
        case WM_HSCROLL:
            // Called here because this case returns before the common call at the end; going on to
            // that one would report each scroll to extra twice.
            if (extra)
                extra(d, m, w, l);
            events.push_back("scroll " +
                             std::to_string(SendDlgItemMessageA(d, 124, TBM_GETPOS, 0, 0)));
            // Shows the position as a number in the static beside the trackbar: position 4 gives 2
            // * 4 + 4 = 12.
            SetDlgItemInt(d, 127,
                          2 * static_cast<UINT>(SendDlgItemMessageA(d, 124, TBM_GETPOS, 0, 0)) + 4,
                          FALSE);
            return 0;
        default:
            break;
        }
        return extra ? extra(d, m, w, l) : 0;
    }
};

class Dialogs : public Win32Test {
  protected:
    HWND owner = nullptr;
    // The record and the probe are static and outlive a test, so they are emptied before the owner
    // exists. The owner's class has a white brush, which the test of repainting behind the dialog
    // relies on.
    void SetUp() override {
        Win32Test::SetUp();
        Record::events.clear();
        Record::extra = nullptr;
        Probe::clear();
        Probe::registerClass("Owner", static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        owner = CreateWindowExA(0, "Owner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(owner, SW_SHOW);
        win32::registerDialog(kDialog, sample());
    }
    void TearDown() override {
        // The hook may still refer to locals of a test that has ended, so it goes before the rest
        // is torn down.
        win32::testing::setDialogHook(nullptr);
        Probe::clear();
        Win32Test::TearDown();
    }
    // Runs the dialog; steps act in turn on each round of its loop, the last one should end it.
    INT_PTR run(std::vector<std::function<void(HWND)>> steps) {
        // The hook refers to this local and to steps, so it must be replaced or cleared before
        // another dialog opens outside run().
        std::size_t next = 0;
        win32::testing::setDialogHook([&](HWND d) {
            if (next < steps.size())
                steps[next++](d);
            else
                EndDialog(d, 99);
        });
        // The 42 arrives as the lParam of WM_INITDIALOG and is logged as "init 42", the first
        // event of a run.
        return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDialog), owner,
                               Record::proc, 42);
    }
    static POINT centre(HWND c) {
        RECT r;
        GetClientRect(c, &r);
        return POINT{r.right / 2, r.bottom / 2};
    }
    // Aims at the middle of the control in its own client coordinates, so the click does not
    // depend on where the template puts it.
    static void clickOn(HWND d, int id) {
        HWND c = GetDlgItem(d, id);
        POINT p = centre(c);
        win32::testing::click(c, p.x, p.y);
    }
};

TEST_F(Dialogs, TemplateInDialogUnitsFocusOnFirstTabStopAndTheOwnerDisabledWhileOpen) {
    RECT frame{}, ok{};
    int focus = 0;
    BOOL ownerEnabled = TRUE;
    const INT_PTR r = run({[&](HWND d) {
        frame = win32::testing::windowRectInParent(GetDlgItem(d, kFrame));
        ok = win32::testing::windowRectInParent(GetDlgItem(d, IDOK));
        focus = GetDlgCtrlID(GetFocus());
        ownerEnabled = IsWindowEnabled(owner);
        EXPECT_EQ(win32::testing::windowText(d), "Sample");
        EXPECT_EQ(GetParent(d), owner);
        EndDialog(d, 5);
    }});
    EXPECT_EQ(r, 5);
    EXPECT_EQ(Record::events.front(), "init 42");
    EXPECT_EQ(frame.right - frame.left, 78) << "52 units at 6 pixels per 4 units";
    EXPECT_EQ(frame.bottom - frame.top, 133) << "82 units at 13 pixels per 8 units";
    // The OK button stands at 10, 100 in dialog units: 10 * 6 / 4 = 15 across, and 100 * 13 / 8 =
    // 162.5 down, which rounds up to 163.
    EXPECT_EQ(ok.left, 15);
    EXPECT_EQ(ok.top, 163);
    EXPECT_EQ(focus, IDOK);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(win32::testing::liveWindows(), 1) << "the dialog and its controls are gone";
}

// Follows both groups from the start made in WM_INITDIALOG, 102 and 107 checked. The click moves
// the first group's check to 103; Down from 107, the last of its group, moves the second's to 105,
// and Up brings it back to 107. Each move must log one command, and Esc ends the log as command 2,
// the id of Cancel.
TEST_F(Dialogs, AutomaticRadioButtonsKeepOneCheckPerGroupByMouseAndArrows) {
    std::map<int, UINT> after;
    run({[&](HWND d) { clickOn(d, 103); },
         [&](HWND d) {
             after[102] = IsDlgButtonChecked(d, 102);
             after[103] = IsDlgButtonChecked(d, 103);
             after[107] = IsDlgButtonChecked(d, 107);
             SetFocus(GetDlgItem(d, 107));
             win32::testing::keyPress(d, VK_DOWN); // wraps round to Green within its group
         },
         [&](HWND d) {
             EXPECT_EQ(IsDlgButtonChecked(d, 105), BST_CHECKED);
             EXPECT_EQ(IsDlgButtonChecked(d, 107), BST_UNCHECKED);
             EXPECT_EQ(IsDlgButtonChecked(d, 103), BST_CHECKED) << "another group is untouched";
             win32::testing::keyPress(d, VK_UP);
         },
         [&](HWND d) {
             EXPECT_EQ(IsDlgButtonChecked(d, 107), BST_CHECKED);
             EXPECT_EQ(GetDlgCtrlID(GetFocus()), 107);
             win32::testing::keyPress(d, VK_ESCAPE);
         }});
    EXPECT_EQ(after[102], BST_UNCHECKED);
    EXPECT_EQ(after[103], BST_CHECKED);
    EXPECT_EQ(after[107], BST_CHECKED);
    const std::vector<std::string> expect = {"init 42", "command 103", "command 105", "command 107",
                                             "command 2"};
    EXPECT_EQ(Record::events, expect);
}

// The focus starts on OK, so the first Tab reaches Cancel. In the second group the template gives
// WS_TABSTOP to 105, yet the stop must be 107, which is checked. After the trackbar the order
// wraps to OK, and the sixth Tab shows that it goes round again.
TEST_F(Dialogs, TabVisitsTabStopsInTemplateOrderLandingOnAGroupsCheckedButton) {
    std::vector<int> visited;
    std::vector<std::function<void(HWND)>> steps;
    for (int i = 0; i < 6; ++i)
        steps.push_back([&](HWND d) {
            win32::testing::keyPress(d, VK_TAB);
            visited.push_back(GetDlgCtrlID(GetFocus()));
        });
    steps.push_back([](HWND d) { EndDialog(d, 0); });
    run(steps);
    EXPECT_EQ(visited, (std::vector<int>{IDCANCEL, 102, 107, 124, IDOK, IDCANCEL}));
}

// A group box takes no focus itself, so its mnemonic has to hand it to a control that follows.
TEST_F(Dialogs, MnemonicOfAGroupBoxMovesTheFocusIntoItsGroup) {
    int focus = 0;
    run({[](HWND d) { win32::testing::keyPress(d, 'O', true); },
         [&](HWND d) {
             focus = GetDlgCtrlID(GetFocus());
             EndDialog(d, 0);
         }});
    EXPECT_EQ(focus, 102) << "Alt+O: the checked button after \"Player &One\"";
}

TEST_F(Dialogs, TheFocusedControlShowsAFocusCue) {
    // Tab moves the focus, so the player must see where it is: a radio button, a push button
    // and a trackbar each look different with the focus than without it.
    for (int id : {102, IDCANCEL, 124}) {
        SCOPED_TRACE(id);
        std::vector<COLORREF> focused, unfocused;
        run({[&](HWND d) {
            HWND c = GetDlgItem(d, id);
            SetFocus(c);
            UpdateWindow(c);
            focused = win32::testing::windowPixels(c);
            // The focus must go to some other control, so 102 uses 105 as its partner and the
            // other two use 102.
            SetFocus(GetDlgItem(d, id == 102 ? 105 : 102));
            // Both pictures are taken within one step, before the loop turns again, so the repaint
            // has to be forced each time.
            UpdateWindow(c);
            unfocused = win32::testing::windowPixels(c);
            EndDialog(d, 0);
        }});
        ASSERT_FALSE(focused.empty());
        EXPECT_NE(focused, unfocused);
    }
}

// Each act gets a dialog of its own and has to end it without help: 1 means OK was pressed, 0
// Cancel. An act that ended nothing would come back as 99 from run() and match neither.
TEST_F(Dialogs, EnterPressesTheDefaultButtonEscAndTheCloseBoxCancel) {
    struct Case {
        std::function<void(HWND)> act;
        INT_PTR expect;
    };
    const std::vector<Case> cases = {
        {[](HWND d) {
             // A radio button does not answer Enter itself, so the key goes to the default button,
             // OK.
             SetFocus(GetDlgItem(d, 103));
             win32::testing::keyPress(d, VK_RETURN);
         },
         1},
        {[](HWND d) { win32::testing::keyPress(d, VK_ESCAPE); }, 0},
        {[](HWND d) { win32::testing::closeBox(d); }, 0},
        {[](HWND d) { clickOn(d, IDCANCEL); }, 0},
        {[](HWND d) {
             SetFocus(GetDlgItem(d, IDCANCEL));
             win32::testing::keyPress(d, VK_RETURN); // the focused push button answers
         },
         0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run({c.act}), c.expect);
    // Drops the hook that the last run() left behind, so the next dialog opens with none.
    win32::testing::setDialogHook(nullptr);
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDialog), owner,
                              Record::proc, 0),
              0)
        << "with no hook a dialog is cancelled at once";
    // No template is registered under 4242, and a dialog that cannot be created returns -1, which
    // differs from both 0 and 1.
    EXPECT_EQ(
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(4242), owner, Record::proc, 0),
        -1);
}

// A modal loop whose hook does nothing would hang the whole test program, so the loop gives up
// after kRoundLimit rounds and throws. The exception leaves through DialogBoxParamA, which must
// still enable the owner and destroy the dialog on the way out.
TEST_F(Dialogs, AHookThatNeverEndsItsDialogFailsWithAMessage) {
    long rounds = 0;
    win32::testing::setDialogHook([&](HWND) { ++rounds; });
    try {
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDialog), owner, Record::proc,
                        0);
        ADD_FAILURE() << "the dialog ended";
    } catch (const host::testing::WaitNeverEnds& e) {
        EXPECT_NE(std::string(e.what()).find("dialog hook"), std::string::npos) << e.what();
    }
    EXPECT_EQ(rounds, host::testing::kRoundLimit);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the failed dialog gives its owner back";
    EXPECT_EQ(win32::testing::liveWindows(), 1) << "and goes";
}

// Setting the position by message is silent, while the keyboard and the mouse are reported. That
// is why the first event after "init" is already "scroll 4": neither the 40 nor the 3 left a
// trace, and the Right key moved 3 to 4.
TEST_F(Dialogs, TrackbarKeepsItsRangeAndReportsScrollsToTheDialog) {
    run({[](HWND d) {
             EXPECT_EQ(SendDlgItemMessageA(d, 124, TBM_GETPOS, 0, 0), 2);
             SendDlgItemMessageA(d, 124, TBM_SETPOS, TRUE, 40);
             EXPECT_EQ(SendDlgItemMessageA(d, 124, TBM_GETPOS, 0, 0), 10) << "clamped to the range";
             SendDlgItemMessageA(d, 124, TBM_SETPOS, TRUE, 3);
             SetFocus(GetDlgItem(d, 124));
             win32::testing::keyPress(d, VK_RIGHT);
         },
         [](HWND d) {
             EXPECT_EQ(win32::testing::windowText(GetDlgItem(d, 127)), "12");
             HWND tb = GetDlgItem(d, 124);
             RECT r;
             GetClientRect(tb, &r);
             win32::testing::click(tb, 2,
                                   r.bottom / 2); // on the channel left of the thumb: a page down
         },
         [](HWND d) {
             EXPECT_LT(SendDlgItemMessageA(d, 124, TBM_GETPOS, 0, 0), 4);
             EndDialog(d, 1);
         }});
    ASSERT_GE(Record::events.size(), 3u);
    EXPECT_EQ(Record::events[1], "scroll 4");
    EXPECT_EQ(Record::events[2], "scroll 4") << "the end of the scroll is reported too";
}

// Where the thumb lies depends on how the trackbar draws itself, so the test looks for it by
// pressing at one x after another. A press on the channel scrolls at once and is logged; one on
// the thumb logs nothing.
TEST_F(Dialogs, DraggingTheThumbTracksAndEndsWhereTheButtonIsReleased) {
    std::vector<WORD> codes;
    Record::extra = [&](HWND, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        if (m == WM_HSCROLL)
            codes.push_back(LOWORD(w));
        return 0;
    };
    int end = 0;
    run({[&](HWND d) {
        HWND tb = GetDlgItem(d, 124);
        SendMessageA(tb, TBM_SETPOS, TRUE, 1); // the thumb at the left end
        RECT r;
        GetClientRect(tb, &r);
        const int y = r.bottom / 3;
        int x = 0;
        // Find the thumb: a press on it starts a drag, which reports nothing until it moves.
        for (; x < r.right / 2; ++x) {
            win32::testing::mouseDown(tb, x, y);
            // The log still holds just the "init" event, so this press hit the thumb. The loop
            // stops with the button down, as the drag below needs it.
            if (Record::events.size() == 1)
                break;
            win32::testing::mouseUp(tb, x, y);
            // A miss has moved the thumb and logged scrolls. Both are undone, so that the next
            // press meets the thumb at the left end and a log of one event.
            SendMessageA(tb, TBM_SETPOS, TRUE, 1);
            Record::events.resize(1);
        }
        // A failed ASSERT leaves this step but not the dialog; the next round then finds no step
        // left and ends it with 99.
        ASSERT_LT(x, r.right / 2) << "no thumb found at the left end";
        // Forgets the codes of the presses that missed, so what remains comes from the drag alone.
        codes.clear();
        win32::testing::mouseMove(tb, r.right + 30, y, MK_LBUTTON); // past the end, still held
        win32::testing::mouseUp(tb, r.right + 30, y);
        end = static_cast<int>(SendMessageA(tb, TBM_GETPOS, 0, 0));
        EndDialog(d, 0);
    }});
    // The pointer went 30 pixels past the right edge, and the position stops at the top of the
    // range.
    EXPECT_EQ(end, 10);
    EXPECT_EQ(codes, (std::vector<WORD>{TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
}

// The dialog's loop has to dispatch messages for other windows too. Four periods of 55 ms pass in
// the first step, and the second finds four ticks in the owner's log, which was emptied before the
// dialog opened.
TEST_F(Dialogs, OwnersTimersAndPostedMessagesKeepRunningBehindTheDialog) {
    SetTimer(owner, 0, 55, nullptr);
    win32::testing::pumpMessages();
    Probe::log.clear();
    run({[&](HWND) { win32::testing::advance(55 * 4); },
         [&](HWND d) {
             EXPECT_EQ(std::count(Probe::log.begin(), Probe::log.end(), "timer"), 4);
             EndDialog(d, 0);
         }});
    KillTimer(owner, 0);
}

TEST_F(Dialogs, AnOwnerRepaintedBehindTheDialogShowsNoneOfTheDialogsPixels) {
    // The owner is plain white; the dialog is a window of its own, not one of the owner's
    // children, so no repaint of the owner picks up the dialog's face.
    const std::string path = ::testing::TempDir() + "owner_behind_dialog.png";
    run({[&](HWND d) {
        InvalidateRect(owner, nullptr, TRUE);
        UpdateWindow(owner);
        // The dialog is owned, not a child, so a search among the owner's children must not find
        // it.
        EXPECT_EQ(GetDlgItem(owner, 0), nullptr);
        EXPECT_TRUE(win32::testing::saveWindowPng(owner, path));
        EndDialog(d, 0);
    }});
    const QImage shown(QString::fromStdString(path));
    // An image that failed to load has no rows, and the count below would stay 0 and pass.
    ASSERT_FALSE(shown.isNull());
    int other = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            other += QColor(shown.pixel(x, y)) != QColor(255, 255, 255);
    EXPECT_EQ(other, 0);
    std::remove(path.c_str());
}

TEST_F(Dialogs, DisabledControlsTakeNoClicksAndItemTextsAndChecksReadBack) {
    run({[](HWND d) {
             EnableWindow(GetDlgItem(d, 106), FALSE);
             clickOn(d, 106);
         },
         [](HWND d) {
             EXPECT_EQ(IsDlgButtonChecked(d, 106), BST_UNCHECKED);
             EXPECT_EQ(IsDlgButtonChecked(d, 107), BST_CHECKED);
             SetDlgItemInt(d, 127, 24, FALSE);
             // Starts as FALSE, so the TRUE expected below has to come from the call.
             BOOL ok = FALSE;
             EXPECT_EQ(GetDlgItemInt(d, 127, &ok, FALSE), 24u);
             EXPECT_TRUE(ok);
             // An id with no control reads as unchecked, and setting its check fails quietly.
             EXPECT_EQ(IsDlgButtonChecked(d, 9999), 0u);
             EXPECT_FALSE(CheckDlgButton(d, 9999, BST_CHECKED));
             EndDialog(d, 0);
         }});
    EXPECT_EQ(std::count(Record::events.begin(), Record::events.end(), "command 106"), 0);
}

// The columns, in the dialog's client coordinates, where a static's text has ink.
struct Ink {
    // Both are -1 while no ink has been found. The last column is included, so 3 to 7 is a width
    // of 5.
    int first = -1, last = -1;
    int width() const { return first < 0 ? 0 : last - first + 1; }
};
// Goes through the columns from left to right and counts one as inked if any pixel in it is dark,
// with red below 128. Gaps between letters stay inside the width, since first is set once and last
// moves on. The pixels come row by row, r.right to a row, and at.left shifts the result into the
// dialog's coordinates.
Ink inkOf(HWND c) {
    const RECT at = win32::testing::windowRectInParent(c);
    RECT r;
    GetClientRect(c, &r);
    const std::vector<COLORREF> px = win32::testing::windowPixels(c);
    Ink ink;
    for (int x = 0; x < r.right; ++x)
        for (int y = 0; y < r.bottom; ++y)
            if (GetRValue(px[std::size_t(y) * r.right + x]) < 128) {
                if (ink.first < 0)
                    ink.first = at.left + x;
                ink.last = at.left + x;
                break;
            }
    return ink;
}

// The ample copy shows how wide the text is in whatever font is in use, so the narrow one can be
// checked without knowing font widths. The narrow copies have even ids from 300, each followed by
// its ample copy.
TEST_F(Dialogs, OneLineCaptionsKeepTheFontsWidthAndTheirAlignedEdge) {
    // Each caption stands twice: in a template width too narrow for the stand-in font, and in
    // ample room. Text and alignment as the game's captions and count labels have them.
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_GROUP;
    struct Case {
        const char* text;
        DWORD align;
        short x, width; // dialog units, narrow
    };
    const Case cases[] = {
        {"Vumo Wide", SS_LEFT, 252, 34},
        {"Vumo High", SS_RIGHT, 318, 32},
        {"Paper Type", SS_CENTER, 120, 30},
        {"Ample", SS_LEFT, 10, 80},
    };
    win32::DialogTemplate t = sample();
    t.cx = 361;
    t.cy = 168;
    t.items.clear();
    int id = 300;
    for (const Case& c : cases) {
        t.items.push_back({"Static", c.text, id, c.x, 10, c.width, 8, child | c.align});
        t.items.push_back({"Static", c.text, id + 1, 10, 40, 300, 8, child | c.align});
        id += 2;
    }
    win32::registerDialog(kDialog + 1, t);
    const SIZE base{6, 13}; // the template font's base units
    win32::testing::setDialogHook([&](HWND d) {
        int n = 300;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const Ink narrow = inkOf(GetDlgItem(d, n));
            const Ink ample = inkOf(GetDlgItem(d, n + 1));
            ASSERT_GT(ample.width(), 0);
            EXPECT_NEAR(narrow.width(), ample.width(), 1) << "neither narrowed nor cut";
            // The edges of the template's box in pixels, which the text has to keep even where its
            // control grew. "Vumo Wide" starts at 252 * 6 / 4 = 378 and its box ends at 286 * 6 /
            // 4 = 429.
            const int left = c.x * base.cx / 4, right = (c.x + c.width) * base.cx / 4;
            if (c.align == SS_LEFT)
                EXPECT_NEAR(narrow.first, left, 1);
            else if (c.align == SS_RIGHT)
                EXPECT_NEAR(narrow.last, right - 1, 2);
            else
                EXPECT_NEAR(narrow.first + narrow.last, left + right, 3) << "still centred";
            n += 2;
        }
        SetDlgItemTextA(d, 300, "Vumo Wide and more"); // a longer text later gets room too
        const Ink longer = inkOf(GetDlgItem(d, 300));
        SetDlgItemTextA(d, 301, "Vumo Wide and more");
        EXPECT_NEAR(longer.width(), inkOf(GetDlgItem(d, 301)).width(), 1);
        EndDialog(d, 0);
    });
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDialog + 1), owner, Record::proc,
                    0);
}

// A caption that needs more room than its template gives never grows over a neighbour on its
// rows, even one made after it: it takes what it still lacks on its other side. A black frame
// ends just left of a right-aligned line, as in an about box.
TEST_F(Dialogs, AGrowingCaptionLeavesItsNeighboursAlone) {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    win32::DialogTemplate t = sample();
    t.cx = 169;
    t.cy = 60;
    // The frame covers units 14 to 66, pixels 21 to 99, and the tight line begins at unit 74,
    // pixel 111, so it can gain no more than 12 pixels on the left. The second line has 150 units,
    // 225 pixels, and supplies the width to match.
    t.items = {
        {"Static", "(c) 1996 Quendar Software", 300, 74, 20, 80, 12, child | SS_RIGHT},
        {"Static", "(c) 1996 Quendar Software", 301, 10, 40, 150, 12, child | SS_RIGHT},
        {"Static", "", 302, 14, 4, 52, 50, child | SS_BLACKFRAME},
    };
    win32::registerDialog(kDialog + 2, t);
    win32::testing::setDialogHook([&](HWND d) {
        const RECT frame = win32::testing::windowRectInParent(GetDlgItem(d, 302));
        const RECT line = win32::testing::windowRectInParent(GetDlgItem(d, 300));
        EXPECT_GE(line.left, frame.right) << "the frame keeps its edge";
        EXPECT_NEAR(inkOf(GetDlgItem(d, 300)).width(), inkOf(GetDlgItem(d, 301)).width(), 1)
            << "and the line its width";
        EndDialog(d, 0);
    });
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDialog + 2), owner, Record::proc,
                    0);
}

TEST_F(Dialogs, PictureDrawnIntoAFrameStaticAtPaintSurvivesTheFramesOwnPaint) {
    // A mask and a picture of 4 by 2 pixels. The mask is black over the two left columns and white
    // over the two right ones; the picture is red on the left and black on the right.
    win32::registerBitmapPixels(9101, 4, 2, 1,
                                {0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0xFFFFFF});
    win32::registerBitmapPixels(9102, 4, 2, 32,
                                {0xFF0000, 0xFF0000, 0, 0, 0xFF0000, 0xFF0000, 0, 0});
    int paints = 0;
    // Draws into the frame while the dialog handles its own WM_PAINT, as a program showing a
    // preview does. Returning 0 leaves the message to the dialog's default handling.
    Record::extra = [&](HWND d, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m != WM_PAINT)
            return 0;
        ++paints;
        HWND frame = GetDlgItem(d, kFrame);
        RECT r;
        GetClientRect(frame, &r);
        HDC dc = GetDC(frame);
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(9102));
        HBITMAP mask = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(9101));
        HGDIOBJ old = SelectObject(mem, mask);
        const int x = (r.right - 4) / 2, y = (r.bottom - 2) / 2;
        // Two steps make a transparent picture. The AND blackens the frame where the mask is black
        // and keeps it where white; the OR then adds red on the black part, and black on the rest,
        // which changes nothing.
        BitBlt(dc, x, y, 4, 2, mem, 0, 0, SRCAND);
        SelectObject(mem, picture);
        BitBlt(dc, x, y, 4, 2, mem, 0, 0, SRCPAINT);
        // Takes the picture out of the memory DC first, because GDI does not delete a bitmap that
        // is still selected.
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(mask);
        DeleteObject(picture);
        ReleaseDC(frame, dc);
        return 0;
    };
    COLORREF inside = 0, beside = 0, edge = 0;
    // Starts at -1, so the 0 expected at the end must have been counted by the step.
    int objects = -1;
    run({[&](HWND d) {
        HWND frame = GetDlgItem(d, kFrame);
        RECT r;
        GetClientRect(frame, &r);
        const int x = (r.right - 4) / 2, y = (r.bottom - 2) / 2;
        inside = win32::testing::windowPixel(frame, x, y);
        // Two columns on, under the white half of the mask.
        beside = win32::testing::windowPixel(frame, x + 2, y);
        edge = win32::testing::windowPixel(frame, 0, 0);
        objects = win32::testing::liveGdiObjects();
        EndDialog(d, 0);
    }});
    EXPECT_GE(paints, 1);
    EXPECT_EQ(inside, RGB(255, 0, 0));
    EXPECT_EQ(beside, RGB(240, 240, 240)) << "the mask's white lets the frame's background show";
    EXPECT_EQ(edge, RGB(0, 0, 0)) << "the black frame";
    EXPECT_EQ(objects, 0) << "the paint freed all it made";
}

} // namespace
