#include "textcore/line_ends.h"

namespace kez {

bool hasBareLineFeeds(std::string_view bytes)
{
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1))
        if (at == 0 || bytes[at - 1] != '\r')
            return true;
    return false;
}

std::string withCrLfLineEnds(std::string_view bytes)
{
    std::string converted;
    converted.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            converted += '\r';
        converted += bytes[i];
    }
    return converted;
}

}  // namespace kez
