// Form2, the story form: its pages, the dancing chickens of the title page and the hand-over to
// Form1.
#include "kestavor/forms_story.h"

#include "kestavor/form1.h"
#include "kestavor/forms_common.h"

using kestavor::ArtPicture;

namespace {

void designDanceFrame(forms::PictureBox& box, int left, const char* art) {
    box.Move(left, 256, 252, 102);
    box.BorderStyle = forms::vbFixedSingle;
    box.AutoSize = true; // the 250 x 100 frame plus its border
    box.Picture = ArtPicture(art, 250, 100);
}

// The pages share one rectangle, so a page change has to hide the old page as well as show the new
// one.
void designPage(forms::Image& image, const char* art) {
    image.Move(120, 88, 400, 300);
    image.Picture = ArtPicture(art, 400, 300);
}

} // namespace

Form2::Form2() {
    Caption = "Chicken Kestavor";
    ControlBox = false;
    MinButton = false;
    BackColor = forms::vbWindowBackground;
    SetClientSize(641, 479);
    Picture = ArtPicture("frame", 640, 480);

    designDanceFrame(Picture3, 184, "dance3");
    designDanceFrame(Picture2, 184, "dance2");
    designDanceFrame(Picture1, 192, "dance1");

    // Stays off until the title page. The tick handler shows dance boxes whatever page is up, so
    // an early start would bring the dancers into the story.
    Timer1.Enabled = false;
    Timer1.Interval = 150;

    Command1.Move(64, 400, 513, 49);
    Command1.Caption = "Continue";
    Command1.SetFont("MS Serif", 24, true);

    designPage(Image4, "title");
    designPage(Image3, "story3");
    designPage(Image2, "story2");
    designPage(Image1, "story1");

    OnLoad = [this] { Form_Load(); };
    Command1.OnClick = [this] { Command1_Click(); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
}

void Form2::Form_Load() {
    kestavor::CentreForm(*this);
    StoryFrame = 0;
    // Page 0 stands for Image1, shown just below. The two must agree, as Command1_Click only moves
    // on from this count.
    StoryPage = 0;
    Image1.Visible = true;
    Image2.Visible = false;
    Image3.Visible = false;
    Image4.Visible = false;
    Picture1.Visible = false;
    Picture2.Visible = false;
    Picture3.Visible = false;
    Timer1.Enabled = false;
}

// Turns pages by counting clicks: the first shows Image2, the second Image3, the third Image4 with
// the dance, and the fourth opens the game. Each case hides only the page before it.
void Form2::Command1_Click() {
    StoryPage += 1;
    switch (StoryPage) {
    case 1:
        Image1.Visible = false;
        Image2.Visible = true;
        break;
    case 2:
        Image2.Visible = false;
        Image3.Visible = true;
        break;
    case 3:
        Image3.Visible = false;
        Image4.Visible = true;
        Timer1.Enabled = true;
        break;
    case 4: {
        // Loaded while this form is still up. Unload comes last, and nothing after it touches the
        // form's fields.
        Form1& game = forms::Load<Form1>();
        Hide();
        game.Show();
        forms::Unload(*this); // its timer stops with it
        break;
    }
    default:
        break;
    }
}

// The same loop as in Form3: boxes 1, 2, 3, 2. StoryFrame is 1 to 4 inside the switch and 0 to 3
// between ticks.
void Form2::Timer1_Timer() {
    StoryFrame += 1;
    switch (StoryFrame) {
    case 1:
        Picture1.Visible = true;
        Picture2.Visible = false;
        break;
    case 2:
        Picture2.Visible = true;
        Picture1.Visible = false;
        break;
    case 3:
        Picture3.Visible = true;
        Picture2.Visible = false;
        break;
    case 4:
        Picture2.Visible = true;
        Picture3.Visible = false;
        // From 0 the next tick lands in case 1, which hides the Picture2 shown here.
        StoryFrame = 0;
        break;
    default:
        break;
    }
}
