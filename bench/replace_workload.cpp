#include "bench/replace_workload.h"

namespace kez::bench {

std::string makeReplaceScript()
{
    constexpr int kLines = 1'000'000;
    std::string text;
    text.reserve(static_cast<std::size_t>(kLines) * 40);
    for (int i = 0; i < kLines; ++i)
        text += i % 10 == 0 ? "\t(++ tally) ; counts the notes seen\r\n" : "\t(insert 0 1 NOTE 60 100 96 ) ; a note\r\n";
    return text;
}

int replaceInString(const std::string& text, std::string_view what, std::string_view with, std::string& out)
{
    out.reserve(text.size());
    int count = 0;
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from).append(with);
        from = at + what.size();
        ++count;
    }
    out.append(text, from, std::string::npos);
    return count;
}

}  // namespace kez::bench
