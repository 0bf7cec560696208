#pragma once

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// A child ends without running the parent's exit handlers; in the sanitizer build its
// leaks are looked for first, since the leak check at exit never runs after _exit.
[[noreturn]] inline void endChildProcess(int code)
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    _exit(code);
}

// Runs `work` in a child process, for what must not happen to the test's own: being
// killed half-way, or a disk that fills up. Returns the child's exit code (the
// result of `work`), 128 + the signal that ended it, or -1 when it could not run.
inline int inChildProcess(const std::function<int()>& work)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
        endChildProcess(work());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The same with files that cannot grow beyond `limit` bytes, as on a full disk (a
// read-only folder stops no one who runs as root).
inline int inChildWithFileSizeLimit(rlim_t limit, const std::function<int()>& work)
{
    return inChildProcess([&] {
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        return work();
    });
}
