// Form1, the game window: its design layout, its events bound to their handlers, and every handler.
#include "kestavor/form1.h"

#include "kestavor/forms_help.h"
#include "kestavor/gamemodule.h"
#include "kestavor/sound.h"

using namespace GameModule;
using forms::CStr;
using forms::Val;

namespace {

// Lays out the game window, binds control events to handlers and runs the play. New resets the
// counters in GameModule and starts Timer2, which slides the wave banner across; once it has left
// on the right, Timer2 stops and Timer1 moves chickens and duck. Clicks on targets raise Hits, and
// Timer1 compares Hits with the wave table to stop itself and send the next banner. Wave 8 adds
// the egg base, whose lights are shot while Timer3 counts down. The handlers share state through
// GameModule and through control properties such as Label11.Left and Timer1.Enabled, so the order
// of assignments matters.
constexpr forms::Color kNavy = forms::RGB(0, 0, 128);
constexpr forms::Color kDarkRed = forms::RGB(192, 0, 0);
constexpr forms::Color kRed = forms::RGB(255, 0, 0);

// One row of the wave table for the waves that a tick can change to.
struct WaveRow {
    std::int16_t wave;
    std::int16_t threshold; // Hits at which the wave begins
    int interval;           // Timer1, ms
    const char* caption;
};
// Rows must stay in ascending order, because the game tick walks them all and the last one that
// matches wins. Wave 1 has no row, since New sets it up itself. Shorter intervals speed up all
// that Timer1 drives: wave 8 at 40 ms ticks five times as often as wave 3 at 200 ms.
constexpr WaveRow kWaveRows[] = {
    {2, 10, 200, "WAVE 2"},  {3, 25, 200, "WAVE 3"}, {4, 45, 160, "WAVE 4"}, {5, 70, 160, "WAVE 5"},
    {6, 100, 120, "WAVE 6"}, {7, 135, 80, "WAVE 7"}, {8, 150, 40, "WAVE 8"},
};

// Design places of the fourteen lights over the egg base's band.
constexpr int kLightPlaces[14][2] = {
    {176, 288}, {192, 288}, {208, 288}, {224, 296}, {240, 288}, {256, 288}, {272, 288},
    {288, 296}, {304, 288}, {208, 296}, {240, 296}, {176, 296}, {272, 296}, {304, 296},
};

forms::Picture Art(const char* name) {
    return forms::LoadPicture(std::string(":/kestavor/") + name + ".svg");
}

// The background is made transparent last, so a caller that wants an opaque label must set
// BackStyle after this call, as PanelText and the two score fields do.
void Text(forms::Label& l, int x, int y, int w, int h, const std::string& caption, double points,
          const char* font = "MS Sans Serif") {
    l.Move(x, y, w, h);
    l.Caption = caption;
    l.SetFont(font, points, true);
    l.BackStyle = forms::vbTransparent;
}

// A label of a panel: opaque navy.
void PanelText(forms::Label& l, int x, int y, int w, int h, const std::string& caption,
               double points, bool boxed = false) {
    Text(l, x, y, w, h, caption, points);
    l.BackStyle = forms::vbOpaque;
    l.BackColor = kNavy;
    if (boxed) {
        l.BorderStyle = forms::vbFixedSingle;
        l.Alignment = forms::vbCenter;
    }
}

// A panel starts both hidden and disabled, and the Ok handlers of Frame1 and Frame3 put back both
// properties when they close theirs.
void Panel(forms::Frame& f, int x, int y, int w, int h) {
    f.Move(x, y, w, h);
    f.BackColor = kNavy;
    f.Visible = false;
    f.Enabled = false;
}

void OkButton(forms::CommandButton& b, int x, int y) {
    b.Move(x, y, 211, 41);
    b.Caption = "Ok";
    b.SetFont("MS Sans Serif", 13.5, true);
}

// The size is set before the picture. An image that doesn't stretch takes its picture's size, so
// Stretch has to be on before this call where the given size must last.
void Placed(forms::Image& i, int x, int y, int w, int h, const forms::Picture& picture) {
    i.Move(x, y, w, h);
    i.Picture = picture;
}

void Outline(forms::Shape& s, int x, int y, int w, int h) {
    s.Move(x, y, w, h);
    s.BorderColor = forms::vbWindowText;
}

void HLine(forms::Line& l, int x1, int y, int x2, int width, forms::Color colour) {
    l.X1 = x1;
    l.Y1 = y;
    l.X2 = x2;
    l.Y2 = y;
    l.BorderWidth = width;
    l.BorderColor = colour;
}

// Lights the muzzle flash for the third of the field that x falls in: 200 gives the left one, 201
// and 400 the middle one, 401 the right one. Nothing is switched off here; the next tick of Timer1
// or Timer2 hides all three.
void FlashFor(Form1& f, float x) {
    // Three tests, each on its own.
    if (x <= 200)
        f.Image4.Visible = true;
    if (x > 200 && x < 401)
        f.Image5.Visible = true;
    if (x > 400)
        f.Image6.Visible = true;
}

} // namespace

Form1::Form1() {
    designLayout();
    bindEvents();
}

// Gives each control its design state. Several images exist only as picture stores and stand
// outside the 640-pixel client width or hidden: Image13 and Image14 hold the duck's wing
// positions, Image16 the shot duck, Image19 the broken light. Handlers copy pictures from them, so
// they can't be removed as unused.
void Form1::designLayout() {
    Caption = "Chicken Kestavor Version 1.1";
    SetClientSize(640, 439);
    BackColor = kNavy;
    MinButton = true;
    Icon = Art("chicken1");

    // final-score panel
    Panel(Frame3, 70, 130, 516, 256);
    OkButton(Command3, 150, 210);
    PanelText(Label23, 10, 145, 501, 31, "", 18, true);
    PanelText(Label22, 10, 115, 501, 26, "And your accuracy was,", 13.5);
    PanelText(Label21, 10, 70, 501, 31, "", 18, true);
    PanelText(Label20, 10, 20, 491, 51,
              "Folks gather around and count up the chickens you blasted, you get a score of ,",
              13.5);
    // best-score panel
    Panel(Frame2, 70, 130, 516, 256);
    OkButton(Command2, 150, 210);
    PanelText(Label19, 10, 155, 496, 36, "", 18, true);
    PanelText(Label18, 10, 115, 501, 31, "With a Score of,", 18);
    PanelText(Label17, 10, 60, 496, 36, "", 18, true);
    PanelText(Label16, 10, 20, 491, 36, "The Best ol' Redneck Just Happens to be,", 18);
    // name-entry panel
    Panel(Frame1, 70, 125, 516, 251);
    OkButton(Command1, 150, 205);
    Text1.Move(30, 160, 446, 37);
    Text1.Text = "Redneck Ed";
    Text1.SetFont("MS Sans Serif", 18, true);
    PanelText(Label15, 30, 80, 281, 86, "What Do Folks Call Ya', Great Chicken Slayer?", 18);
    PanelText(Label14, 20, 30, 476, 56, "You have made the high score.", 24);

    Timer3.Enabled = false;
    Timer3.Interval = 600;
    Timer2.Enabled = false;
    Timer2.Interval = 50;
    Timer1.Enabled = false;
    Timer1.Interval = 200;

    // The maximum equals the 30 misses at which Timer1_Timer ends the game, so the two numbers
    // belong together.
    Gauge1.Move(288, 56, 107, 57);
    Gauge1.Min = 0;
    Gauge1.Max = 30;
    Gauge1.Value = 0;
    Gauge1.BackColor = kNavy;
    Gauge1.ForeColor = forms::vbWindowText;

    // Kept apart from the lights because a hit overwrites a light's own picture, and New needs the
    // whole one again.
    LightPicture = Art("light");
    // kLightPlaces is indexed without a check, so it needs at least as many rows as Image18 has
    // elements, 14 now.
    for (int i = 0; i < Image18.Count(); ++i) {
        Placed(Image18[i], kLightPlaces[i][0], kLightPlaces[i][1], 10, 10, LightPicture);
        Image18[i].Visible = false;
        Image18[i].Enabled = false;
        Image18[i].MousePointer = forms::vbCrosshair;
    }
    // This caption is the countdown's counter itself, not a copy of one: Timer3_Timer reads it
    // back, lowers it and writes it again.
    Text(Label13, 456, 208, 33, 25, "35", 18);
    Label13.ForeColor = kRed;
    Label13.Visible = false;
    Placed(Image19, 88, 176, 10, 10, Art("lightbroken"));
    Image19.Visible = false;
    Image19.Enabled = false;
    Placed(Image17, 640, 0, 640, 241, Art("eggbase"));
    Image17.Visible = false;
    Text(Label12, 16, 56, 233, 113, Form1Hints::Welcome, 9.75);
    Label12.BorderStyle = forms::vbFixedSingle;
    Label12.Alignment = forms::vbCenter;
    Placed(Image16, 800, 141, 32, 32, Art("duckshot"));
    Image15.Stretch = true; // keeps its 34 x 32 with the 32 x 32 duck pictures
    Placed(Image15, 700, 225, 34, 32, forms::LoadPicture());
    Image15.MousePointer = forms::vbCrosshair;
    Placed(Image14, -300, 91, 32, 32, Art("duck1"));
    Placed(Image13, -300, 63, 32, 32, Art("duck2"));
    // The banner starts at -260, wholly left of the window for all but its last 21 pixels.
    // Timer2_Timer tests for exactly 170, so the start and its step of 10 must keep meeting there.
    Text(Label11, -260, 249, 281, 25, "WAVE I", 18);
    Label11.ForeColor = kDarkRed;
    Label11.Alignment = forms::vbCenter;
    HLine(Line3, 264, 120, 416, 1, forms::vbWindowText);
    Text(Label10, 331, 39, 25, 25, "15", 13.5, "MS Serif");
    Text(Label9, 395, 96, 25, 25, "30", 13.5, "MS Serif");
    Text(Label8, 274, 97, 17, 25, "0", 13.5, "MS Serif");
    Outline(Shape3, 264, 16, 153, 153);
    Text(Label7, 280, 16, 129, 25, "Zevoz-e-varud", 13.5, "MS Serif");
    // These three pictures stay in view as the scale under the gauge. The pictures that moving
    // chickens use come from Image1, Image2 and Image8 instead.
    Placed(Image12, 320, 128, 32, 32, Art("chicken1"));
    Placed(Image11, 376, 128, 32, 32, Art("chicken2"));
    Placed(Image10, 272, 128, 32, 32, Art("chickenshot"));
    Text(Label6, 482, 130, 73, 17, "0", 12);
    Label6.BackStyle = forms::vbOpaque;
    Label6.BackColor = forms::vbWindowBackground;
    Text(Label5, 482, 112, 81, 25, "Misses", 12);
    Placed(Image9, 450, 117, 32, 32, Art("chicken1"));
    Outline(Shape2, 432, 112, 145, 57);
    Outline(Shape1, 432, 16, 145, 57);
    Placed(Image8, 448, 24, 32, 32, Art("chickenshot"));
    Text(Label4, 480, 16, 81, 25, "Score", 12);
    Text(Label3, 480, 35, 73, 17, "0", 12);
    Label3.BackStyle = forms::vbOpaque;
    Label3.BackColor = forms::vbWindowBackground;
    HLine(Line2, 0, 200, 640, 3, forms::vbWindowText);
    // The chickens wait right of the client area, four by four.
    constexpr int kWaitX[4] = {650, 669, 689, 708};
    constexpr int kWaitY[4] = {10, 41, 71, 102};
    // The remainder picks the column and the quotient the row: i = 5 gives x 669 and y 41. The
    // four-by-four tables cover exactly the 16 slots.
    for (int i = 0; i < Image7.Count(); ++i) {
        // The 32 x 32 chicken pictures are drawn at the chicken's own size: a picture given to
        // an image that does not stretch would resize it, and with it the place a click hits.
        Image7[i].Stretch = true;
        Image7[i].Move(kWaitX[i % 4], kWaitY[i / 4], i == 5 ? 26 : 25, 25);
        Image7[i].MousePointer = forms::vbCrosshair;
    }
    Placed(Image6, 521, 379, 32, 32, Art("flashright"));
    Image6.Visible = false;
    Placed(Image5, 306, 378, 32, 32, Art("flashmiddle"));
    Image5.Visible = false;
    Placed(Image4, 92, 381, 32, 32, Art("flashleft"));
    Image4.Visible = false;
    // Besides decorating the header, Image1 and Image2 supply the two wing positions that
    // Timer1_Timer copies to each flying chicken in turn.
    Placed(Image2, 208, 8, 32, 32, Art("chicken2"));
    Placed(Image1, 13, 8, 32, 32, Art("chicken1"));
    Text(Label2, 131, 36, 81, 17, "by Tamsin Varga", 6.75, "MS Serif");
    Text(Label1, 45, 16, 169, 25, "Chicken Kestavor", 13.5);
    HLine(Line1, 0, 96, 640, 210, kNavy);
    FieldPicture = Art("field");
    Placed(Image3, 0, 200, 640, 241, FieldPicture);
    Image3.MousePointer = forms::vbCrosshair;
}

// The handlers capture this, so they hold good just as long as the form, which also owns the
// controls. The two control arrays pass the index of the element hit, which is also its slot or
// light number.
void Form1::bindEvents() {
    OnLoad = [this] { Form_Load(); };
    OnMouseMove = [this](int b, int s, float x, float y) { Form_MouseMove(b, s, x, y); };

    ShowScores.OnClick = [this] { ShowScores_Click(); };
    new_.OnClick = [this] { new_Click(); };
    quit.OnClick = [this] { quit_Click(); };
    pause.OnClick = [this] { pause_Click(); };
    instructions.OnClick = [this] { instructions_Click(); };
    about.OnClick = [this] { about_Click(); };

    Timer1.OnTimer = [this] { Timer1_Timer(); };
    Timer2.OnTimer = [this] { Timer2_Timer(); };
    Timer3.OnTimer = [this] { Timer3_Timer(); };

    Image3.OnMouseDown = [this](int b, int s, float x, float y) { Image3_MouseDown(b, s, x, y); };
    Image7.OnClick = [this](int Index) { Image7_Click(Index); };
    Image15.OnClick = [this] { Image15_Click(); };
    Image18.OnClick = [this](int Index) { Image18_Click(Index); };
    Label11.OnClick = [this] { Label11_Click(); };

    Command1.OnClick = [this] { Command1_Click(); };
    Command2.OnClick = [this] { Command2_Click(); };
    Command3.OnClick = [this] { Command3_Click(); };

    Label12.OnMouseMove = [this](int b, int s, float x, float y) { Label12_MouseMove(b, s, x, y); };
    Label2.OnMouseMove = [this](int b, int s, float x, float y) { Label2_MouseMove(b, s, x, y); };
    Label1.OnMouseMove = [this](int b, int s, float x, float y) { Label1_MouseMove(b, s, x, y); };
    Label7.OnMouseMove = [this](int b, int s, float x, float y) { Label7_MouseMove(b, s, x, y); };
    Gauge1.OnMouseMove = [this](int b, int s, float x, float y) { Gauge1_MouseMove(b, s, x, y); };
    Label4.OnMouseMove = [this](int b, int s, float x, float y) { Label4_MouseMove(b, s, x, y); };
    Label3.OnMouseMove = [this](int b, int s, float x, float y) { Label3_MouseMove(b, s, x, y); };
    Image8.OnMouseMove = [this](int b, int s, float x, float y) { Image8_MouseMove(b, s, x, y); };
    Label5.OnClick = [this] { Label5_Click(); };
    Image9.OnClick = [this] { Image9_Click(); };
    Label6.OnMouseMove = [this](int b, int s, float x, float y) { Label6_MouseMove(b, s, x, y); };
}

// ---- the window and its menus ---------------------------------------------------------------

void Form1::Form_Load() {
    // Until New sets 1, this value makes Image3_MouseDown ignore clicks on the field.
    RunState = 2;
    // A fresh window has no game of its own yet.
    GameInPlay = 0;
    Left = (forms::Screen.Width - Width) / 2;
    Top = (forms::Screen.Height - Height) / 2;
}

void Form1::quit_Click() {
    forms::End();
}

void Form1::ShowScores_Click() {
    ShowHighScore();
}

// Help > Instructions and Help > About open their own forms beside the game window.
void Form1::instructions_Click() {
    kestavor::ShowInstructions();
}

void Form1::about_Click() {
    kestavor::ShowAbout();
}

// ---- New and Pause -------------------------------------------------------------------------

void Form1::new_Click() {
    forms::Randomize();
    Label11.Left = -260;
    WinFrame = 0;
    Label3.Caption = "0";
    Gauge1.Value = 0;
    Label6.Caption = "0";
    PlayPhase = 0;
    Wave = 1;
    // Without this, a New chosen while the old banner stood still would leave the new one waiting
    // at -260 for the rest of that hold.
    BannerHold = 0;
    Label13.Visible = false;
    Misses = 0;
    RunState = 1;
    // The loop counter is the shared SlotIndex of GameModule, so it is overwritten here and reads
    // 16 when the last of these loops is done.
    for (SlotIndex = 0; SlotIndex < kSlotCount; ++SlotIndex) {
        ChickenActive[SlotIndex] = 0;
        ChickenShotTicks[SlotIndex] = 0;
        ChickenAlive[SlotIndex] = 0;
        ChickenFrame[SlotIndex] = 1;
    }
    Score = 0;
    DuckFrame = 1;
    DuckFlying = 0;
    DuckHit = 0;
    DuckShotTicks = 0;
    // Starts at 1, not 0: breaking the fourteen lights brings it to 15, the first value that
    // passes the test for more than 14.
    LightCount = 1;
    Hits = 0;
    Shots = 0;
    for (SlotIndex = 0; SlotIndex <= 13; ++SlotIndex) {
        Image18[SlotIndex].Visible = false;
        Image18[SlotIndex].Enabled = false;
        // A new game gets whole lights again, or it could never be won.
        Image18[SlotIndex].Picture = LightPicture;
    }
    // Far left of the window, so that chickens of an abandoned game are out of sight while the
    // banner runs.
    for (SlotIndex = 0; SlotIndex < kSlotCount; ++SlotIndex)
        Image7[SlotIndex].Move(-657, 54);
    Label11.Caption = "WAVE 1";
    Image17.Visible = false;
    Image17.Left = 700;
    // The plain field and a full countdown: an earlier last wave in this window leaves neither.
    Image3.Picture = FieldPicture;
    Label13.Caption = "35";
    GameInPlay = 1;
    Timer3.Enabled = false;
    Timer2.Enabled = true;
    Timer1.Interval = 200;
    Timer3.Interval = 600;
    // Timer1 stays off during the banner, which also makes Image7_Click refuse hits, as it tests
    // this property.
    Timer1.Enabled = false;
}

void Form1::pause_Click() {
    // Only a game that New started here and that has not ended can be paused or resumed.
    if (GameInPlay == 0)
        return;
    // Pausing stops all three timers, whichever was running. PlayPhase is left alone and tells the
    // resume what to restart.
    if (RunState == 1) {
        Timer1.Enabled = false;
        Timer2.Enabled = false;
        Timer3.Enabled = false;
        RunState = 2;
    } else if (PlayPhase == 1) {
        Timer1.Enabled = true;
        Timer2.Enabled = true;
        RunState = 1;
    } else {
        Timer2.Enabled = true;
        RunState = 1;
    }
}

// ---- the banner tick and the game tick -----------------------------------------------------

void Form1::Timer2_Timer() {
    PlayPhase = 5;
    Image4.Visible = false;
    Image5.Visible = false;
    Image6.Visible = false;
    if (BannerHold > 0) {
        // Counts from 1 up to 15 and then drops to 0, which lets the banner move again. The next
        // tick takes it to 180, so the test for 170 can't start a second hold.
        BannerHold = BannerHold + 1;
        if (BannerHold == 15)
            BannerHold = 0;
    } else {
        Label11.Left = Label11.Left + 10;
        if (Label11.Left == 170)
            BannerHold = 1;
    }
    if (Label11.Left >= 700) {
        Timer2.Enabled = false;
        Timer1.Enabled = true;
        if (Wave == 8)
            StartEggBase();
        PlayPhase = 1;
    }
}

// One step of play, in a fixed order: wave change, duck, chickens, flashes, shot chickens, and
// last the test for too many misses, so that it sees the escapes of this same tick.
void Form1::Timer1_Timer() {
    // Wave change: every wave whose threshold Hits has reached, so that two hits within one tick
    // cannot skip a wave and leave the game short of the last one.
    for (const WaveRow& row : kWaveRows) {
        // With 9 hits in wave 1 nothing happens; with 11 the first row matches and wave 2 begins.
        // Requiring a lower Wave makes each row act once per game, though Hits stays above its
        // threshold.
        if (Hits >= row.threshold && Wave < row.wave) {
            // Stopping the timer doesn't end this call: duck and chickens still make this tick's
            // step, then stand still until the banner has passed.
            Timer1.Enabled = false;
            Timer1.Interval = row.interval;
            Label11.Caption = row.caption;
            Label11.Left = -260;
            Timer2.Enabled = true;
            Wave = row.wave;
        }
    }

    // The duck
    if (DuckShotTicks != 0) {
        // A shot duck stays visible while this falls from 5 to 0, then goes back beyond the right
        // edge and may be launched again.
        DuckShotTicks = DuckShotTicks - 1;
        if (DuckShotTicks == 0) {
            DuckFlying = 0;
            Image15.Left = 700;
            DuckHit = 0;
        }
    }
    // Gives 1 to 35 with equal chance, so an idle duck is launched on about one tick in 35. The
    // number is drawn even while a duck is out.
    const int launch = static_cast<int>(forms::Int(35 * forms::Rnd() + 1));
    if (DuckFlying == 0 && DuckHit != 1 && launch == 5)
        LaunchDuck();
    // The launch above doesn't look at the wave, but the duck moves only from wave 6 on.
    if (Wave > 5 && DuckFlying == 1 && DuckHit != 1) {
        // Flies left by 1 to 20 pixels. The vertical step lies between -6 and 13, so the flight
        // wavers but sinks by 3.5 pixels a tick on average.
        Image15.Left = Image15.Left - static_cast<int>(forms::Int(20 * forms::Rnd() + 1));
        Image15.Top = Image15.Top + static_cast<int>(forms::Int(20 * forms::Rnd() - 6));
        if (DuckFrame == 1) {
            Image15.Picture = Image14.Picture;
            DuckFrame = 2;
        } else if (DuckFrame == 2) {
            Image15.Picture = Image13.Picture;
            DuckFrame = 1;
        }
    }
    if (Image15.Left <= -10) {
        Image15.Left = 700;
        // An escaped duck counts towards the 30 misses that end the game.
        Misses = Misses + 1;
        DuckFlying = 0;
    }

    // The chickens
    const int spawn = static_cast<int>(forms::Int(10 * forms::Rnd() + 1));
    // One value in ten, so a new chicken comes on about every tenth tick.
    if (spawn == 5)
        SpawnChicken();
    for (int i = 0; i < kSlotCount; ++i) {
        // A shot chicken is still active but no longer alive. It is skipped here, so it hangs in
        // place with its shot picture until the loop further down frees its slot.
        if (ChickenActive[i] != 1 || ChickenAlive[i] == 0)
            continue;
        forms::Image& chicken = Image7[i];
        // The client area is 439 pixels high, so at 480 the chicken is completely below it. The
        // slot is freed, and the image is disabled and emptied.
        if (chicken.Top >= 480) {
            ChickenActive[i] = 0;
            Misses = Misses + 1;
            Gauge1.Value = Gauge1.Value + 1;
            Label6.Caption = CStr(Misses);
            chicken.Enabled = false;
            chicken.Picture = forms::LoadPicture();
            continue;
        }
        // Up to wave 4 a chicken falls 10 pixels a tick, from wave 5 on 10 to 19. In wave 8, at 40
        // ms a tick, that comes to roughly 250 to 475 pixels a second.
        if (Wave <= 4)
            chicken.Top = chicken.Top + 10;
        else
            chicken.Top = chicken.Top + static_cast<int>(forms::Int(10 * forms::Rnd() + 10));
        // From wave 3 on it also swerves sideways, by -20 to 19 pixels.
        if (Wave >= 3)
            chicken.Left = chicken.Left + static_cast<int>(forms::Int(40 * forms::Rnd() - 20));
        if (ChickenFrame[i] == 1) {
            chicken.Picture = Image2.Picture;
            ChickenFrame[i] = 2;
        } else if (ChickenFrame[i] == 2) {
            chicken.Picture = Image1.Picture;
            ChickenFrame[i] = 1;
        }
    }

    // A flash therefore lasts until the next game tick, at most 200 ms in the early waves.
    Image4.Visible = false;
    Image5.Visible = false;
    Image6.Visible = false;

    for (int i = 0; i < kSlotCount; ++i) {
        if (ChickenShotTicks[i] > 0) {
            ChickenShotTicks[i] = ChickenShotTicks[i] - 1;
            // A hit sets 3, so the second tick after it reaches 1 and frees the slot. The tick
            // after that lowers the count to 0 and does nothing more, so a new chicken in the slot
            // isn't disturbed.
            if (ChickenShotTicks[i] == 1) {
                ChickenActive[i] = 0;
                Image7[i].Picture = forms::LoadPicture();
                Image7[i].Enabled = false;
                // Parks the image right of the 640-pixel window before enabling it again, so it
                // can't take clicks meant for the field.
                Image7[i].Move(748, 24);
                Image7[i].Enabled = true;
            }
        }
    }

    // Tests for 30 or more, since several chickens can escape in a single tick and carry the count
    // past 30.
    if (Misses >= 30)
        LoseGame();
}

// At 600 ms a tick, the 35 steps give about 21 seconds to break the lights.
void Form1::Timer3_Timer() {
    Label13.Caption = CStr(Val(Label13.Caption()) - 1);
    if (Val(Label13.Caption()) == 0)
        LoseGame();
}

// ---- shots and hits ------------------------------------------------------------------------

void Form1::Image3_MouseDown(int, int, float X, float) {
    if (RunState == 2)
        return;
    Shots = Shots + 1;
    FlashFor(*this, X);
    PlayGameSound("shot.wav");
}

void Form1::Image7_Click(int Index) {
    // From the hit until the slot's next chicken the image may still be clickable; this keeps one
    // chicken from scoring twice.
    if (ChickenAlive[Index] == 0)
        return;
    // Timer1 is off during a banner and a pause, so standing chickens can't be shot then.
    if (!Timer1.Enabled)
        return;
    ChickenShotTicks[Index] = 3;
    // The flash follows the chicken's left edge, as a click event brings no mouse position.
    FlashFor(*this, static_cast<float>(Image7[Index].Left()));
    Image7[Index].Picture = Image8.Picture;
    Hits = Hits + 1;
    Shots = Shots + 1;
    Score = Score + 100;
    ChickenAlive[Index] = 0;
    Label3.Caption = CStr(Score);
    PlayGameSound("chick.wav");
}

void Form1::Image15_Click() {
    // DuckHit also stops the duck's flight, and the game tick clears it when the shot duck is
    // taken away.
    if (DuckHit == 1)
        return;
    Hits = Hits + 1;
    Shots = Shots + 1;
    Score = Score + 200;
    Label3.Caption = CStr(Score);
    Image15.Picture = Image16.Picture;
    DuckShotTicks = 5;
    DuckHit = 1;
    PlayGameSound("duck.wav");
}

void Form1::Image18_Click(int Index) {
    // The picture itself records that a light is broken; there is no separate flag. A light that
    // already shows Image19's picture gives no second 500 points.
    if (Image18[Index].Picture == Image19.Picture)
        return;
    Image18[Index].Picture = Image19.Picture;
    Score = Score + 500;
    // The points show at once, not only at the next chicken or duck hit.
    Label3.Caption = CStr(Score);
    // Lights raise Score and this count, but neither Hits nor Shots.
    LightCount = LightCount + 1;
    Image18[Index].Enabled = false;
    PlayGameSound("break.wav");
    if (LightCount > 14)
        WinGame();
}

void Form1::Label11_Click() {
    Label11.Caption = "Don't Shoot!";
    PlayGameSound("break.wav");
}

// ---- hints ---------------------------------------------------------------------------------

void Form1::Form_MouseMove(int, int, float, float) {
    Label12.Caption = "";
}
void Form1::Label12_MouseMove(int, int, float, float) {
    Label12.Caption = "";
}
void Form1::Label2_MouseMove(int, int, float, float) {
    Label12.Caption = Form1Hints::Credit;
}
void Form1::Label1_MouseMove(int, int, float, float) {
    Label12.Caption = Form1Hints::Title;
}
void Form1::Label7_MouseMove(int, int, float, float) {
    Label12.Caption = Form1Hints::Gauge;
}
void Form1::Gauge1_MouseMove(int, int, float, float) {
    Label12.Caption = Form1Hints::Gauge;
}
void Form1::Label4_MouseMove(int, int, float, float) {
    Label12.Caption = Form1Hints::Score;
}
void Form1::Label3_MouseMove(int, int, float, float) {
    Label12.Caption = Form1Hints::Score;
}
void Form1::Image8_MouseMove(int, int, float, float) {
    Label12.Caption = Form1Hints::Score;
}
// The misses hint comes on a click here and on the chicken picture, but on a mere move over the
// number in Label6.
void Form1::Label5_Click() {
    Label12.Caption = Form1Hints::Misses;
}
void Form1::Image9_Click() {
    Label12.Caption = Form1Hints::Misses;
}
void Form1::Label6_MouseMove(int, int, float, float) {
    Label12.Caption = Form1Hints::Misses;
}

// ---- the panels' Ok buttons ------------------------------------------------------------------

void Form1::Command1_Click() {
    // The name is written once per name entry, however often the button is reached.
    if (!NameEntryOpen)
        return;
    // Cleared before the write and the message box, so a press that arrives during either is
    // turned away by the test above.
    NameEntryOpen = false;
    const std::string record = highscore::formatRecord(GameModule::Score, Text1.Text());
    const highscore::WriteResult written = ScoreStore().write(record);
    if (!written.ok) {
        forms::MsgBox("Your high score could not be saved: no folder for \"Dirid.sco\" could be "
                      "written.\n\n" +
                          written.error + "\n\nThe game goes on.",
                      forms::vbExclamation, kMessageTitle);
    }
    // The panel closes whether or not the record was saved, and clearing the wait flag last lets
    // play go on after a failed write too.
    Frame1.Visible = false;
    Frame1.Enabled = false;
    GameModule::WaitScorePanel = 0;
}

// The closing lives in GameModule, so that other code can close the panel in exactly the same way.
void Form1::Command2_Click() {
    CloseBestScore(*this);
}

void Form1::Command3_Click() {
    Frame3.Visible = false;
    Frame3.Enabled = false;
    // Cleared after the panel is hidden and disabled, so whoever watches the flag finds the panel
    // already closed.
    GameModule::WaitFinalScore = 0;
}
