#include "vocabulary.h"

#include <string>

namespace kez {

Vocabulary::Vocabulary()
{
    for (int i = 0; i < kFunctionCount; ++i)
        m_functions.insert(kFunctionNames[static_cast<std::size_t>(i)], i);
    for (int i = 0; i < kFixedReservedCount; ++i)
        m_known.insert(kReservedWords[static_cast<std::size_t>(i)], i);
}

Vocabulary::FunctionMatch Vocabulary::matchFunction(std::string_view line, std::size_t pos) const
{
    const WordTrie::Match m = m_functions.longestAt(line, pos);
    if (!m)
        return {};
    return {static_cast<int>(m.index), m.length};
}

void Vocabulary::declare(std::string_view name)
{
    std::string minus;
    minus.reserve(name.size() + 1);
    minus += '-';
    minus += name;
    m_known.insert(name, m_nextPairIndex);
    m_known.insert(minus, m_nextPairIndex + 1);
    m_nextPairIndex += 2;
    ++m_declaredCount;
}

void Vocabulary::undeclare(const KnownWord& word, std::string_view text)
{
    if (word.index < kFixedReservedCount)
        return;
    if ((word.index - kFixedReservedCount) % 2 == 0) {
        std::string minus;
        minus.reserve(text.size() + 1);
        minus += '-';
        minus += text;
        m_known.remove(text, word.index);
        m_known.remove(minus, word.index + 1);
    } else {
        m_known.remove(text, word.index);
        m_known.remove(text.substr(1), word.index - 1);
    }
    --m_declaredCount;
}

}  // namespace kez
