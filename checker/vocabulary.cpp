#include "checker/vocabulary.h"

#include "checker/delimiters.h"
#include "checker/fixed_word_table.h"

#include <cstring>

namespace kez {

namespace {

// The fixed lists by exact text; they never change, so one table serves every run.
const FixedWordTable& functionTable()
{
    static const FixedWordTable table(kFunctionNames);
    return table;
}

const FixedWordTable& reservedTable()
{
    static const FixedWordTable table(kReservedWords);
    return table;
}

bool isMinusForm(long long index)
{
    return index >= kFixedReservedCount && (index - kFixedReservedCount) % 2 == 1;
}

// Never destroyed, as the fixed vocabulary below: a check on a thread that
// still runs while the process ends keeps its words.
const WordTrie& functionTrie()
{
    static const WordTrie* const trie = [] {
        auto* t = new WordTrie;
        for (int i = 0; i < kFunctionCount; ++i)
            t->insert(kFunctionNames[static_cast<std::size_t>(i)], i);
        return t;
    }();
    return *trie;
}

}  // namespace

// A run starts with a copy of the fixed words' vocabulary, made once:
// copying it costs less than inserting the words again, which a kez-check
// over many short files would pay for every file.
const Vocabulary& Vocabulary::fixedWords()
{
    static const Vocabulary* const fixed = new Vocabulary(FixedWords{});
    return *fixed;
}

Vocabulary::Vocabulary() : Vocabulary(fixedWords()) {}

Vocabulary::Vocabulary(FixedWords) : m_functions(&functionTrie())
{
    for (int i = 0; i < kFixedReservedCount; ++i) {
        const std::string_view word = kReservedWords[static_cast<std::size_t>(i)];
        m_known.insert(word, i);
        ++m_firstBytes[static_cast<unsigned char>(word[0])];
    }
}

Vocabulary::FunctionMatch Vocabulary::matchFunction(std::string_view line, std::size_t pos) const
{
    if (pos >= line.size())
        return {};
    // No function name holds a delimiter, CR or LF: a name that is the
    // whole word up to the first of them is the longest that stands here.
    std::size_t end = wordEndAt(line, pos);
    for (std::size_t i = pos; i < end; ++i) {
        if (line[i] == '\r' || line[i] == '\n') {
            end = i;
            break;
        }
    }
    const int exact = functionTable().find(line.substr(pos, end - pos));
    if (exact >= 0)
        return {exact, end - pos};
    const WordTrie::Match m = m_functions->longestAt(line, pos);
    if (!m)
        return {};
    return {static_cast<int>(m.index), m.length};
}

long long Vocabulary::exactIndex(std::string_view word) const
{
    if (word.empty())
        return -1;
    // A fixed word has a lower index than any declared twin of it, and no
    // minus form can be a fixed word.
    const int fixed = reservedTable().find(word);
    if (fixed >= 0)
        return fixed;
    long long best = -1;
    if (m_declaredFirstBytes[static_cast<unsigned char>(word[0])] != 0)
        best = m_declared.find(word).index[EntryIndex::Plain];
    if (word[0] == '-' && word.size() > 1 && m_declaredFirstBytes[static_cast<unsigned char>(word[1])] != 0) {
        const long long minus = m_declared.find(word.substr(1)).index[EntryIndex::Minus];
        if (minus >= 0 && (best < 0 || minus < best))
            best = minus;
    }
    return best;
}

void Vocabulary::flushPending()
{
    std::size_t start = 0;
    long long plainIndex = m_firstPendingIndex;
    for (const std::size_t end : m_pendingEnds) {
        const std::string_view name(m_pendingNames.data() + start, end - start);
        m_known.insert(name, plainIndex, WordTrie::Form::Plain);
        m_known.insert(name, plainIndex + 1, WordTrie::Form::Minus);
        start = end;
        plainIndex += 2;
    }
    m_firstPendingIndex = m_nextPairIndex;
    m_pendingEnds.clear();
    m_pendingNames.clear();
}

Vocabulary::KnownWord Vocabulary::matchKnownWord(std::string_view line, std::size_t pos)
{
    if (pos >= line.size() || m_firstBytes[static_cast<unsigned char>(line[pos])] == 0)
        return {};
    if (m_namesWithDelimiters == 0) {
        const std::size_t end = wordEndAt(line, pos);
        const long long index = exactIndex(line.substr(pos, end - pos));
        if (index >= 0)
            return {index, end - pos};
    }
    // Only a shorter entry can stand here (or, with names holding
    // delimiters, a longer one): the tree knows.
    flushPending();
    const WordTrie::Match m = m_known.longestAt(line, pos);
    return {m.index, m.length};
}

Vocabulary::KnownWord Vocabulary::matchDelimitedWord(std::string_view line, std::size_t pos)
{
    if (pos >= line.size() || m_firstBytes[static_cast<unsigned char>(line[pos])] == 0)
        return {};
    if (m_namesWithDelimiters == 0) {
        // No entry holds a delimiter, so the only entry that can end at one
        // is the whole word.
        const std::size_t end = wordEndAt(line, pos);
        const long long index = exactIndex(line.substr(pos, end - pos));
        return index >= 0 ? KnownWord{index, end - pos} : KnownWord{};
    }
    const KnownWord word = matchKnownWord(line, pos);
    const std::size_t after = pos + word.length;
    if (word && after < line.size() && !isDelimiter(line[after]))
        return {};
    return word;
}

void Vocabulary::declare(std::string_view name)
{
    const long long plainIndex = m_nextPairIndex;
    m_nextPairIndex += 2;
    ++m_declaredCount;
    m_declared.add(name, EntryIndex::Plain, plainIndex);
    m_declared.add(name, EntryIndex::Minus, plainIndex + 1);
    ++m_firstBytes[static_cast<unsigned char>(name[0])];
    ++m_firstBytes[static_cast<unsigned char>('-')];
    ++m_declaredFirstBytes[static_cast<unsigned char>(name[0])];
    if (name.find_first_of("\t(") != std::string_view::npos)
        ++m_namesWithDelimiters;
    m_pendingNames.append(name);
    m_pendingEnds.push_back(m_pendingNames.size());
}

void Vocabulary::undeclare(const KnownWord& word, std::string_view text)
{
    if (word.index < kFixedReservedCount)
        return;
    flushPending();
    const bool minusForm = isMinusForm(word.index);
    const std::string_view name = minusForm ? text.substr(1) : text;
    const long long plainIndex = minusForm ? word.index - 1 : word.index;
    m_known.remove(name, plainIndex, WordTrie::Form::Plain);
    m_known.remove(name, plainIndex + 1, WordTrie::Form::Minus);
    // The declared index keeps the lowest declared entry of each form.
    m_declared.set(name, EntryIndex::Plain, m_known.lowestOf(name, WordTrie::Form::Plain, kFixedReservedCount));
    m_declared.set(name, EntryIndex::Minus, m_known.lowestOf(name, WordTrie::Form::Minus, kFixedReservedCount));
    --m_firstBytes[static_cast<unsigned char>(name[0])];
    --m_firstBytes[static_cast<unsigned char>('-')];
    --m_declaredFirstBytes[static_cast<unsigned char>(name[0])];
    if (name.find_first_of("\t(") != std::string_view::npos)
        --m_namesWithDelimiters;
    --m_declaredCount;
}

}  // namespace kez
