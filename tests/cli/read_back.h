#pragma once
// What a test wrote to a temporary file, read back and the file closed.

#include <cstdio>
#include <string>

inline std::string readBack(std::FILE* f)
{
    std::string text;
    std::rewind(f);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    std::fclose(f);
    return text;
}
