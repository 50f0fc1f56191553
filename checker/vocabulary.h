#pragma once
// The word lists of one check run: the function word list and the reserved
// word list, whose continuation from kFixedReservedCount on is the declared
// variable list (every declared name followed by its minus form).
//
// The reserved word list is held twice: exact-text indexes (a small one for
// the fixed words, one for the declared entries) answer the usual question,
// is this word up to its delimiter a known word, in a probe or two; a radix
// tree answers the rarer longest-prefix question (a known word that runs on,
// as "NOTE" in "NOTE1"). Declared names reach the tree only when such a
// question comes, so a run of declarations costs a few probes each.

#include "checker/entry_index.h"
#include "checker/vocabulary_data.h"
#include "checker/word_trie.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kez {

class Vocabulary {
public:
    struct FunctionMatch {
        int index = -1;  // -1: no function name stands at the position
        std::size_t length = 0;
        explicit operator bool() const { return index >= 0; }
    };
    struct KnownWord {
        long long index = -1;  // into the reserved word list; -1: none
        std::size_t length = 0;
        explicit operator bool() const { return index >= 0; }
    };

    Vocabulary();

    // The longest function name that stands at pos of line.
    FunctionMatch matchFunction(std::string_view line, std::size_t pos) const;

    // The longest known word (reserved or declared) that stands at pos of
    // line; among equal texts the lowest index.
    KnownWord matchKnownWord(std::string_view line, std::size_t pos);
    // The same, but only when a delimiter (or the end of line) follows the
    // word; otherwise no match. A rule's "stands alone" test needs no more.
    KnownWord matchDelimitedWord(std::string_view line, std::size_t pos);

    // Appends name (not empty) and its minus form to the declared variable list.
    void declare(std::string_view name);
    // Removes the declared pair that the matched entry word (index
    // kFixedReservedCount or more, text as matched) belongs to. Plain forms
    // stand at even offsets from kFixedReservedCount and minus forms at odd ones; the text of an entry alone
    // cannot tell them apart, since a declared name may itself begin with "-".
    void undeclare(const KnownWord& word, std::string_view text);

    // Number of declared names (pairs) at present.
    long long declaredCount() const { return m_declaredCount; }

private:
    struct FixedWords {};
    // The fixed words alone; every vocabulary starts as a copy of one such.
    explicit Vocabulary(FixedWords);
    static const Vocabulary& fixedWords();

    void flushPending();
    long long exactIndex(std::string_view word) const;

    // The function names never change: one tree serves every vocabulary.
    const WordTrie* m_functions;
    EntryIndex m_declared;
    WordTrie m_known;
    // Declared pairs not yet in m_known, in order from m_firstPendingIndex
    // on: their names one after another, and where each ends.
    long long m_firstPendingIndex = kFixedReservedCount;
    std::vector<std::size_t> m_pendingEnds;
    std::string m_pendingNames;
    // How many entries begin with each byte: a word whose first byte begins
    // none is no known word without a lookup (numbers, mostly).
    std::array<long long, 256> m_firstBytes{};
    std::array<long long, 256> m_declaredFirstBytes{};  // of the declared names (plain forms)
    // Declared names holding a tab or "(": entries that run past a
    // delimiter, for which the exact index is not enough.
    long long m_namesWithDelimiters = 0;
    // Every declaration takes the next pair of indexes and keeps them: the
    // entries' order, and so the lowest-index rule, is the order of the list
    // even after pairs in front of them are removed.
    long long m_nextPairIndex = kFixedReservedCount;
    long long m_declaredCount = 0;
};

}  // namespace kez
