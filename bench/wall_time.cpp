// wall_time COMMAND [ARG]...: runs COMMAND with its output and errors thrown
// away and prints the wall time from its start to its end in milliseconds
// (three decimals). The side-by-side scripts time their runs with it, so that
// what the shell does to start a command (expanding a list of a thousand
// files takes it longer than some of the runs themselves) stays out of the
// figure, as does the start of this program.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: wall_time COMMAND [ARG]...\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ)) {
        std::fprintf(stderr, "wall_time: %s: %s\n", argv[1], std::strerror(error));
        return 2;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", wall.count());
    return 0;
}
