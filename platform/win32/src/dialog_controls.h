// What the dialog manager and the dialog controls share: the dialog look, groups and button state.
#pragma once

#include "controls.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>

#include <functional>
#include <string>
#include <vector>

namespace win32::controls {

extern const QColor kFace;
QFont dialogFont();
QPalette dialogPalette();
// Paints a control's whole surface with Qt, then shows it.
void paintSurface(HWND hwnd, const std::function<void(QPainter&, const QRect&)>& draw,
                  bool fill = true);
QString qtext(const std::string& s);
std::string lower(std::string s);
// Sends WM_COMMAND with code to the control's parent.
void notifyParent(HWND hwnd, WORD code);

// Groups and tab order.
std::vector<HWND> siblings(HWND dialog);
bool usable(HWND h); // visible and enabled
// The controls of h's group: from the last WS_GROUP control at or before it to the next one.
std::vector<HWND> groupOf(HWND h);
DWORD buttonType(HWND h); // 0xFFFF when h is no button
bool isAutoRadio(HWND h);
bool isPushButton(HWND h);

// Buttons.
void setCheck(HWND h, UINT check);
// What a click does: automatic buttons change their own state, then the parent hears of it.
void clickButton(HWND h);

LRESULT CALLBACK buttonProc(HWND h, UINT m, WPARAM wp, LPARAM lp);
LRESULT CALLBACK staticProc(HWND h, UINT m, WPARAM wp, LPARAM lp);
// Gives a one-line caption the room its text takes, beside its neighbours (static.cpp).
void fitStaticText(HWND h);
LRESULT CALLBACK trackProc(HWND h, UINT m, WPARAM wp, LPARAM lp);

} // namespace win32::controls
