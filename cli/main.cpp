// kez-check: checks KEZ scripts from the command line.

#include "cli/kez_check.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Reports can be long; write them in large blocks.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kez::cli::run(args, stdin, stdout, stderr);
}
