// A clean program for each screens test: virtual clock, a fixed screen, no form left loaded.
#pragma once

#include "forms/testing.h"
#include "host/testing.h"
#include "kestavor/gamemodule.h"
#include "module_reset.h"

#include <gtest/gtest.h>

class ScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::testing::useVirtualClock();
        host::testing::setScreenSize(1024, 768);
        forms::testing::unloadAll();
        GameModule::ResetForTesting();
    }
    void TearDown() override {
        forms::testing::unloadAll();
        host::testing::setScreenSize(0, 0);
        GameModule::ResetForTesting();
    }

    static void tick(int ms) { host::testing::advance(ms); }

    // Where a form stands by the centring rule on the screen set above.
    static void expectCentred(const forms::Form& form, int screenW, int screenH) {
        EXPECT_GT(form.Width.get(), form.ScaleWidth.get()) << "outer size, border included";
        EXPECT_EQ(form.Left.get(), (screenW - form.Width) / 2);
        EXPECT_EQ(form.Top.get(), (screenH - form.Height) / 2);
    }
};
