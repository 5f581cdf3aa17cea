// Placeholder bodies so the layer links while its parts are built; each is replaced by the real one.
#include "win32/windows.h"
#include "win32/resources.h"
#include "win32/testing.h"

#include <cstdarg>
#include <cstdio>

// Gives the dialog calls bodies that ignore their arguments and return zero, which a caller reads
// as FALSE, no text or a zero value. Output parameters are left untouched: GetDlgItemTextA writes
// no terminator and GetDlgItemInt doesn't set its BOOL, so a caller can't rely on either having
// been filled in.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return 0; }
BOOL WINAPI EndDialog(HWND, INT_PTR) { return 0; }
LRESULT WINAPI SendDlgItemMessageA(HWND, int, UINT, WPARAM, LPARAM) { return 0; }
BOOL WINAPI SetDlgItemInt(HWND, int, UINT, BOOL) { return 0; }
UINT WINAPI GetDlgItemInt(HWND, int, BOOL*, BOOL) { return 0; }
BOOL WINAPI SetDlgItemTextA(HWND, int, LPCSTR) { return 0; }
UINT WINAPI GetDlgItemTextA(HWND, int, LPSTR, int) { return 0; }
BOOL WINAPI CheckDlgButton(HWND, int, UINT) { return 0; }
UINT WINAPI IsDlgButtonChecked(HWND, int) { return 0; }
BOOL WINAPI CheckRadioButton(HWND, int, int, int) { return 0; }
LRESULT WINAPI DefDlgProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL WINAPI IsDialogMessageA(HWND, LPMSG) { return 0; }
BOOL WINAPI MapDialogRect(HWND, LPRECT) { return 0; }
LONG WINAPI GetDialogBaseUnits(void) { return 0; }

namespace win32 {
} // namespace win32

namespace win32::testing {
// The hook is taken by value and dropped when the call returns, so it is not kept or run.
void setDialogHook(std::function<void(HWND dialog)>) {}
} // namespace win32::testing
