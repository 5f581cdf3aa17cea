/*
 * Implements the forms library on Qt widgets: pictures, painted and widget-backed controls,
 * timers, menus, forms and mouse dispatch. A property change reaches propertyChanged, which
 * repaints the control's old and new place and then lets the control adapt in changed. Surfaces
 * paint their container's controls back to front and turn Qt mouse events into form coordinates
 * for the dispatch functions, which find the target and run its handlers. A FormGuard is held
 * while handlers run, so an unloaded form moves to a dying list and is deleted only when none is
 * active.
 */
#include "forms/forms.h"
#include "forms/testing.h"

#include "host/host.h"

#include "internal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QSvgRenderer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace forms {

// ---- pictures --------------------------------------------------------------------------------

long Picture::Handle() const { return data_ ? data_->id : 0; }
int Picture::Width() const { return data_ ? data_->image.width() : 0; }
int Picture::Height() const { return data_ ? data_->image.height() : 0; }

// An empty picture: handle, width and height are all 0, and nothing is drawn for it.
Picture LoadPicture() { return Picture(); }

namespace {

// Without a usable size the file's own default size applies. A null image means that the file
// could not be read or has no size at all.
QImage renderSvg(const QString& file, QSize size) {
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) return QImage();
    if (!size.isValid() || size.isEmpty()) size = renderer.defaultSize();
    if (size.isEmpty()) return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
    return image;
}

} // namespace

// Returns the picture at the given pixel size, keeping scaled copies so that repeated paints do
// not scale again. Use the reference before asking for another size, since that can change the
// list it points into.
const QImage& Picture::Data::at(QSize size) const {
    if (size == image.size() || size.isEmpty()) return image;
    for (const QImage& s : sized)
        if (s.size() == size) return s;
    // A few sizes at most are ever asked of one picture (the chickens: 25 and 26 wide).
    if (sized.size() >= 4) sized.erase(sized.begin());
    // A vector picture is drawn afresh at the new size and stays sharp; a bitmap, or a vector file
    // that no longer renders, is scaled from the loaded image.
    QImage made = svgFile.isEmpty() ? QImage() : renderSvg(svgFile, size);
    if (made.isNull()) made = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    sized.push_back(std::move(made));
    return sized.back();
}

// The two -1 values ask for the picture's own size.
Picture LoadPicture(const std::string& path) { return LoadPicture(path, -1, -1); }

// Gives an empty picture when the file cannot be loaded. The size applies only if both width and
// height are positive.
Picture LoadPicture(const std::string& path, int width, int height) {
    host::ensureApp();
    static long nextId = 1;
    // A path starting with ":/" names a resource compiled into the program and must reach Qt
    // unchanged; other paths go through nativePath.
    const QString file =
        QString::fromStdString(path.rfind(":/", 0) == 0 ? path : nativePath(path));
    QImage image;
    const bool svg = file.endsWith(".svg", Qt::CaseInsensitive);
    if (svg) {
        image = renderSvg(file, width > 0 && height > 0 ? QSize(width, height) : QSize());
        if (image.isNull()) return Picture();
    } else {
        if (!image.load(file)) return Picture();
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (width > 0 && height > 0 && image.size() != QSize(width, height))
            image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    auto data = std::make_shared<Picture::Data>();
    data->image = std::move(image);
    // Numbers start at 1, so a loaded picture's handle differs from the 0 of an empty one.
    data->id = nextId++;
    // Kept so that Data::at can render the file again at other sizes.
    if (svg) data->svgFile = file;
    return Picture(std::move(data));
}

// ---- colours and fonts -----------------------------------------------------------------------

QColor toQColor(Color c) {
    // The top bit marks a desktop colour, whose low byte selects a palette entry; unlisted numbers
    // get the window colour.
    if (c & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (c & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x08: return pal.color(QPalette::WindowText);
        case 0x0F: return pal.color(QPalette::Button);
        case 0x12: return pal.color(QPalette::ButtonText);
        default: return pal.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte: 0xFF8000 becomes red 0, green 128, blue 255.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Chooses between two font families by name and sizes in pixels: 12 points become 12 * 96 / 72 =
// 16 pixels. The size is at least 1, as Qt rejects a pixel size of 0.
QFont makeFont(const std::string& name, double points, bool bold) {
    QFont f;
    const QString n = QString::fromStdString(name).toLower();
    // The test for "sans" matters because "sans-serif" contains "serif" too.
    if (n.contains("serif") && !n.contains("sans")) {
        f.setFamilies({"Liberation Serif", "DejaVu Serif", "serif"});
        f.setStyleHint(QFont::Serif);
    } else {
        f.setFamilies({"Liberation Sans", "DejaVu Sans", "sans-serif"});
        f.setStyleHint(QFont::SansSerif);
    }
    // Points at 96 dots per inch, so layouts come out as designed whatever the screen.
    f.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    f.setBold(bold);
    return f;
}

// ---- the form registry -----------------------------------------------------------------------

namespace {

// Owns the forms. Those in loaded count as open and keep Run going; those in dying are unloaded
// and wait for their handlers to return.
struct Registry {
    std::vector<std::pair<std::type_index, std::unique_ptr<Form>>> loaded;
    std::vector<std::unique_ptr<Form>> dying;
    bool flushQueued = false;
    // At exit Qt's own globals may already be gone: leave the windows to the system.
    ~Registry() {
        // Giving up ownership on purpose: the destructors would touch widgets.
        for (auto& entry : loaded) (void)entry.second.release();
        for (auto& f : dying) (void)f.release();
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

void flushDying();
void queueFlush();

} // namespace

// ---- form internals --------------------------------------------------------------------------

class FormWindow : public QWidget {
public:
    explicit FormWindow(Form& f) : QWidget(nullptr), form_(f) {}

protected:
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        learnFrame();
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        learnFrame();
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        // A form without a minimise button that the window manager minimises anyway (some draw
        // the button regardless of the hints) comes straight back.
        if (e->type() == QEvent::WindowStateChange && isMinimized() && !form_.MinButton) {
            // By the time the timer fires, the window may have been deleted or restored, so both
            // are tested again.
            QPointer<FormWindow> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self && self->isMinimized()) self->showNormal();
            });
        }
    }
    void closeEvent(QCloseEvent* e) override {
        // The form decides; Qt never closes or deletes the window by itself.
        e->ignore();
        // Without a control box there is no way to close the form from the desktop, so the request
        // is dropped.
        if (!form_.ControlBox) return;
        detail::unloadForm(form_, vbFormControlMenu);
    }

private:
    void learnFrame();
    Form& form_;
};

// The state behind one Form. The mouse dispatch, menu, timer and unload code all work on it.
struct Form::Impl {
    Form* self = nullptr;
    FormWindow* window = nullptr;
    QMenuBar* menuBar = nullptr;
    Surface* client = nullptr;
    int clientW = 0;
    int clientH = 0;
    std::vector<Menu*> topMenus;
    std::vector<Menu*> allMenus;
    std::vector<Timer*> timers;
    // Holds the entries as last built. It is emptied with the menu bar, because the actions in it
    // do not outlive that.
    std::map<const Menu*, QAction*> actions;
    // Set when the entries no longer match the menus; updateOuterSize or the end of a menu handler
    // then rebuilds them.
    bool menusDirty = false;
    // Counts menu handlers now running; while it is above 0 the actions must not be rebuilt.
    int menuDepth = 0;
    bool unloaded = false;
    // True once Left or Top has been assigned, which stops centring at the next show.
    bool positioned = false;
    // Number of FormGuards alive on this form; it may be deleted only at 0.
    int busy = 0;
    // mouse state
    Object* pressed = nullptr;
    int pressedButton = 0;
    int pressX = 0, pressY = 0;

    void rebuildMenus();
    void applyMenu(const Menu* m);
    void triggerMenu(Menu* m);
    // Compares addresses without looking into m, so it can be asked about a menu that has already
    // been destroyed.
    bool hasMenu(const Menu* m) const {
        return std::find(allMenus.begin(), allMenus.end(), m) != allMenus.end();
    }
};

namespace {

// Deletes the dying forms that have no handler running and leaves the others for a later pass.
void flushDying() {
    Registry& r = registry();
    r.flushQueued = false;
    // Deleting a form can run no handler, but take it out first all the same.
    std::vector<std::unique_ptr<Form>> gone;
    for (auto it = r.dying.begin(); it != r.dying.end();) {
        if ((*it)->impl().busy == 0) {
            gone.push_back(std::move(*it));
            it = r.dying.erase(it);
        } else {
            ++it;
        }
    }
    gone.clear();
}

// Defers the deletion to the event loop, so that no form disappears beneath the code that unloaded
// it. Does nothing while a flush is pending or when there is no application.
void queueFlush() {
    Registry& r = registry();
    if (r.flushQueued || QCoreApplication::instance() == nullptr) return;
    r.flushQueued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { flushDying(); },
                              Qt::QueuedConnection);
}

} // namespace


// ---- Control ---------------------------------------------------------------------------------

Control::Control(Container& parent) : parent_(&parent) { parent.children_.push_back(this); }

// Uses the parent and its form, so a control has to be destroyed before either of them.
Control::~Control() {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    Form::Impl& fi = parent_->form().impl();
    // Otherwise the next release or drag would call into a destroyed control.
    if (fi.pressed == this) fi.pressed = nullptr;
}

// A negative width or height keeps the present one. Each assignment reports its own property
// change.
void Control::Move(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    if (width >= 0) Width = width;
    if (height >= 0) Height = height;
}

// Position 0 brings the control to the front, and any other value sends it to the back. The list
// runs front to back.
void Control::ZOrder(int position) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (position == 0)
        v.insert(v.begin(), this);
    else
        v.push_back(this);
    // Widgets follow the new order by being raised again; painted controls need the repaint below.
    restack(*parent_);
    parent_->surface()->update(QRect(shownX_, shownY_, shownW_, shownH_));
}

QRect Control::bounds() const { return QRect(Left, Top, Width, Height); }

void Control::propertyChanged(const void* which) {
    // Repaint where the control was and where it is now, on the surface that paints it.
    const QRect now = bounds();
    // Going from Left 10 to 30 at width 20 repaints columns 10 to 49, which clears the old image
    // and draws the new one.
    parent_->surface()->update(QRect(shownX_, shownY_, shownW_, shownH_) | now);
    // Stored before changed runs, because changed may set Width or Height and so enter this method
    // again; the inner call then starts from this rectangle.
    shownX_ = now.x(), shownY_ = now.y(), shownW_ = now.width(), shownH_ = now.height();
    changed(which);
}

void TextControl::SetFont(const std::string& name, double points, bool bold) {
    FontName = name;
    FontSize = points;
    FontBold = bold;
}

// Adds up the offsets of the enclosing frames: a control at (5, 5) in a frame at (100, 50) stands
// at (105, 55) on the form.
QPoint formPosition(const Control& c) {
    QPoint p(c.Left, c.Top);
    Container* parent = &c.Parent();
    while (auto* frame = dynamic_cast<Frame*>(parent)) {
        p += QPoint(frame->Left, frame->Top);
        parent = &frame->Parent();
    }
    return p;
}

// Only controls with a widget take part. Painted ones belong to the surface itself and lie beneath
// its widgets, whatever their place in the list.
void restack(Container& c) {
    // Back to front: each raise puts the widget above those raised before it.
    const auto& v = c.controls();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (QWidget* w = (*it)->widget()) w->raise();
}

// Draws the visible controls that have no widget, the front one last so that it covers the others.
// A null dirty region means draw them all.
void paintContainer(QPainter& p, Container& c, const QRegion* dirty) {
    const auto& v = c.controls();
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        Control* child = *it;
        if (!child->Visible || child->widget() != nullptr) continue;
        if (dirty != nullptr && !dirty->intersects(child->bounds())) continue;
        // The paint methods set clips, pens and render hints and do not undo them; without this a
        // clip would cut off the next control.
        p.save();
        child->paint(p);
        p.restore();
    }
}

// ---- Label -----------------------------------------------------------------------------------

Label::Label(Container& parent) : TextControl(parent) {}

namespace {

int alignFlags(int alignment) {
    switch (alignment) {
    case vbRightJustify: return Qt::AlignRight;
    case vbCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

void drawBorder(QPainter& p, const QRect& r, const QColor& color) {
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen Qt draws one pixel beyond the given width and height, so a 10 by 10
    // area needs a 9 by 9 rectangle to stay inside.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Relative luminance and contrast ratio as the usual legibility guidelines reckon them.
double luminance(const QColor& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    // Symmetric in its arguments, from 1 for equal luminance to 1.05 / 0.05 = 21 for black on
    // white.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a transparent label stands on: its form's or its panel's background.
QColor backgroundOf(Container& c) {
    // Goes by the container's colour alone; a picture on the form is not taken into account.
    if (auto* frame = dynamic_cast<Frame*>(&c)) return toQColor(frame->BackColor);
    if (auto* form = dynamic_cast<Form*>(&c)) return toQColor(form->BackColor);
    return QColor(Qt::white);
}

} // namespace

// Draws fill, border and text in that order, clipped to the label's rectangle so that long
// captions do not run over neighbours.
void Label::paint(QPainter& p) {
    const QRect r(Left, Top, Width, Height);
    p.setClipRect(r);
    if (BackStyle == vbOpaque) p.fillRect(r, toQColor(BackColor));
    QRect text = r;
    if (BorderStyle == vbFixedSingle) {
        drawBorder(p, r, Qt::black);
        // Keeps the text off the one-pixel border.
        text = r.adjusted(1, 1, -1, -1);
    }
    p.setFont(makeFont(FontName, FontSize, FontBold));
    const QColor fore = toQColor(ForeColor);
    const int flags = alignFlags(Alignment) | Qt::AlignTop | Qt::TextWordWrap;
    const QString caption = QString::fromStdString(Caption);
    // Text that would all but vanish into the background it stands on (the desktop's dark
    // window text on a navy form) gets a soft edge of a contrasting colour, so it can be read
    // while its glyphs keep their own colour.
    const QColor behind = BackStyle == vbOpaque ? toQColor(BackColor) : backgroundOf(Parent());
    if (contrast(fore, behind) < 2.0) {
        // Dark text gets a white edge and light text a black one.
        QColor edge = luminance(fore) < 0.18 ? QColor(255, 255, 255) : QColor(0, 0, 0);
        edge.setAlpha(110);
        p.setPen(edge);
        // Draws the caption at the eight neighbouring offsets; the real text comes afterwards, so
        // the edge stays behind it.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0) p.drawText(text.translated(dx, dy), flags, caption);
    }
    p.setPen(fore);
    p.drawText(text, flags, caption);
}

// Fits an AutoSize label to its text.
void Label::changed(const void* which) {
    if (!AutoSize) return;
    // Only properties that affect the text's size pass. Width and Height are not among them, so
    // the assignments below do not set off another fitting.
    if (which != &Caption && which != &AutoSize && which != &FontName && which != &FontSize &&
        which != &FontBold && which != &WordWrap)
        return;
    const QFontMetrics fm(makeFont(FontName, FontSize, FontBold));
    const QString text = QString::fromStdString(Caption);
    const int border = BorderStyle == vbFixedSingle ? 2 : 0;
    if (WordWrap) {
        // With word wrap the width stays and the height follows from the wrapped lines; 1 << 20 is
        // just a height that the text will not reach.
        const QRect b = fm.boundingRect(QRect(0, 0, std::max(1, Width - border), 1 << 20),
                                        Qt::TextWordWrap, text);
        Height = b.height() + border;
    } else {
        // Without wrapping both sides follow the text: 60 by 15 pixels with a border gives 62 by
        // 17.
        Width = fm.horizontalAdvance(text) + border;
        Height = fm.height() + border;
    }
}

// ---- Image and PictureBox --------------------------------------------------------------------

Image::Image(Container& parent) : Control(parent) {}

// A stretched picture is fetched at the control's size from the cache in Picture::Data; otherwise
// it is drawn at its own size from the top left and clipped.
void Image::paint(QPainter& p) {
    const QRect r(Left, Top, Width, Height);
    p.setClipRect(r);
    if (const auto* d = Picture().data()) {
        if (Stretch)
            p.drawImage(r.topLeft(), d->at(r.size()));
        else
            p.drawImage(r.topLeft(), d->image);
    }
    if (BorderStyle == vbFixedSingle) drawBorder(p, r, Qt::black);
}

void Image::changed(const void* which) {
    // An unstretched image takes the picture's size. An empty picture leaves the size alone, so
    // the control does not shrink to nothing.
    if ((which == &Picture || which == &Stretch) && !Stretch && !Picture().empty()) {
        Width = Picture().Width();
        Height = Picture().Height();
    }
}

PictureBox::PictureBox(Container& parent) : Control(parent) {}

void PictureBox::paint(QPainter& p) {
    const QRect r(Left, Top, Width, Height);
    p.setClipRect(r);
    p.fillRect(r, toQColor(BackColor));
    // One pixel of border moves the picture right and down by one, so that the border does not
    // cover its edge.
    const int b = BorderStyle == vbFixedSingle ? 1 : 0;
    if (const auto* d = Picture().data()) p.drawImage(r.topLeft() + QPoint(b, b), d->image);
    if (b) drawBorder(p, r, Qt::black);
}

void PictureBox::changed(const void* which) {
    if ((which == &Picture || which == &AutoSize || which == &BorderStyle) && AutoSize &&
        !Picture().empty()) {
        // The border counts on both sides here, hence 2: a picture 100 wide gives Width 102.
        const int b = BorderStyle == vbFixedSingle ? 2 : 0;
        Width = Picture().Width() + b;
        Height = Picture().Height() + b;
    }
}

// ---- Shape and Line --------------------------------------------------------------------------

Shape::Shape(Container& parent) : Control(parent) {}

// Draws the outline wholly inside the control's rectangle, whatever the pen width.
void Shape::paint(QPainter& p) {
    const int w = std::max(1, BorderWidth());
    QPen pen(toQColor(BorderColor), w);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (w == 1) {
        p.drawRect(QRect(Left, Top, Width, Height).adjusted(0, 0, -1, -1));
    } else {
        // A wide pen is centred on its path, so the path moves in by half of it: Left 10, Width 20
        // and a pen of 4 give a path from 12 to 28 that covers 10 to 30.
        p.drawRect(QRectF(Left + w / 2.0, Top + w / 2.0, Width - w, Height - w));
    }
}

Line::Line(Container& parent) : Control(parent) {}

// A line is placed by its two ends, which may come in any order, so its repaint area is worked out
// from them. From (10, 50) to (40, 20) with BorderWidth 3 the pad is 3, giving (7, 17) to (43,
// 53).
QRect Line::bounds() const {
    const int pad = BorderWidth / 2 + 2;
    return QRect(QPoint(std::min<int>(X1, X2), std::min<int>(Y1, Y2)),
                 QPoint(std::max<int>(X1, X2), std::max<int>(Y1, Y2)))
        .adjusted(-pad, -pad, pad, pad);
}

void Line::paint(QPainter& p) {
    const int w = std::max(1, BorderWidth());
    QPen pen(toQColor(BorderColor), w);
    // Flat caps end the stroke at the end points instead of half a pen width beyond them.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    if (w == 1)
        p.drawLine(QPoint(X1, Y1), QPoint(X2, Y2));
    else
        p.drawLine(QPointF(X1, Y1), QPointF(X2, Y2));
}

// ---- Frame -----------------------------------------------------------------------------------

struct Frame::Impl {
    Surface* surface = nullptr;
};

Frame::Frame(Container& parent) : TextControl(parent), impl_(std::make_unique<Impl>()) {
    // As a child of the parent's surface the new one moves and hides with it, and nested frames
    // nest their surfaces likewise.
    impl_->surface = new Surface(parent.surface(), parent.form(), *this);
    // Applies the initial properties; restack can then order the frame among its siblings'
    // widgets.
    changed(nullptr);
    restack(parent);
}

// The parent's surface would delete its children too, so a frame has to be destroyed before its
// parent.
Frame::~Frame() { delete impl_->surface; }

QWidget* Frame::surface() { return impl_->surface; }
QWidget* Frame::widget() { return impl_->surface; }

// Sets everything whichever property changed. Negative sizes, which a widget cannot have, become
// 0.
void Frame::changed(const void*) {
    Surface* s = impl_->surface;
    s->setGeometry(Left, Top, std::max(0, Width()), std::max(0, Height()));
    s->setVisible(Visible);
    s->setEnabled(Enabled);
    s->update();
}

// ---- CommandButton ---------------------------------------------------------------------------

struct CommandButton::Impl {
    QPushButton* button = nullptr;
};

CommandButton::CommandButton(Container& parent)
    : TextControl(parent), impl_(std::make_unique<Impl>()) {
    impl_->button = new QPushButton(parent.surface());
    impl_->button->setFocusPolicy(Qt::StrongFocus);
    // The handler captures this, which holds because the destructor deletes the button and with it
    // the connection.
    QObject::connect(impl_->button, &QPushButton::clicked, [this] {
        Form& f = form();
        if (f.isUnloaded()) return;
        // OnClick may unload the form; the guard puts off its deletion until the handler has
        // returned.
        FormGuard guard(f);
        if (OnClick) OnClick();
    });
    changed(nullptr);
    restack(parent);
}

CommandButton::~CommandButton() { delete impl_->button; }

QWidget* CommandButton::widget() { return impl_->button; }

// Copies all properties to the button on each change, so which does not matter and the constructor
// can pass nullptr.
void CommandButton::changed(const void*) {
    QPushButton* b = impl_->button;
    b->setGeometry(Left, Top, std::max(0, Width()), std::max(0, Height()));
    b->setText(QString::fromStdString(Caption));
    b->setFont(makeFont(FontName, FontSize, FontBold));
    b->setVisible(Visible);
    b->setEnabled(Enabled);
}

// ---- TextBox ---------------------------------------------------------------------------------

struct TextBox::Impl {
    QLineEdit* edit = nullptr;
    // True while the user's typing is being copied into Text, so that changed does not write it
    // back into the edit field.
    bool syncing = false;
};

TextBox::TextBox(Container& parent) : TextControl(parent), impl_(std::make_unique<Impl>()) {
    impl_->edit = new QLineEdit(parent.surface());
    // Qt sends textEdited for the user's edits and not for setText, so assigning Text in code does
    // not run OnChange.
    QObject::connect(impl_->edit, &QLineEdit::textEdited, [this](const QString& t) {
        Form& f = form();
        if (f.isUnloaded()) return;
        FormGuard guard(f);
        impl_->syncing = true;
        // This assignment comes back through changed; setText there would move the cursor to the
        // end while the user is typing in the middle.
        Text = t.toStdString();
        impl_->syncing = false;
        if (OnChange) OnChange();
    });
    changed(nullptr);
    restack(parent);
}

TextBox::~TextBox() { delete impl_->edit; }

QWidget* TextBox::widget() { return impl_->edit; }

void TextBox::SetFocus() {
    impl_->edit->setFocus(Qt::OtherFocusReason);
    impl_->edit->selectAll();
}

void TextBox::changed(const void* which) {
    QLineEdit* e = impl_->edit;
    e->setGeometry(Left, Top, std::max(0, Width()), std::max(0, Height()));
    // The text is written at construction and when Text itself changes, so moving or recolouring
    // the box leaves cursor and selection alone.
    if (!impl_->syncing && (which == nullptr || which == &Text))
        e->setText(QString::fromStdString(Text));
    e->setFont(makeFont(FontName, FontSize, FontBold));
    e->setAlignment(Qt::Alignment(alignFlags(Alignment)) | Qt::AlignVCenter);
    e->setFrame(BorderStyle == vbFixedSingle);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, toQColor(BackColor));
    pal.setColor(QPalette::Text, toQColor(ForeColor));
    e->setPalette(pal);
    e->setVisible(Visible);
    e->setEnabled(Enabled);
}

// ---- Gauge -----------------------------------------------------------------------------------

Gauge::Gauge(Container& parent) : Control(parent) {}

// Maps Value onto a half circle in degrees, 180 at the left for Min and 0 at the right for Max: 25
// on a scale of 0 to 100 gives 135.
double Gauge::needleAngle() const {
    const int lo = Min, hi = Max;
    // An empty or reversed scale rests at the left end, which also avoids dividing by zero.
    if (hi <= lo) return 180.0;
    // Values off the scale stop at its ends.
    const int v = std::clamp<int>(Value, lo, hi);
    return 180.0 - 180.0 * double(v - lo) / double(hi - lo);
}

void Gauge::paint(QPainter& p) {
    const QRect r(Left, Top, Width, Height);
    p.setClipRect(r);
    p.fillRect(r, toQColor(BackColor));
    p.setRenderHint(QPainter::Antialiasing);
    // The dial's centre sits on the bottom edge, the arc touching the sides and the top.
    const double cx = r.left() + r.width() / 2.0;
    const double cy = r.bottom() - 2.0;
    // The smaller of half the width and the height decides. A gauge of 100 by 60 at the origin has
    // its centre at (50, 57) and a radius of min(47, 54) = 47; 4 is the least.
    const double radius = std::max(4.0, std::min(r.width() / 2.0 - 3.0, cy - r.top() - 3.0));
    // The dial in the foreground colour, unless that would vanish into the background (the
    // desktop's dark window text on navy): then a light face.
    const QColor fore = toQColor(ForeColor), back = toQColor(BackColor);
    const QColor face = contrast(fore, back) >= 2.0 ? fore : QColor(210, 214, 226);
    QPen arcPen(face, 2);
    p.setPen(arcPen);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right, so this is the
    // upper half.
    p.drawArc(QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius), 0, 180 * 16);
    // Ticks every tenth of the scale, longer at both ends and the middle.
    for (int i = 0; i <= 10; ++i) {
        // Runs from pi at the left to 0 at the right; i = 5 points straight up. Sines are
        // subtracted because y grows downwards.
        const double a = std::numbers::pi * (1.0 - i / 10.0);
        const double inner = radius - ((i % 5 == 0) ? 9.0 : 5.0);
        p.setPen(QPen(face, (i % 5 == 0) ? 2 : 1));
        p.drawLine(QPointF(cx + inner * std::cos(a), cy - inner * std::sin(a)),
                   QPointF(cx + radius * std::cos(a), cy - radius * std::sin(a)));
    }
    const double a = needleAngle() * std::numbers::pi / 180.0;
    // The needle ends 4 pixels short of the arc.
    const double len = radius - 4.0;
    p.setPen(QPen(QColor(255, 70, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx, cy), QPointF(cx + len * std::cos(a), cy - len * std::sin(a)));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    // The hub comes last and covers the needle's root.
    p.drawEllipse(QPointF(cx, cy), 4.0, 4.0);
}

// ---- Timer -----------------------------------------------------------------------------------

Timer::Timer(Container& parent) : form_(&parent.form()) {
    // The form keeps a list of its timers so that unloading can stop them all.
    detail::registerTimer(*form_, this);
}

// Reaches into the form's list, so a timer has to be destroyed before its form.
Timer::~Timer() {
    stop();
    detail::unregisterTimer(*form_, this);
}

// An id of 0 means not running, which makes repeated calls harmless.
void Timer::stop() {
    if (timerId_ != 0) host::removeTimer(timerId_);
    timerId_ = 0;
}

// Starts a fresh interval, so changing Interval midway discards the time already run. A disabled
// timer, an interval of 0 or less, or an unloaded form leaves it stopped.
void Timer::restart() {
    stop();
    if (!Enabled || Interval <= 0 || form_->isUnloaded()) return;
    timerId_ = host::addTimer(Interval, [this] {
        Form& f = *form_;
        if (f.isUnloaded()) return;
        // OnTimer may unload the form, which must then outlive this call.
        FormGuard guard(f);
        if (OnTimer) OnTimer();
    });
}

void Timer::propertyChanged(const void* which) {
    if (which == &Enabled || which == &Interval) restart();
}

// ---- Menu ------------------------------------------------------------------------------------

Menu::Menu(Form& parent, const std::string& caption) : Caption(this, caption), form_(&parent) {
    form_->addMenu(this);
}

Menu::Menu(Menu& parent, const std::string& caption)
    : Caption(this, caption), form_(parent.form_), parentMenu_(&parent) {
    // Linked into the parent first, because addMenu may rebuild the menu bar at once and has to
    // find the item there.
    parent.items_.push_back(this);
    form_->addMenu(this);
}

// Unlinks from the parent's items before the form, which clears the actions that point here.
// Submenus refer to their parent, so they must go first.
Menu::~Menu() {
    if (parentMenu_) {
        auto& v = parentMenu_->items_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    form_->removeMenu(this);
}

void Menu::propertyChanged(const void*) {
    // Only the entry's own action changes, so this is safe inside a menu's handler too.
    Form::Impl& fi = form_->impl();
    // An entry that is already built is updated in place; one without a current action needs a
    // rebuild.
    if (!fi.menusDirty && fi.actions.count(this) != 0)
        fi.applyMenu(this);
    else
        form_->menusChanged();
}

// Does what choosing the entry does. A disabled or hidden menu anywhere up the chain blocks it,
// and so does being a separator.
void Menu::click() {
    for (Menu* m = this; m != nullptr; m = m->parentMenu_)
        if (!m->Enabled || !m->Visible) return;
    if (Caption == std::string("-")) return;
    if (form_->isUnloaded()) return;
    FormGuard guard(*form_);
    if (OnClick) OnClick();
}

// Runs a menu's handler while holding back rebuilds, since those would destroy the action that is
// still sending its signal.
void Form::Impl::triggerMenu(Menu* m) {
    // The action may refer to a menu that has been destroyed since.
    if (!hasMenu(m)) return;
    ++menuDepth;
    // A destructor does the closing step, so it also happens when the handler throws. Only the
    // outermost call performs the rebuild that was held back.
    struct Done {
        Form::Impl* fi;
        ~Done() {
            if (--fi->menuDepth == 0 && fi->menusDirty) fi->self->menusChanged();
        }
    } done{this};
    m->click();
}

// Copies caption, enabled and visible state to the built action; a separator keeps its look
// because "-" is not set as text.
void Form::Impl::applyMenu(const Menu* m) {
    auto it = actions.find(m);
    if (it == actions.end()) return;
    QAction* a = it->second;
    if (m->Caption != std::string("-")) a->setText(QString::fromStdString(m->Caption));
    a->setEnabled(m->Enabled);
    a->setVisible(m->Visible);
}

void Form::Impl::rebuildMenus() {
    // Reset before building, so that applying the new entries starts from a clean state.
    menusDirty = false;
    actions.clear();
    menuBar->clear();
    Form* f = self;
    for (Menu* top : topMenus) {
        const QString caption = QString::fromStdString(top->Caption);
        // A top menu without items acts as a command directly on the bar.
        if (top->items().empty()) {
            QAction* a = menuBar->addAction(caption);
            QObject::connect(a, &QAction::triggered, [f, top] { f->impl().triggerMenu(top); });
            actions[top] = a;
            applyMenu(top);
            continue;
        }
        QMenu* menu = menuBar->addMenu(caption);
        actions[top] = menu->menuAction();
        applyMenu(top);
        for (Menu* item : top->items()) {
            QAction* a = item->Caption == std::string("-")
                             ? menu->addSeparator()
                             : menu->addAction(QString::fromStdString(item->Caption));
            // The action holds a bare pointer to the item; triggerMenu checks it against allMenus
            // before using it.
            QObject::connect(a, &QAction::triggered, [f, item] { f->impl().triggerMenu(item); });
            actions[item] = a;
            applyMenu(item);
        }
    }
    menuBar->setVisible(!topMenus.empty());
}

// ---- Form ------------------------------------------------------------------------------------

namespace {

// Border and caption of a top-level window as the desktop draws them around the client area.
// Reckoned until a desktop that draws frames has shown one of our windows, then as it drew it.
struct FrameSize {
    // Estimates until learnFrame has measured a real window. They are shared by all forms, so one
    // shown window improves the sizes reckoned for later ones.
    int side = 4;
    int caption = 24;
};

FrameSize& desktopFrame() {
    static FrameSize f;
    return f;
}

} // namespace

// Measures the desktop's frame after a move or resize: the left margin is the side, and the top
// margin less one side is the caption.
void FormWindow::learnFrame() {
    // A hidden window has no dependable frame to measure.
    if (!isVisible()) return;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const int side = inner.left() - outer.left();
    const int caption = inner.top() - outer.top() - side;
    if (outer == inner || side < 0 || caption < 0) return; // no frame drawn: keep the reckoning
    FrameSize& fr = desktopFrame();
    // Also keeps refreshOuterSize and the resize event it may cause from chasing each other.
    if (fr.side == side && fr.caption == caption) return;
    fr.side = side;
    fr.caption = caption;
    form_.refreshOuterSize();
}

Form::Form() : impl_(std::make_unique<Impl>()) {
    host::ensureApp();
    impl_->self = this;
    impl_->window = new FormWindow(*this);
    impl_->window->setAttribute(Qt::WA_DeleteOnClose, false);
    impl_->menuBar = new QMenuBar(impl_->window);
    impl_->menuBar->setNativeMenuBar(false);
    impl_->menuBar->setVisible(false);
    impl_->client = new Surface(impl_->window, *this, *this);
    impl_->client->setMouseTracking(true);
    // Sets the initial window flags from ControlBox and MinButton before anything is shown.
    propertyChanged(&ControlBox);
    updateOuterSize();
}

Form::~Form() {
    // Marked first, so that timers cannot start again and handlers stop short during the rest.
    impl_->unloaded = true;
    for (Timer* t : impl_->timers) t->stop();
    // The menu bar and client surface are its children and are deleted with it.
    delete impl_->window;
}

bool Form::isUnloaded() const { return impl_->unloaded; }

QWidget* Form::surface() { return impl_->client; }
QWidget* Form::window() { return impl_->window; }

void Form::repaint() { impl_->client->update(); }

void Form::SetClientSize(int width, int height) {
    impl_->clientW = width;
    impl_->clientH = height;
    updateOuterSize();
}

// The client size is the given quantity; window size, menu position and the four size properties
// all follow from it.
void Form::updateOuterSize() {
    Impl& fi = *impl_;
    // Has to come before the height is asked for, as new entries can change it.
    if (fi.menusDirty && fi.menuDepth == 0) fi.rebuildMenus();
    const int menuH = fi.topMenus.empty() ? 0 : fi.menuBar->sizeHint().height();
    fi.menuBar->setGeometry(0, 0, fi.clientW, menuH);
    fi.client->setGeometry(0, menuH, fi.clientW, fi.clientH);
    fi.window->setFixedSize(fi.clientW, fi.clientH + menuH);
    const FrameSize& fr = desktopFrame();
    ScaleWidth.value_ = fi.clientW;
    ScaleHeight.value_ = fi.clientH;
    // A client of 300 with sides of 4 gives 308. The results go straight into value_ because they
    // report a size and do not request one.
    Width.value_ = fi.clientW + 2 * fr.side;
    Height.value_ = fi.clientH + menuH + fr.caption + 2 * fr.side;
}

void Form::refreshOuterSize() { updateOuterSize(); }

// On a hidden form the assignment does all the work through propertyChanged; on a visible one it
// only comes forward.
void Form::Show() {
    if (!Visible) {
        Visible = true;
        return;
    }
    // Already shown: it comes to the front and takes the focus, as a first Show does.
    if (impl_->unloaded) return;
    impl_->window->raise();
    impl_->window->activateWindow();
}
void Form::Hide() { Visible = false; }

// Carries one property to the window. The address of the property tells which one changed.
void Form::propertyChanged(const void* which) {
    Impl& fi = *impl_;
    FormWindow* w = fi.window;
    if (which == &Caption) {
        w->setWindowTitle(QString::fromStdString(Caption));
    } else if (which == &BackColor || which == &Picture) {
        repaint();
    } else if (which == &Icon) {
        if (const auto* d = Icon().data()) w->setWindowIcon(QIcon(QPixmap::fromImage(d->image)));
    } else if (which == &Left || which == &Top) {
        // The centring below assigns Left and Top too, so it also sets this and a form is centred
        // once only.
        fi.positioned = true;
        w->move(Left, Top);
    } else if (which == &ControlBox || which == &MinButton) {
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::MSWindowsFixedSizeDialogHint;
        if (ControlBox) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
        if (MinButton) flags |= Qt::WindowMinimizeButtonHint;
        // Changing flags hides a Qt window; one that was visible must be shown again.
        const bool shown = w->isVisible();
        w->setWindowFlags(flags);
        if (shown) w->show();
    } else if (which == &MousePointer) {
        fi.client->setCursor(MousePointer == vbCrosshair ? Qt::CrossCursor : Qt::ArrowCursor);
    } else if (which == &Visible) {
        if (Visible && !fi.unloaded) {
            // Picks up the latest menu and frame sizes, on which the centring depends: width 308
            // on 1920 gives Left 806.
            updateOuterSize();
            if (!fi.positioned) {
                Left = (Screen.Width - Width) / 2;
                Top = (Screen.Height - Height) / 2;
            }
            w->show();
            w->raise();
            w->activateWindow();
        } else {
            w->hide();
        }
    }
}

// Both lists keep the order of creation, and for topMenus that is the order on the bar.
void Form::addMenu(Menu* m) {
    impl_->allMenus.push_back(m);
    if (m->parentMenu() == nullptr) impl_->topMenus.push_back(m);
    menusChanged();
}

void Form::removeMenu(Menu* m) {
    auto& all = impl_->allMenus;
    all.erase(std::remove(all.begin(), all.end(), m), all.end());
    auto& top = impl_->topMenus;
    top.erase(std::remove(top.begin(), top.end(), m), top.end());
    // No rebuild while the form goes away; just let no entry point at the menu any more.
    impl_->actions.clear();
    impl_->menuBar->clear();
    // Leaves the rebuild to the next size update or menu change.
    impl_->menusDirty = true;
}

void Form::menusChanged() {
    Impl& fi = *impl_;
    fi.menusDirty = true;
    // The action being triggered must outlive its own handler: rebuild afterwards.
    if (fi.menuDepth > 0) return;
    // The bar is built first because its height goes into the layout.
    fi.rebuildMenus();
    updateOuterSize();
}

// ---- Surface ---------------------------------------------------------------------------------

Surface::Surface(QWidget* parent, Form& form, Container& container)
    : QWidget(parent), form_(form), container_(container) {
    // Without tracking, Qt reports movement only while a button is held, and OnMouseMove and the
    // pointer shape would miss the rest.
    setMouseTracking(true);
    // Tells Qt not to clear the area first, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Paints the container's own background first and then those of its painted controls that touch
// the exposed region.
void Surface::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (&container_ == static_cast<Container*>(&form_)) {
        p.fillRect(rect(), toQColor(form_.BackColor));
        if (const auto* d = form_.Picture().data()) p.drawImage(QPoint(0, 0), d->image);
    } else {
        auto& frame = static_cast<Frame&>(container_);
        p.fillRect(rect(), toQColor(frame.BackColor));
        if (frame.BorderStyle == vbFixedSingle) {
            // An etched outline, as panels have.
            const QRect r = rect().adjusted(0, 0, -1, -1);
            p.setPen(QColor(128, 128, 128));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(QColor(255, 255, 255));
            // The white rectangle is shifted by one pixel against the grey one, which gives the
            // etched look.
            p.drawRect(r.adjusted(1, 1, 0, 0));
        }
        if (!frame.Caption().empty()) {
            p.setFont(makeFont(frame.FontName, frame.FontSize, frame.FontBold));
            p.setPen(toQColor(frame.ForeColor));
            p.drawText(QRect(8, 0, width() - 16, 20), Qt::AlignLeft | Qt::AlignTop,
                       QString::fromStdString(frame.Caption));
        }
    }
    const QRegion dirty = e->region();
    paintContainer(p, container_, &dirty);
}

// The dispatch functions work in form coordinates, while events on a frame's surface arrive
// relative to that frame.
QPoint Surface::toForm(QPoint p) const {
    if (&container_ == static_cast<Container*>(&form_)) return p;
    return p + formPosition(static_cast<Frame&>(container_));
}

namespace {

// For the single button that caused an event; an unknown one gives 0.
int buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

// For all buttons held during a move, combined as bits.
int buttonsOf(Qt::MouseButtons b) {
    int r = 0;
    if (b & Qt::LeftButton) r |= vbLeftButton;
    if (b & Qt::RightButton) r |= vbRightButton;
    if (b & Qt::MiddleButton) r |= vbMiddleButton;
    return r;
}

int shiftOf(Qt::KeyboardModifiers m) {
    int r = 0;
    if (m & Qt::ShiftModifier) r |= vbShiftMask;
    if (m & Qt::ControlModifier) r |= vbCtrlMask;
    if (m & Qt::AltModifier) r |= vbAltMask;
    return r;
}

} // namespace

void Surface::mousePressEvent(QMouseEvent* e) {
    const QPoint p = toForm(e->position().toPoint());
    detail::mousePress(form_, p.x(), p.y(), buttonOf(e->button()), shiftOf(e->modifiers()));
}

void Surface::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = toForm(e->position().toPoint());
    detail::mouseRelease(form_, p.x(), p.y(), buttonOf(e->button()), shiftOf(e->modifiers()));
}

void Surface::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = toForm(e->position().toPoint());
    detail::mouseMove(form_, p.x(), p.y(), buttonsOf(e->buttons()), shiftOf(e->modifiers()));
}

// ---- mouse dispatch --------------------------------------------------------------------------

namespace {

struct Hit {
    Object* target = nullptr; // nullptr: a disabled control swallowed the input
    // The control under the pointer, disabled ones included; its MousePointer decides the cursor's
    // shape.
    Control* pointerOwner = nullptr;
};

// Finds the frontmost control at a point given relative to c. Children are tried front to back,
// and self is returned when none is hit.
Hit hitTest(Container& c, Object* self, int x, int y) {
    for (Control* child : c.controls()) {
        if (!child->Visible || !child->takesMouse()) continue;
        // Right and bottom edges are outside: Left 10 and Width 20 cover 10 to 29, so adjoining
        // controls do not overlap.
        if (x < child->Left || y < child->Top || x >= child->Left + child->Width ||
            y >= child->Top + child->Height)
            continue;
        // A disabled control does not let the mouse through to what lies behind it.
        if (!child->Enabled) return Hit{nullptr, child};
        if (auto* frame = dynamic_cast<Frame*>(child)) {
            // Inside the frame the search goes on in its own coordinates; where none of its
            // children is hit, the frame itself is the target.
            Hit h = hitTest(*frame, frame, x - child->Left, y - child->Top);
            if (h.pointerOwner == nullptr) h.pointerOwner = frame;
            return h;
        }
        return Hit{child, child};
    }
    return Hit{self, nullptr};
}

// Shown and enabled, in a shown and enabled panel: it would take the mouse where it stands.
bool stillTakesMouse(Control& c) {
    // Climbs from the control through its frames; one hidden or disabled link is enough to fail.
    for (Control* at = &c;;) {
        if (!at->Visible || !at->Enabled || !at->takesMouse()) return false;
        auto* frame = dynamic_cast<Frame*>(&at->Parent());
        if (frame == nullptr) return true;
        at = frame;
    }
}

// The target must be the form or one of its controls, as the cast is not checked.
QPoint originOf(Form& f, Object* target) {
    if (target == &f) return QPoint(0, 0);
    return formPosition(*static_cast<Control*>(target));
}

// Runs the target's handler with coordinates relative to it: (110, 60) on the form is (5, 5) for a
// control at (105, 55). The two member pointers say which event is meant.
void fireMouse(Form& f, Object* target, const MouseHandler Control::*member,
               const MouseHandler Form::*formMember, int button, int shift, int x, int y) {
    if (target == nullptr || f.isUnloaded()) return;
    const QPoint o = originOf(f, target);
    const float lx = float(x - o.x()), ly = float(y - o.y());
    if (target == &f) {
        const MouseHandler& h = f.*formMember;
        if (h) h(button, shift, lx, ly);
        return;
    }
    auto* c = static_cast<Control*>(target);
    if (dynamic_cast<CommandButton*>(c) != nullptr || dynamic_cast<TextBox*>(c) != nullptr)
        return; // the real widget handles its own input
    const MouseHandler& h = c->*member;
    if (h) h(button, shift, lx, ly);
}

void updatePointer(Form& f, const Hit& h) {
    // A control set to vbDefault, or no control at all, takes the form's pointer.
    int pointer = h.pointerOwner ? int(h.pointerOwner->MousePointer) : int(f.MousePointer);
    if (pointer == vbDefault) pointer = f.MousePointer;
    QWidget* s = f.surface();
    const Qt::CursorShape shape = pointer == vbCrosshair ? Qt::CrossCursor : Qt::ArrowCursor;
    // Skips needless cursor changes, since this runs on each mouse move.
    if (s->cursor().shape() != shape) s->setCursor(shape);
}

} // namespace

namespace detail {

void mousePress(Form& f, int x, int y, int button, int shift) {
    if (f.isUnloaded()) return;
    FormGuard guard(f);
    const Hit h = hitTest(f, &f, x, y);
    // Remembered before the handler runs: should that destroy the control, its destructor clears
    // this field again.
    f.impl().pressed = h.target;
    f.impl().pressedButton = button;
    f.impl().pressX = x;
    f.impl().pressY = y;
    fireMouse(f, h.target, &Control::OnMouseDown, &Form::OnMouseDown, button, shift, x, y);
}

// Sends the release to whatever took the press, wherever the pointer is now, and then decides
// whether the pair makes a click.
void mouseRelease(Form& f, int x, int y, int button, int shift) {
    if (f.isUnloaded()) return;
    FormGuard guard(f);
    Object* pressed = f.impl().pressed;
    f.impl().pressed = nullptr;
    // The press met a disabled control, or its target has been destroyed since.
    if (pressed == nullptr) return;
    fireMouse(f, pressed, &Control::OnMouseUp, &Form::OnMouseUp, button, shift, x, y);
    // Only the left button clicks, and OnMouseUp may just have unloaded the form.
    if (button != vbLeftButton || f.isUnloaded()) return;
    const Hit h = hitTest(f, &f, x, y);
    // A pointer that stayed where it pressed clicks what it pressed, even when that control
    // moved away meanwhile: a falling target is hit by a click on it, however short its ticks.
    const int still = QApplication::startDragDistance();
    // If the distance is 10, a press at (50, 50) released at (58, 45) has stayed, with differences
    // of 8 and 5.
    const bool stayed = std::abs(x - f.impl().pressX) <= still &&
                        std::abs(y - f.impl().pressY) <= still;
    if (h.target != pressed &&
        !(stayed && pressed != &f && stillTakesMouse(*static_cast<Control*>(pressed))))
        return;
    if (pressed == &f) {
        if (f.OnClick) f.OnClick();
        return;
    }
    // Unlike the mouse handlers in fireMouse, a CommandButton's OnClick does run from here; a
    // TextBox has no click.
    auto* c = static_cast<Control*>(pressed);
    if (dynamic_cast<TextBox*>(c) != nullptr) return;
    if (c->OnClick) c->OnClick();
}

// Here button is the mask of held buttons, with 0 for plain hovering.
void mouseMove(Form& f, int x, int y, int button, int shift) {
    if (f.isUnloaded()) return;
    FormGuard guard(f);
    const Hit h = hitTest(f, &f, x, y);
    // The pointer follows what lies under the mouse, even while another control holds the drag.
    updatePointer(f, h);
    // While a button is held the control that took the press keeps the mouse.
    Object* target = (button != 0 && f.impl().pressed != nullptr) ? f.impl().pressed : h.target;
    fireMouse(f, target, &Control::OnMouseMove, &Form::OnMouseMove, button, shift, x, y);
}

QWidget* activeWindow() {
    if (QWidget* w = QApplication::activeWindow()) return w;
    // Falls back to the visible form loaded last.
    for (auto it = registry().loaded.rbegin(); it != registry().loaded.rend(); ++it)
        if (it->second->Visible) return it->second->window();
    return nullptr;
}

void registerTimer(Form& f, Timer* t) { f.impl().timers.push_back(t); }

void unregisterTimer(Form& f, Timer* t) {
    auto& v = f.impl().timers;
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
}

namespace {

// The forced part of unloading: no handler is asked, and the form lives on in dying until the
// flush.
void dropForm(Form& f) {
    Form::Impl& fi = f.impl();
    fi.unloaded = true;
    for (Timer* t : fi.timers) t->stop();
    fi.window->hide();
    Registry& r = registry();
    for (auto it = r.loaded.begin(); it != r.loaded.end(); ++it) {
        if (it->second.get() == &f) {
            r.dying.push_back(std::move(it->second));
            r.loaded.erase(it);
            // The erase has invalidated the iterator, so the loop must end here.
            break;
        }
    }
    queueFlush();
}

} // namespace

// Asks OnQueryUnload and then OnUnload; either can refuse through cancel. The result tells whether
// the form is unloaded now, also when it already was.
bool unloadForm(Form& f, int mode) {
    if (f.isUnloaded()) return true;
    FormGuard guard(f);
    int cancel = 0;
    if (f.OnQueryUnload) f.OnQueryUnload(cancel, mode);
    // The handler may have unloaded the form by itself, and then there is nothing left to drop.
    if (cancel != 0 || f.isUnloaded()) return f.isUnloaded();
    if (f.OnUnload) f.OnUnload(cancel);
    if (cancel != 0 || f.isUnloaded()) return f.isUnloaded();
    dropForm(f);
    return true;
}

// With several forms of one type the one loaded first is returned.
Form* findForm(std::type_index type) {
    for (auto& [t, f] : registry().loaded)
        if (t == type) return f.get();
    return nullptr;
}

void adoptForm(std::type_index type, std::unique_ptr<Form> form) {
    Form& f = *form;
    // In the registry before OnLoad, so that code run by the handler can already find the form and
    // even unload it.
    registry().loaded.emplace_back(type, std::move(form));
    FormGuard guard(f);
    if (f.OnLoad) f.OnLoad();
}

// Drops the forms without running their unload handlers, then deletes the ones that are not busy.
void unloadAllNow() {
    Registry& r = registry();
    while (!r.loaded.empty()) dropForm(*r.loaded.front().second);
    flushDying();
}

} // namespace detail

// Hold one around any call into a handler; guards may nest.
FormGuard::FormGuard(Form& f) : form_(f) { ++f.impl().busy; }

FormGuard::~FormGuard() {
    // The last guard on an unloaded form queues the deletion that an earlier flush had to skip.
    if (--form_.impl().busy == 0 && form_.isUnloaded()) queueFlush();
}

bool Unload(Form& form) { return detail::unloadForm(form, vbFormCode); }

int FormsCount() { return static_cast<int>(registry().loaded.size()); }

void Initialize(int& argc, char** argv) {
    host::initApp(argc, argv);
    // Run ends when no form is loaded, so hiding the last window must leave the application
    // running.
    QApplication::setQuitOnLastWindowClosed(false);
}

int Run() {
    // Hidden forms count as well: only unloading ends the wait. With no form loaded it is already
    // met.
    host::waitUntil([] { return FormsCount() == 0; });
    flushDying();
    return 0;
}

// ---- test hooks ------------------------------------------------------------------------------

namespace testing {

// The hooks enter where real mouse events do after translation, so x and y are form coordinates
// and the same rules apply.
void press(Form& form, int x, int y, int button, int shift) {
    detail::mousePress(form, x, y, button, shift);
}
void release(Form& form, int x, int y, int button, int shift) {
    detail::mouseRelease(form, x, y, button, shift);
}
void click(Form& form, int x, int y, int button, int shift) {
    detail::mousePress(form, x, y, button, shift);
    detail::mouseRelease(form, x, y, button, shift);
}
void move(Form& form, int x, int y, int button, int shift) {
    detail::mouseMove(form, x, y, button, shift);
}

// Null means that a disabled control would swallow the input.
Object* mouseTargetAt(Form& form, int x, int y) { return hitTest(form, &form, x, y).target; }

// True means that the entry could be chosen, not that it has a handler; the handler has run when
// this returns.
bool chooseMenu(Menu& menu) {
    for (Menu* m = &menu; m != nullptr; m = m->parentMenu())
        if (!m->Enabled || !m->Visible) return false;
    menu.form().impl().triggerMenu(&menu);
    return true;
}

void activate(Form& form) {
    if (form.isUnloaded() || !form.Visible) return;
    form.window()->raise();
    form.window()->activateWindow();
    // Activation reaches the window through events, so they are worked off before returning.
    QApplication::processEvents();
}

Form* activeForm() {
    QApplication::processEvents();
    QWidget* active = QApplication::activeWindow();
    for (auto& entry : registry().loaded)
        if (entry.second && entry.second->window() == active) return entry.second.get();
    return nullptr;
}

// Follows the same rule as a real close request: without a ControlBox the form cannot be closed
// this way.
bool closeBox(Form& form) {
    if (form.isUnloaded()) return true;
    if (!form.ControlBox) return false;
    return detail::unloadForm(form, vbFormControlMenu);
}

// Assigning Text does not run OnChange, so it is called here, once for the whole text and not per
// character.
void typeText(TextBox& box, const std::string& text) {
    box.Text = text;
    Form& f = box.form();
    if (f.isUnloaded()) return;
    FormGuard guard(f);
    if (box.OnChange) box.OnChange();
}

Color Snapshot::color(int x, int y) const {
    // Pixels hold red above green above blue: 0xFF336699 gives RGB(51, 102, 153).
    const std::uint32_t p = pixel(x, y);
    return RGB(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}

bool Snapshot::savePng(const std::string& path) const {
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.setPixel(x, y, pixel(x, y));
    return img.save(QString::fromStdString(path), "PNG");
}

// Captures the client area alone, without menu bar or frame, so pixel positions match form
// coordinates.
Snapshot render(Form& form) {
    Form::Impl& fi = form.impl();
    QImage img(fi.clientW, fi.clientH, QImage::Format_ARGB32);
    img.fill(Qt::black);
    fi.client->render(&img);
    Snapshot s;
    s.width = img.width();
    s.height = img.height();
    // Stored row by row, with pixel (x, y) at y * width + x.
    s.argb.resize(std::size_t(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) s.argb[std::size_t(y) * s.width + x] = img.pixel(x, y);
    return s;
}

// Takes the whole window, menu bar included but without the desktop's frame, and returns whether
// saving worked.
bool saveWindowPng(Form& form, const std::string& path) {
    QWidget* w = form.window();
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::black);
    w->render(&img);
    return img.save(QString::fromStdString(path), "PNG");
}

void unloadAll() {
    detail::unloadAllNow();
    detail::forgetEnd();
}

} // namespace testing
} // namespace forms
