// The test runner of vumo's tests, headless by default.
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Headless unless the caller chose a platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
