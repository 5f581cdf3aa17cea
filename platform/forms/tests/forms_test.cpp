#include "forms/forms.h"
#include "forms/testing.h"

#include "host/testing.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;

struct Sample : Form {
    Label Label1{*this};
    Image Image1{*this};
    Timer Timer1{*this};
    Menu game{*this, "&Game"};
    Menu quit{game, "&Quit"};
    int clicks = 0;
    int ticks = 0;
    Sample() {
        SetClientSize(200, 100);
        Label1.Move(10, 10, 50, 20);
        Label1.Caption = "x";
        Label1.OnClick = [this] { ++clicks; };
        Timer1.Interval = 100;
        Timer1.OnTimer = [this] { ++ticks; };
    }
};

class FormsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host::testing::useVirtualClock(); }
    void TearDown() override { forms::testing::unloadAll(); }
};

TEST_F(FormsTest, LabelTakesClickAndTimerTicks) {
    Sample& f = Load<Sample>();
    forms::testing::click(f, 15, 15);
    EXPECT_EQ(f.clicks, 1);
    host::testing::advance(350);
    EXPECT_EQ(f.ticks, 3);
}

} // namespace
