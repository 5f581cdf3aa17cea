// The forms run time: forms, their controls, menus, timers, pictures and the needle gauge.
// Game code includes this (and forms/runtime.h, which it pulls in); it never sees Qt. How
// controls paint and take input lives in the run time's own sources.
// Style and a short example: platform/forms/README.md.
#pragma once

#include "forms/property.h"
#include "forms/runtime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace forms {

class Form;
class Control;

namespace detail {
class Peer;      // how a control paints, takes the mouse and follows its properties
class Surface;   // the area a container draws its children on
struct FormImpl; // a form's window, menu bar, timers and mouse state
struct Access;   // the run time's way in to the members below
} // namespace detail

// ---- colours -------------------------------------------------------------------------------
// Colours are packed as red | green << 8 | blue << 16. Values with the top bit set name a colour
// of the desktop scheme, looked up when drawn.
using Color = std::uint32_t;
constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr Color vbBlack = RGB(0, 0, 0);
constexpr Color vbWhite = RGB(255, 255, 255);
constexpr Color vbRed = RGB(255, 0, 0);
constexpr Color vbNavy = RGB(0, 0, 128);
constexpr Color vbWindowBackground = 0x80000005;
constexpr Color vbWindowText = 0x80000008;
constexpr Color vbButtonFace = 0x8000000F;
constexpr Color vbButtonText = 0x80000012;

// ---- settings ------------------------------------------------------------------------------
constexpr int vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2;     // Alignment
constexpr int vbTransparent = 0, vbOpaque = 1;                         // BackStyle
constexpr int vbBSNone = 0, vbFixedSingle = 1;                         // BorderStyle
constexpr int vbDefault = 0, vbArrow = 1, vbCrosshair = 2;             // MousePointer
constexpr int vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4; // mouse Button
constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;          // mouse Shift
constexpr int vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2; // UnloadMode

// ---- pictures --------------------------------------------------------------------------------
// A picture is a shared handle: copying it (`Image7[i].Picture = Image1.Picture`) shares the very
// same picture object, and == compares identity, never pixels. The default picture is empty.
class Picture {
  public:
    Picture() = default;
    bool empty() const { return data_ == nullptr; }
    // 0 for the empty picture; otherwise unique to this picture object for the whole run.
    long Handle() const;
    int Width() const;
    int Height() const;
    friend bool operator==(const Picture& a, const Picture& b) { return a.data_ == b.data_; }

    struct Data; // the pixels

  private:
    friend struct detail::Access;
    explicit Picture(std::shared_ptr<const Data> d) : data_(std::move(d)) {}
    std::shared_ptr<const Data> data_;
};

// The empty picture.
Picture LoadPicture();
// A new picture object from an SVG (Qt resource such as ":/kestavor/field.svg", or a file) or a
// raster image, at its own size or rendered at width x height pixels. Unreadable: empty.
Picture LoadPicture(const std::string& path);
Picture LoadPicture(const std::string& path, int width, int height);

// ---- events ----------------------------------------------------------------------------------
using ClickHandler = std::function<void()>;
// Button and Shift as the masks above; X and Y in pixels from the control's top-left corner.
using MouseHandler = std::function<void(int Button, int Shift, float X, float Y)>;

// Holds controls in stacking order, front first: a form's client area or a frame.
class Container {
  public:
    virtual ~Container() = default;
    virtual Form& form() = 0;
    // Front first. A control constructed later stands behind those constructed before it.
    const std::vector<Control*>& controls() const { return children_; }

  protected:
    Container() = default;

  private:
    friend class Control;
    friend struct detail::Access;
    std::vector<Control*> children_;
    detail::Surface* surface_ = nullptr;
};

// What every visible control has. Positions are pixels from the container's top-left corner.
class Control : public Object {
  public:
    ~Control() override;

    Prop<int> Left{this, 0};
    Prop<int> Top{this, 0};
    Prop<int> Width{this, 0};
    Prop<int> Height{this, 0};
    Prop<bool> Visible{this, true};
    Prop<bool> Enabled{this, true};
    Prop<int> MousePointer{this, vbDefault};

    ClickHandler OnClick;
    MouseHandler OnMouseDown;
    MouseHandler OnMouseUp;
    MouseHandler OnMouseMove;

    // Left, Top, and, when given (0 or more), Width and Height.
    void Move(int left, int top, int width = -1, int height = -1);
    // 0 brings the control to the front of its container, 1 sends it to the back.
    void ZOrder(int position = 0);
    // Index within its control array; -1 when it is not in one.
    int Index() const { return index_; }
    Container& Parent() const { return *parent_; }
    Form& form() const { return parent_->form(); }

  protected:
    // Each kind of control gives itself its peer in its constructor.
    explicit Control(Container& parent);

  private:
    friend struct detail::Access;
    template <class T> friend class ControlArray;
    void propertyChanged(const void* which) override;
    Container* parent_;
    std::unique_ptr<detail::Peer> peer_;
    int index_ = -1;
    // The area last handed to the surface to repaint: what the screen shows of the control once
    // that repaint is done. Changes between two paints only mark the control damaged; the
    // surface is told of the old and the new area once, when it paints.
    int shownX_ = 0, shownY_ = 0, shownW_ = 0, shownH_ = 0;
    bool damaged_ = false;
};

// Text-bearing controls: the font by name, size in points (drawn at 96 dpi) and weight.
// "MS Sans Serif" draws as a sans, "MS Serif" as a serif of similar size.
class TextControl : public Control {
  public:
    using Control::Control;
    Prop<std::string> FontName{this, "MS Sans Serif"};
    Prop<double> FontSize{this, 8.25};
    Prop<bool> FontBold{this, false};
    // All three at once.
    void SetFont(const std::string& name, double points, bool bold);
};

class Label : public TextControl {
  public:
    explicit Label(Container& parent);
    Prop<std::string> Caption{this, ""};
    Prop<int> Alignment{this, vbLeftJustify};
    Prop<int> BackStyle{this, vbOpaque};
    Prop<int> BorderStyle{this, vbBSNone};
    Prop<Color> BackColor{this, vbButtonFace};
    Prop<Color> ForeColor{this, vbWindowText};
    // The caption always wraps at word breaks within the width. AutoSize fits the size to the
    // caption: with WordWrap the height grows and the width stays, without it one line decides.
    Prop<bool> WordWrap{this, false};
    Prop<bool> AutoSize{this, false};
};

// A picture holder. Without Stretch, a non-empty picture given to it sizes the image to the
// picture (the empty picture keeps the size); with Stretch the picture fills the image's size.
class Image : public Control {
  public:
    explicit Image(Container& parent);
    Prop<forms::Picture> Picture{this, forms::Picture()};
    Prop<bool> Stretch{this, false};
    Prop<int> BorderStyle{this, vbBSNone};
};

// A box with a background, an optional 1-pixel border and a picture inside it, from its
// top-left corner (inside the border). AutoSize sizes it to the picture plus the border.
class PictureBox : public Control {
  public:
    explicit PictureBox(Container& parent);
    Prop<forms::Picture> Picture{this, forms::Picture()};
    Prop<bool> AutoSize{this, false};
    Prop<int> BorderStyle{this, vbFixedSingle};
    Prop<Color> BackColor{this, vbButtonFace};
};

// A rectangle outline; takes no mouse.
class Shape : public Control {
  public:
    explicit Shape(Container& parent);
    Prop<Color> BorderColor{this, vbWindowText};
    Prop<int> BorderWidth{this, 1};
};

// A line from (X1, Y1) to (X2, Y2), BorderWidth pixels thick with square-cut ends; takes no mouse.
// Left, Top, Width and Height mean nothing for it.
class Line : public Control {
  public:
    explicit Line(Container& parent);
    Prop<int> X1{this, 0};
    Prop<int> Y1{this, 0};
    Prop<int> X2{this, 0};
    Prop<int> Y2{this, 0};
    Prop<Color> BorderColor{this, vbWindowText};
    Prop<int> BorderWidth{this, 1};
};

// A panel with children of its own, placed from its top-left corner. Hidden, it hides them;
// disabled, they take no mouse.
class Frame : public TextControl, public Container {
  public:
    explicit Frame(Container& parent);
    Prop<std::string> Caption{this, ""};
    Prop<Color> BackColor{this, vbButtonFace};
    Prop<Color> ForeColor{this, vbWindowText};
    Prop<int> BorderStyle{this, vbFixedSingle};

    Form& form() override { return Control::form(); }
};

class CommandButton : public TextControl {
  public:
    explicit CommandButton(Container& parent);
    Prop<std::string> Caption{this, ""};
};

// One line of editable text. Text follows the player's typing.
class TextBox : public TextControl {
  public:
    explicit TextBox(Container& parent);
    Prop<std::string> Text{this, ""};
    Prop<int> Alignment{this, vbLeftJustify};
    Prop<int> BorderStyle{this, vbFixedSingle};
    Prop<Color> BackColor{this, vbWindowBackground};
    Prop<Color> ForeColor{this, vbWindowText};
    ClickHandler OnChange;

    // Takes the keyboard focus with the whole text selected, as tabbing into the box does.
    void SetFocus();
};

// The needle gauge: a half dial from Min (lower left) over the top to Max (lower right) with a
// needle; a value beyond the range stands pinned at its end. Draws no numbers.
class Gauge : public Control {
  public:
    explicit Gauge(Container& parent);
    Prop<int> Value{this, 0};
    Prop<int> Min{this, 0};
    Prop<int> Max{this, 30};
    Prop<Color> BackColor{this, vbNavy};
    Prop<Color> ForeColor{this, vbWindowText};
};

// A timer of its form. It ticks every Interval ms while Enabled and Interval > 0; enabling it or
// changing the interval starts the count afresh. It stops for good when its form unloads.
class Timer : public Object {
  public:
    explicit Timer(Container& parent);
    ~Timer() override;
    Prop<bool> Enabled{this, true};
    Prop<int> Interval{this, 0};
    ClickHandler OnTimer;

  private:
    friend struct detail::Access;
    void propertyChanged(const void* which) override;
    void restart();
    void stop();
    Form* form_;
    int timerId_ = 0;
};

// A menu-bar entry (parent: the form) or an item of one (parent: a menu). A caption of "-" makes
// a separator; "&" marks the access key. A menu-bar entry with no items is itself the command.
class Menu : public Object {
  public:
    Menu(Form& parent, const std::string& caption);
    Menu(Menu& parent, const std::string& caption);
    ~Menu() override;
    Prop<std::string> Caption;
    Prop<bool> Enabled{this, true};
    Prop<bool> Visible{this, true};
    ClickHandler OnClick;

    // The items of a menu-bar entry, top first.
    const std::vector<Menu*>& items() const { return items_; }

  private:
    friend struct detail::Access;
    void propertyChanged(const void* which) override;
    Form* form_;
    Menu* parentMenu_ = nullptr;
    std::vector<Menu*> items_;
};

// Controls of one kind sharing a name, indexed from 0: `Image7[i]` (or `Image7(i)`). The array's
// events carry the index first.
template <class T> class ControlArray {
  public:
    ControlArray(Container& parent, int count) {
        for (int i = 0; i < count; ++i) {
            auto c = std::make_unique<T>(parent);
            static_cast<Control&>(*c).index_ = i;
            c->OnClick = [this, i] {
                if (OnClick)
                    OnClick(i);
            };
            c->OnMouseDown = [this, i](int b, int s, float x, float y) {
                if (OnMouseDown)
                    OnMouseDown(i, b, s, x, y);
            };
            c->OnMouseUp = [this, i](int b, int s, float x, float y) {
                if (OnMouseUp)
                    OnMouseUp(i, b, s, x, y);
            };
            c->OnMouseMove = [this, i](int b, int s, float x, float y) {
                if (OnMouseMove)
                    OnMouseMove(i, b, s, x, y);
            };
            items_.push_back(std::move(c));
        }
    }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    T& operator[](int i) { return *items_.at(static_cast<std::size_t>(i)); }
    T& operator()(int i) { return (*this)[i]; }
    int Count() const { return static_cast<int>(items_.size()); }
    int UBound() const { return Count() - 1; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

    std::function<void(int Index)> OnClick;
    std::function<void(int Index, int Button, int Shift, float X, float Y)> OnMouseDown;
    std::function<void(int Index, int Button, int Shift, float X, float Y)> OnMouseUp;
    std::function<void(int Index, int Button, int Shift, float X, float Y)> OnMouseMove;

  private:
    std::vector<std::unique_ptr<T>> items_;
};

// A top-level window of fixed size: caption, border, icon, menu bar, then a client area of exactly
// ScaleWidth x ScaleHeight pixels. Derive from it; its constructor makes the design state.
class Form : public Object, public Container {
  public:
    Form();
    ~Form() override;

    Prop<std::string> Caption{this, ""};
    Prop<Color> BackColor{this, vbButtonFace};
    // Drawn from the client area's top-left corner, under every control.
    Prop<forms::Picture> Picture{this, forms::Picture()};
    Prop<forms::Picture> Icon{this, forms::Picture()};
    // The outer window's top-left corner on the screen.
    Prop<int> Left{this, 0};
    Prop<int> Top{this, 0};
    // Outer size: border, caption and menu bar included. Kept up to date by the form.
    ReadOnly<int> Width;
    ReadOnly<int> Height;
    // Client size.
    ReadOnly<int> ScaleWidth;
    ReadOnly<int> ScaleHeight;
    // Close box and window menu; minimise button. Without a control box the player cannot
    // close the window.
    Prop<bool> ControlBox{this, true};
    Prop<bool> MinButton{this, false};
    Prop<int> MousePointer{this, vbDefault};
    // Show() and Hide() set it.
    Prop<bool> Visible{this, false};

    // The client area's size; the outer size follows.
    void SetClientSize(int width, int height);
    // Shows the form in front, active; a form already shown comes to the front again.
    void Show();
    void Hide();

    // Runs once when the form loads (Load<F>() or forms::LoadForm), before it is first shown.
    ClickHandler OnLoad;
    // Before the form unloads: set Cancel to a non-zero value to keep it. UnloadMode is
    // vbFormControlMenu for the close box, vbFormCode for Unload().
    std::function<void(int& Cancel, int UnloadMode)> OnQueryUnload;
    std::function<void(int& Cancel)> OnUnload;
    // The bare client area: no control that takes the mouse is there.
    ClickHandler OnClick;
    MouseHandler OnMouseDown;
    MouseHandler OnMouseUp;
    MouseHandler OnMouseMove;

    bool isUnloaded() const;

    Form& form() override { return *this; }

  private:
    friend struct detail::Access;
    friend struct detail::FormImpl;
    void propertyChanged(const void* which) override;
    // Width, Height, ScaleWidth and ScaleHeight from the client size, menu bar and frame.
    void updateOuterSize();
    std::unique_ptr<detail::FormImpl> impl_;
};

// ---- loading and unloading -------------------------------------------------------------------
// At most one loaded instance per form class.
namespace detail {
Form* findForm(std::type_index type);
void adoptForm(std::type_index type, std::unique_ptr<Form> form);
} // namespace detail

// The loaded instance of F, or nullptr.
template <class F> F* Loaded() {
    return static_cast<F*>(detail::findForm(typeid(F)));
}

// The loaded instance of F; when none is loaded, a fresh one in its design state is made and its
// OnLoad runs. It is not shown: call Show().
template <class F> F& Load() {
    if (F* f = Loaded<F>())
        return *f;
    auto made = std::make_unique<F>();
    F& f = *made;
    detail::adoptForm(typeid(F), std::move(made));
    return f;
}

// Runs OnQueryUnload (vbFormCode) and OnUnload; unless one cancels, hides the form, stops its
// timers and forgets it (Loaded<F>() is then nullptr). The object itself is deleted once no
// handler of it is running any more, so a handler may unload its own form and return.
// Returns whether the form unloaded.
bool Unload(Form& form);
// Number of loaded forms.
int FormsCount();

// Starts the forms run time (the Qt application). Call first in main().
void Initialize(int& argc, char** argv);
// Serves events until no form is loaded any more; returns the exit code 0.
int Run();

} // namespace forms
