// Writes a generated realistic script: make_script LINES [NAMES] > FILE.

#include "bench/script_generator.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "Usage: make_script LINES [NAMES] > FILE\n");
        return 2;
    }
    const long long lines = std::atoll(argv[1]);
    const long long names = argc == 3 ? std::atoll(argv[2]) : 8;
    const std::string text = kez::bench::makeScript(lines, names);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
