#pragma once

#include <cstdio>
#include <exception>
#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs check in a child process as a user without special rights (root
// writes whatever the permissions say) and returns its exit code; an
// exception check raises is printed and gives 91.
inline int runUnprivileged(const std::function<int()> &check)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0))
            _exit(90);
        int code = 91;
        try {
            code = check();
        } catch (const std::exception &error) {
            fprintf(stderr, "%s\n", error.what());
        }
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
