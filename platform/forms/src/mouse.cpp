// Mouse routing: from the player's mouse or a test to the front control that takes it.
#include "forms/forms.h"

#include "internal.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdlib>

namespace forms {
namespace detail {
namespace {

// Mouse events from Qt become button, shift and position values in form coordinates, which
// mousePress, mouseRelease and mouseMove route to a control or to the form. hitTest picks the
// target and fireMouse calls its handler with coordinates local to it. A press is remembered in
// FormImpl, so the matching release and any moves with a button held go to the same target, and
// the release decides whether it was a click.
int buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return vbLeftButton;
    case Qt::RightButton:
        return vbRightButton;
    case Qt::MiddleButton:
        return vbMiddleButton;
    default:
        return 0;
    }
}

// Several buttons can be held during a move, so this combines them into a mask, where buttonOf
// names the single button that caused an event.
int buttonsOf(Qt::MouseButtons b) {
    int r = 0;
    if (b & Qt::LeftButton)
        r |= vbLeftButton;
    if (b & Qt::RightButton)
        r |= vbRightButton;
    if (b & Qt::MiddleButton)
        r |= vbMiddleButton;
    return r;
}

int shiftOf(Qt::KeyboardModifiers m) {
    int r = 0;
    if (m & Qt::ShiftModifier)
        r |= vbShiftMask;
    if (m & Qt::ControlModifier)
        r |= vbCtrlMask;
    if (m & Qt::AltModifier)
        r |= vbAltMask;
    return r;
}

// Shown and enabled, in a shown and enabled panel: it would take the mouse where it stands.
bool stillTakesMouse(Control& c) {
    // Climbs from the control through its enclosing frames and ends at the first parent that is no
    // frame. One hidden or disabled frame on the way makes the answer false.
    for (Control* at = &c;;) {
        if (!at->Visible || !at->Enabled || !peerOf(*at).takesMouse())
            return false;
        auto* frame = dynamic_cast<Frame*>(&at->Parent());
        if (frame == nullptr)
            return true;
        at = frame;
    }
}

QPoint originOf(Form& f, Object* target) {
    if (target == &f)
        return QPoint(0, 0);
    // The cast relies on a target being either the form itself or a control; hitTest yields
    // nothing else but nullptr.
    return formPosition(*static_cast<Control*>(target));
}

void fireMouse(Form& f, Object* target, const MouseHandler Control::*member,
               const MouseHandler Form::*formMember, int button, int shift, int x, int y) {
    if (target == nullptr || f.isUnloaded())
        return;
    // Handlers get positions relative to their own corner: for a control at 100, 40 in the form, a
    // press at 110, 45 arrives as 10, 5.
    const QPoint o = originOf(f, target);
    const float lx = float(x - o.x()), ly = float(y - o.y());
    if (target == &f) {
        const MouseHandler& h = f.*formMember;
        if (h)
            h(button, shift, lx, ly);
        return;
    }
    auto* c = static_cast<Control*>(target);
    if (dynamic_cast<CommandButton*>(c) != nullptr || dynamic_cast<TextBox*>(c) != nullptr)
        return; // the real widget handles its own input
    const MouseHandler& h = c->*member;
    if (h)
        h(button, shift, lx, ly);
}

void updatePointer(Form& f, const Hit& h) {
    int pointer = h.pointerOwner ? int(h.pointerOwner->MousePointer) : int(f.MousePointer);
    // A control left at the default pointer takes on the form's.
    if (pointer == vbDefault)
        pointer = f.MousePointer;
    QWidget* s = Access::surface(f);
    const Qt::CursorShape shape = pointer == vbCrosshair ? Qt::CrossCursor : Qt::ArrowCursor;
    if (s->cursor().shape() != shape)
        s->setCursor(shape);
}

} // namespace

// ---- what the mouse is over --------------------------------------------------------------------

Hit hitTest(Container& c, Object* self, int x, int y) {
    // The first child that contains the point wins, so the order of controls() decides between
    // overlapping ones.
    for (Control* child : c.controls()) {
        if (!child->Visible || !peerOf(*child).takesMouse())
            continue;
        // The right and bottom edges are exclusive: Left 10 and Width 20 cover x from 10 to 29.
        if (x < child->Left || y < child->Top || x >= child->Left + child->Width ||
            y >= child->Top + child->Height)
            continue;
        // A disabled control gives no target, so nothing behind it gets the input either, but it
        // still sets the pointer shape.
        if (!child->Enabled)
            return Hit{nullptr, child};
        if (auto* frame = dynamic_cast<Frame*>(child)) {
            // Children of a frame are placed relative to it, so the point is shifted first. If
            // none of them is hit, the frame itself becomes the target.
            Hit h = hitTest(*frame, frame, x - child->Left, y - child->Top);
            if (h.pointerOwner == nullptr)
                h.pointerOwner = frame;
            return h;
        }
        return Hit{child, child};
    }
    return Hit{self, nullptr};
}

// ---- press, release, move --------------------------------------------------------------------

void mousePress(Form& f, int x, int y, int button, int shift) {
    if (f.isUnloaded())
        return;
    FormGuard guard(f);
    const Hit h = hitTest(f, &f, x, y);
    FormImpl& fi = implOf(f);
    // Stored before the handler runs, so it holds even if OnMouseDown moves or hides the control.
    fi.pressed = h.target;
    fi.pressedButton = button;
    fi.pressX = x;
    fi.pressY = y;
    fireMouse(f, h.target, &Control::OnMouseDown, &Form::OnMouseDown, button, shift, x, y);
}

void mouseRelease(Form& f, int x, int y, int button, int shift) {
    if (f.isUnloaded())
        return;
    FormGuard guard(f);
    FormImpl& fi = implOf(f);
    // Taken and cleared before any handler runs, so a second release without a new press does
    // nothing.
    Object* pressed = fi.pressed;
    fi.pressed = nullptr;
    if (pressed == nullptr)
        return;
    fireMouse(f, pressed, &Control::OnMouseUp, &Form::OnMouseUp, button, shift, x, y);
    // OnMouseUp may have unloaded the form, in which case no click follows.
    if (button != vbLeftButton || f.isUnloaded())
        return;
    const Hit h = hitTest(f, &f, x, y);
    // A pointer that stayed where it pressed clicks what it pressed, even when that control
    // moved away meanwhile: a falling target is hit by a click on it, however short its ticks.
    const int still = QApplication::startDragDistance();
    const bool stayed = std::abs(x - fi.pressX) <= still && std::abs(y - fi.pressY) <= still;
    // A click needs the release over the pressed target, or a pointer that stayed put while the
    // pressed control can still take the mouse. With a distance of 10, a press at 50, 50 and a
    // release at 53, 48 counts as staying. The form gets no such allowance: a control now under
    // the pointer cancels its click.
    if (h.target != pressed &&
        !(stayed && pressed != &f && stillTakesMouse(*static_cast<Control*>(pressed))))
        return;
    if (pressed == &f) {
        if (f.OnClick)
            f.OnClick();
        return;
    }
    auto* c = static_cast<Control*>(pressed);
    if (dynamic_cast<TextBox*>(c) != nullptr)
        return;
    if (c->OnClick)
        c->OnClick();
}

void mouseMove(Form& f, int x, int y, int button, int shift) {
    if (f.isUnloaded())
        return;
    FormGuard guard(f);
    const Hit h = hitTest(f, &f, x, y);
    updatePointer(f, h);
    // While a button is held the control that took the press keeps the mouse.
    FormImpl& fi = implOf(f);
    Object* target = (button != 0 && fi.pressed != nullptr) ? fi.pressed : h.target;
    fireMouse(f, target, &Control::OnMouseMove, &Form::OnMouseMove, button, shift, x, y);
}

// ---- the player's mouse --------------------------------------------------------------------

QPoint Surface::toForm(QPoint p) const {
    // The form's client area already uses form coordinates. Any other container is taken to be a
    // frame, whose position in the form is added.
    if (&container_ == static_cast<Container*>(&form_))
        return p;
    return p + formPosition(static_cast<Frame&>(container_));
}

void Surface::mousePressEvent(QMouseEvent* e) {
    const QPoint p = toForm(e->position().toPoint());
    mousePress(form_, p.x(), p.y(), buttonOf(e->button()), shiftOf(e->modifiers()));
}

void Surface::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = toForm(e->position().toPoint());
    mouseRelease(form_, p.x(), p.y(), buttonOf(e->button()), shiftOf(e->modifiers()));
}

void Surface::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = toForm(e->position().toPoint());
    // Qt reports no single button for a move, so the held buttons are passed instead.
    mouseMove(form_, p.x(), p.y(), buttonsOf(e->buttons()), shiftOf(e->modifiers()));
}

} // namespace detail
} // namespace forms
