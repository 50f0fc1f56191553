#pragma once
// The word lists of one check run: the function word list and the reserved
// word list, whose continuation from index 37 on is the declared variable
// list (every declared name followed by its minus form).

#include "vocabulary_data.h"
#include "word_trie.h"

#include <string_view>

namespace kez {

class Vocabulary {
public:
    struct FunctionMatch {
        int index = -1;  // -1: no function name stands at the position
        std::size_t length = 0;
        explicit operator bool() const { return index >= 0; }
    };
    using KnownWord = WordTrie::Match;  // index into the reserved word list

    Vocabulary();

    // The longest function name that stands at pos of line.
    FunctionMatch matchFunction(std::string_view line, std::size_t pos) const;
    // The longest known word (reserved or declared) that stands at pos of line;
    // among equal texts the lowest index.
    KnownWord matchKnownWord(std::string_view line, std::size_t pos) const { return m_known.longestAt(line, pos); }

    // Appends name (not empty) and its minus form to the declared variable list.
    void declare(std::string_view name);
    // Removes the declared pair that the matched entry word (index 37 or
    // more, text as matched) belongs to. Plain forms stand at even offsets
    // from index 37 and minus forms at odd ones; the text of an entry alone
    // cannot tell them apart, since a declared name may itself begin with "-".
    void undeclare(const KnownWord& word, std::string_view text);

    // Number of declared names (pairs) at present.
    long long declaredCount() const { return m_declaredCount; }

private:
    WordTrie m_functions;
    WordTrie m_known;
    // Every declaration takes the next pair of indexes and keeps them: the
    // entries' order, and so the lowest-index rule, is the order of the list
    // even after pairs in front of them are removed.
    long long m_nextPairIndex = kFixedReservedCount;
    long long m_declaredCount = 0;
};

}  // namespace kez
