// Test hooks of the whole layer: reset, help requests and pictures saved for looking at.
#include "controls.h"

#include "host/testing.h"
#include "host/window.h"
#include "win32/testing.h"

#include <QImage>

namespace win32::testing {

namespace {

std::function<void(HWND)>& dialogHook() {
    static std::function<void(HWND)> hook;
    return hook;
}

// The test's input while a modal dialog is open: messages are pumped, then the dialog hook acts on
// the newest dialog, or with no hook the dialog is cancelled as Esc would.
void addDialogInputSource() {
    static const int id = host::testing::addInputSource(
        [] {
            HWND dlg = dialogs::activeModal();
            if (!dlg)
                return false;
            pumpMessages();
            if (dialogs::activeModal() != dlg)
                return true;
            if (auto hook = dialogHook())
                hook(dlg);
            else
                dialogs::cancel(dlg);
            return true;
        },
        "the dialog hook on a modal dialog");
    (void)id;
}

} // namespace

void reset() {
    host::testing::useVirtualClock();
    core::installPresenter();
    dialogs::reset();
    dialogHook() = nullptr;
    addDialogInputSource();
    core::resetTimers();
    core::resetWindows();
    core::destroyAllGdi();
    controls::registerClasses();
    core::helpLog().clear();
    host::closeHelpViewer();
    host::testing::clearRecords();
}

const std::vector<HelpRequest>& helpRequests() {
    static std::vector<HelpRequest> copy;
    copy.clear();
    for (const core::HelpRecord& r : core::helpLog())
        copy.push_back(HelpRequest{r.file, r.command, r.data, r.fileReadable, r.text});
    return copy;
}
void clearHelpRequests() {
    core::helpLog().clear();
}

bool saveWindowPng(HWND hwnd, const std::string& path) {
    core::Window* w = core::window(hwnd);
    if (!w)
        return false;
    const core::Surface& s = w->parent == 0 ? core::composed(w->id) : w->surface;
    if (s.width <= 0 || s.height <= 0)
        return false;
    QImage img(reinterpret_cast<const uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
               QImage::Format_RGB32);
    return img.save(QString::fromStdString(path));
}

void setDialogHook(std::function<void(HWND dialog)> hook) {
    dialogHook() = std::move(hook);
}

} // namespace win32::testing
