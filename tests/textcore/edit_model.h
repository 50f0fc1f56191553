#pragma once
// What the differential tests of the edit operations share: random script
// bytes (CR and LF often, alone and in pairs, so that line breaks form and
// break up under edits), the CR LF rule of positions, and the comparison of
// an implementation with TextBuffer, the reference model.

#include "textcore/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace kez::testing {

inline std::string randomPiece(std::mt19937& rng, std::size_t maxLength)
{
    static const char alphabet[] = "ab\t\r\n\r\n(x \x01\xA0\xFF";
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    std::string s(length(rng), '\0');
    for (char& c : s)
        c = alphabet[pick(rng)];
    return s;
}

// A byte position between the CR and LF of a line break is no position of
// an editor; it moves to the start of the break.
inline int outsidePairs(const std::string& text, int pos)
{
    return pos > 0 && pos < static_cast<int>(text.size()) && text[pos - 1] == '\r' && text[pos] == '\n' ? pos - 1 : pos;
}

// ops holds the reference's bytes with the same lines; atPosition(pos) checks
// more at every position that is no half of a line break.
template <class Ops, class AtPosition>
void expectSameModel(const Ops& ops, const TextBuffer& reference, int step, const AtPosition& atPosition)
{
    const std::string& text = reference.text();
    ASSERT_EQ(ops.bytes(), text) << "step " << step;
    ASSERT_EQ(ops.textLength(), reference.textLength()) << "step " << step;
    ASSERT_EQ(ops.lineCount(), reference.lineCount()) << "step " << step;
    for (int line = 0; line <= reference.lineCount(); ++line)
        ASSERT_EQ(ops.lineIndex(line), reference.lineIndex(line)) << "step " << step << " line " << line;
    for (int pos = 0; pos <= reference.textLength(); ++pos) {
        if (outsidePairs(text, pos) != pos)
            continue;
        ASSERT_EQ(ops.lineFromChar(pos), reference.lineFromChar(pos)) << "step " << step << " pos " << pos;
        ASSERT_EQ(ops.lineLength(pos), reference.lineLength(pos)) << "step " << step << " pos " << pos;
        atPosition(pos);
    }
}

template <class Ops>
void expectSameModel(const Ops& ops, const TextBuffer& reference, int step)
{
    expectSameModel(ops, reference, step, [](int) {});
}

// Drives ops and reference through the same random selections and edits
// from a random start (returned in start): steps rounds, each a selection,
// then clearSel or replace(piece, step) on ops (replaceSel on the
// reference), then the caret, expectSameModel(ops, reference, step) and
// afterStep(step).
template <class Ops, class Replace, class AfterStep>
void randomEditsAgainstReference(Ops& ops, TextBuffer& reference, std::mt19937& rng, int steps,
                                 const Replace& replace, const AfterStep& afterStep, std::string& start)
{
    start = randomPiece(rng, 60);
    ops.setBytes(start);
    reference.setText(start);
    for (int step = 0; step < steps; ++step) {
        const std::string& text = reference.text();
        std::uniform_int_distribution<int> pos(0, static_cast<int>(text.size()));
        int a = outsidePairs(text, pos(rng));
        int b = outsidePairs(text, pos(rng));
        if (a > b)
            std::swap(a, b);
        if (step % 3 == 0)
            b = a;
        ops.setSel(a, b);
        reference.setSel(a, b);
        ASSERT_EQ(ops.getSel(), reference.getSel()) << "step " << step;
        ASSERT_EQ(ops.selectedText(), reference.selectedText()) << "step " << step;
        const std::string piece = step % 5 == 4 ? std::string() : randomPiece(rng, 8);
        if (piece.empty()) {
            ops.clearSel();
            reference.clearSel();
        } else {
            replace(piece, step);
            reference.replaceSel(piece, true);
        }
        // The caret after the new text, or before the line break it stands in.
        const int caret = outsidePairs(reference.text(), reference.getSel().start);
        ASSERT_EQ(ops.getSel(), (Selection{caret, caret})) << "step " << step;
        expectSameModel(ops, reference, step);
        afterStep(step);
    }
}

// setSel on ops: (0, -1) selects all, the ends are clamped and ordered, and
// an end between the CR and the LF of a line break moves to the break's
// start; replacing such a selection never leaves half of a break behind.
template <class Ops>
void selectionFollowsTheLineBreakRule(Ops& ops)
{
    ops.setBytes(std::string_view("ab\r\ncd\r\n"));
    ops.setSel(0, -1);
    EXPECT_EQ(ops.getSel(), (Selection{0, 8}));
    ops.setSel(6, 2);
    EXPECT_EQ(ops.getSel(), (Selection{2, 6}));
    ops.setSel(-5, 100);
    EXPECT_EQ(ops.getSel(), (Selection{0, 8}));
    const struct {
        int start, end;
        Selection expected;
        const char* selected;
    } cases[] = {
        {2, 2, {1, 1}, ""},       // a caret before the break
        {0, 2, {0, 1}, "a"},      // an end stops before the break
        {2, 4, {1, 4}, "\r\nb"},  // a start takes the whole break
        {2, 5, {1, 4}, "\r\nb"},  // both ends in pairs
        {5, 2, {1, 4}, "\r\nb"},
    };
    for (const auto& c : cases) {
        ops.setBytes(std::string_view("a\r\nb\r\nc"));
        ops.setSel(c.start, c.end);
        EXPECT_EQ(ops.getSel(), c.expected) << c.start << "-" << c.end;
        EXPECT_EQ(ops.selectedText(), c.selected) << c.start << "-" << c.end;
        ops.replaceSel("X", true);
        const std::string bytes = ops.bytes();
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), std::count(bytes.begin(), bytes.end(), '\n')) << bytes;
    }
}

// A lone CR and a lone LF that one edit brings together become a line break
// of a fresh Ops: the bytes and lines are the reference's, a caret left
// between the two moves to the break's start, and one undo(ops) gives the
// old bytes back.
template <class Ops, class Undo>
void loneCrAndLfThatMeetBecomeALineBreak(const Undo& undo)
{
    const struct {
        const char* text;
        int selStart, selEnd;
        const char* insert;
        int caret;
        int lines;
    } cases[] = {
        {"a\rX\nb", 2, 3, "", 1, 2},    // deleting what stood between them
        {"a|\nb", 1, 2, "\r", 1, 2},    // inserting CR before a lone LF
        {"a\r|b", 2, 3, "\n", 3, 2},    // inserting LF after a lone CR
        {"a\rXY\nb", 2, 4, "", 1, 2},
        {"a\rX\r\nb", 2, 3, "", 2, 2},  // CR CR LF: one lone CR, one pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        Ops ops;
        ops.setBytes(std::string_view(c.text));
        TextBuffer reference(c.text);
        ops.setSel(c.selStart, c.selEnd);
        reference.setSel(c.selStart, c.selEnd);
        ops.replaceSel(c.insert, true);
        reference.replaceSel(c.insert, true);
        EXPECT_EQ(ops.bytes(), reference.text());
        EXPECT_EQ(ops.lineCount(), reference.lineCount());
        EXPECT_EQ(ops.lineCount(), c.lines);
        EXPECT_EQ(ops.getSel(), (Selection{c.caret, c.caret}));
        // One undo step takes the edit and the join back.
        undo(ops);
        EXPECT_EQ(ops.bytes(), c.text);
    }
}

// Find Next on ops as TextBuffer finds: for a table of texts and searches
// (case folding of the code page, lone CRs and LFs beside line breaks), four
// times in a row from every stepth caret. ops gets each text by setBytes.
template <class Ops>
void findNextLikeReference(Ops& ops, int step)
{
    struct Case {
        std::string text;
        const char* what;
        bool forward;
        bool matchCase;
    };
    const std::string text = "Note note\r\nNOTE x\xC9t\xE9 \x8A\x9A\r\nnote";
    // Lone CRs and LFs beside the pairs: no occurrence starts or ends inside a pair.
    const std::string lone = "a\r\nb\nc\r\r\n\n\r\nd\r";
    const Case cases[] = {
        {text, "note", true, false}, {text, "note", true, true}, {text, "note", false, false},
        {text, "NOTE", false, true}, {text, "\xE9T\xC9", true, false}, {text, "\x9A", true, false},
        {text, "e\r\nN", true, false}, {text, "missing", true, false},
        {lone, "\n", true, true}, {lone, "\n", false, true}, {lone, "\r", true, false}, {lone, "\r", false, false},
        {lone, "\r\n\n", true, true}, {lone, "\n\r\n", false, true}, {lone, "\r\r\n", true, true},
    };
    for (const Case& c : cases) {
        ops.setBytes(std::string_view(c.text));
        TextBuffer reference(c.text);
        for (int start = 0; start <= static_cast<int>(c.text.size()); start += step) {
            const int s = outsidePairs(c.text, start);
            ops.setSel(s, s);
            reference.setSel(s, s);
            for (int round = 0; round < 4; ++round) {
                const bool found = reference.findNext(c.what, c.forward, c.matchCase);
                ASSERT_EQ(ops.findNext(c.what, c.forward, c.matchCase), found) << c.what << " from " << s;
                ASSERT_EQ(ops.getSel(), reference.getSel()) << c.what << " from " << s << " round " << round;
            }
        }
    }
}

}  // namespace kez::testing
