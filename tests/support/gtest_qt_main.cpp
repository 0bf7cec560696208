// Test entry shared by every test folder: a QApplication exists for the whole
// run, so logic and window tests alike can use timers, fonts and widgets.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int code = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        code = RUN_ALL_TESTS();
    }
    // Qt Multimedia 6.4 tears its sound-server connection down in a static
    // destructor while the connection's event thread still runs, which now and
    // then aborts a process that played or recorded sound. Nothing of the tests
    // is left to run by then, so the process ends without those destructors.
    std::fflush(nullptr);
    std::_Exit(code);
}
