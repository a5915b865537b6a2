// vyx_holdport PORT CMD [ARG...]
// Holds the UDP port on every address, without address reuse, while CMD runs, so that CMD cannot
// bind it; answers CMD's exit status (126 when CMD cannot be started). CMD ends with it.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "vyxwsdd/vyxwsdd/tests/HeldPort.h"

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s PORT CMD [ARG...]\n", argv[0]);
        return 2;
    }
    try
    {
        VyxTest::HeldPort held(static_cast<unsigned short>(std::atoi(argv[1])));
        const pid_t parent = getpid();
        const pid_t child = fork();
        if (child < 0)
        {
            return 126;
        }
        if (child == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
            {
                _exit(126);
            }
            execvp(argv[2], argv + 2);
            _exit(126);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0)
        {
            if (errno != EINTR)
            {
                return 1;
            }
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
