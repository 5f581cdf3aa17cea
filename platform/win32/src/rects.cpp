// Rectangle arithmetic: SetRect, IntersectRect, UnionRect, OffsetRect and the rest.
#include "core.h"

#include <algorithm>

using namespace win32::core;

// Answers the Win32 rectangle calls on half-open rectangles, whose right and bottom edges lie just
// outside, with emptiness and overlap left to the core helpers. A null pointer gives FALSE, except
// in IsRectEmpty, which counts it as empty.
BOOL WINAPI SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL WINAPI SetRectEmpty(LPRECT r) {
    return SetRect(r, 0, 0, 0, 0);
}
BOOL WINAPI IsRectEmpty(const RECT* r) {
    return !r || rectEmpty(*r);
}
BOOL WINAPI PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL WINAPI IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b)
        return FALSE;
    *d = intersect(*a, *b);
    return !rectEmpty(*d);
}
BOOL WINAPI UnionRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b)
        return FALSE;
    // An empty operand adds nothing: (0,0,0,0) joined with (5,5,9,9) gives (5,5,9,9), not a box
    // stretched to the origin.
    if (rectEmpty(*a))
        *d = *b;
    else if (rectEmpty(*b))
        *d = *a;
    else
        *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                  std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    return !rectEmpty(*d);
}
BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
// Both sides move, so the width grows by twice dx; negative values shrink it.
BOOL WINAPI InflateRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
