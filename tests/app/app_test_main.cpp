// SPDX-License-Identifier: MIT
// The Qt tests need one QApplication for the whole test program, on a platform without
// a display unless one was chosen.
#include <QApplication>

#include <cstdlib>

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
