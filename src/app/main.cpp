// Program entry.
#include "app/Startup.h"

#include <cstdio>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv)
{
    const int code = runTesmoli(argc, argv);
    // By now the window, the database and the application object are gone. What
    // is left are the sound library's static destructors, and Qt Multimedia 6.4
    // tears its sound-server connection down there while the connection's event
    // thread still runs, which now and then aborts the process on the way out.
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // _Exit skips the leak check the sanitizer build runs at a normal exit.
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
}
