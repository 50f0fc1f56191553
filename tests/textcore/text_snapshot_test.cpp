// TextSnapshot against a std::string and TextBuffer, the reference model:
// edits, line queries, chunk reading, search, and snapshots that stay as
// they were while the text goes on changing, read from another thread.

#include "tests/textcore/edit_model.h"
#include "textcore/line_ends.h"
#include "textcore/text_buffer.h"
#include "textcore/text_snapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using kez::TextBuffer;
using kez::TextSnapshot;
using kez::testing::randomPiece;

std::string chunksOf(const TextSnapshot& s, int start, int end)
{
    std::string out;
    s.forEachChunk(start, end, [&](std::string_view piece) {
        EXPECT_FALSE(piece.empty());
        out.append(piece);
        return true;
    });
    return out;
}

// Whether some LF of text has no CR right before it, byte by byte.
bool hasLineFeedAlone(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return true;
    return false;
}

void expectSameText(const TextSnapshot& s, const std::string& model, const char* where)
{
    SCOPED_TRACE(where);
    const TextBuffer reference(model);
    ASSERT_EQ(s.size(), static_cast<int>(model.size()));
    ASSERT_EQ(s.text(), model);
    ASSERT_EQ(s.hasBareLineFeeds(), hasLineFeedAlone(model));
    ASSERT_EQ(chunksOf(s, 0, s.size()), model);
    ASSERT_EQ(s.lineCount(), reference.lineCount());
    for (int line = -1; line <= reference.lineCount(); ++line) {
        ASSERT_EQ(s.lineIndex(line), line < 0 ? -1 : reference.lineIndex(line)) << line;
        if (line >= 0 && line < reference.lineCount()) {
            ASSERT_EQ(s.lineEnd(line), reference.lineIndex(line) + reference.lineLength(reference.lineIndex(line)));
        }
    }
    for (int pos = 0; pos <= s.size(); ++pos) {
        ASSERT_EQ(s.lineFromChar(pos), reference.lineFromChar(pos)) << pos;
        ASSERT_EQ(s.lineLength(pos), reference.lineLength(pos)) << pos;
        ASSERT_EQ(s.at(pos), pos < s.size() ? model[static_cast<std::size_t>(pos)] : '\0') << pos;
    }
}

// Builds a text out of many small edits, so that it is held in many pieces.
TextSnapshot fragmented(const std::string& text, std::mt19937& rng)
{
    TextSnapshot s;
    std::string model;
    for (std::size_t done = 0; done < text.size();) {
        const std::size_t n = std::min<std::size_t>(1 + rng() % 7, text.size() - done);
        s = s.replaced(static_cast<int>(done), 0, std::string_view(text).substr(done, n));
        done += n;
    }
    return s;
}

TEST(TextSnapshot, RandomEditsMatchTheModelAndOldSnapshotsStay)
{
    std::mt19937 rng(11);
    TextSnapshot s(randomPiece(rng, 200));
    std::string model = s.text();
    std::vector<std::pair<TextSnapshot, std::string>> kept;
    for (int step = 0; step < 600; ++step) {
        std::uniform_int_distribution<int> pos(0, static_cast<int>(model.size()));
        int a = pos(rng);
        int b = pos(rng);
        if (a > b)
            std::swap(a, b);
        if (step % 4 == 0)
            b = a;
        // Now and then a long insertion, held in pieces of its own.
        const std::string piece = step % 50 == 7 ? randomPiece(rng, 20000) : randomPiece(rng, 12);
        if (step % 9 == 5) {
            // Bytes of another snapshot, inserted without copying.
            const int from = pos(rng);
            const int to = pos(rng);
            const std::string moved = s.text(from, to);
            s = s.replaced(a, b - a, s.slice(from, to));
            model.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), moved);
        } else {
            s = s.replaced(a, b - a, piece);
            model.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), piece);
        }
        ASSERT_EQ(s.size(), static_cast<int>(model.size())) << step;
        if (step % 40 == 0) {
            expectSameText(s, model, "after an edit");
            kept.emplace_back(s, model);
        }
        if (step % 25 == 0) {
            std::uniform_int_distribution<int> at(0, static_cast<int>(model.size()));
            const int x = at(rng);
            const int y = at(rng);
            ASSERT_EQ(s.text(x, y), model.substr(std::min(x, y), std::abs(x - y))) << step;
            ASSERT_EQ(chunksOf(s, x, y), model.substr(std::min(x, y), std::abs(x - y))) << step;
        }
    }
    expectSameText(s, model, "at the end");
    for (const auto& [snapshot, text] : kept)
        expectSameText(snapshot, text, "a snapshot kept");
}

TEST(TextSnapshot, LineFeedsAloneWhereThePiecesMeet)
{
    // A long text is held in pieces of a fixed length: a line break or an LF
    // alone at each place around the first bounds, in a text read from a
    // string and from a buffer.
    const auto fromBuffer = [](const std::string& text) {
        std::unique_ptr<char[]> bytes(new char[text.size()]);
        std::copy(text.begin(), text.end(), bytes.get());
        return TextSnapshot::fromBuffer(std::move(bytes), static_cast<int>(text.size()));
    };
    std::string lines;
    while (lines.size() < 9000)
        lines += "(int n 1)\r\n";
    for (int at = 1; at < 4200; at = at == 40 ? 2030 : at == 2070 ? 4080 : at + 1) {
        SCOPED_TRACE(::testing::Message() << "at " << at);
        std::string pair(9000, 'x');
        pair[static_cast<std::size_t>(at - 1)] = '\r';
        pair[static_cast<std::size_t>(at)] = '\n';
        std::string alone = pair;
        alone[static_cast<std::size_t>(at - 1)] = 'x';
        std::string lastAlone = lines;
        lastAlone[static_cast<std::size_t>(lines.rfind('\r'))] = 'x';
        for (const std::string* text : {&pair, &alone, &lines, &lastAlone}) {
            const bool expected = hasLineFeedAlone(*text);
            ASSERT_EQ(TextSnapshot(*text).hasBareLineFeeds(), expected);
            ASSERT_EQ(fromBuffer(*text).hasBareLineFeeds(), expected);
        }
    }
    EXPECT_FALSE(TextSnapshot().hasBareLineFeeds());
}

TEST(TextSnapshot, LineFeedsAloneFollowEdits)
{
    // A text of CR LF breaks gets an LF alone when the CR before an LF goes,
    // or an LF comes alone, and loses it when a CR comes back before it; the
    // edits fall inside pieces and where they meet.
    std::mt19937 rng(21);
    std::string model;
    for (int i = 0; i < 300; ++i)
        model += kez::withCrLfLineEnds(randomPiece(rng, 30));
    TextSnapshot s = fragmented(model, rng);
    for (int step = 0; step < 2000; ++step) {
        std::uniform_int_distribution<int> pos(0, static_cast<int>(model.size()));
        const int a = pos(rng);
        switch (step % 4) {
        case 0:  // a byte removed: a CR, an LF or another
            if (a < static_cast<int>(model.size())) {
                s = s.replaced(a, 1, "");
                model.erase(static_cast<std::size_t>(a), 1);
            }
            break;
        case 1:  // an LF inserted, alone or after a CR
            s = s.replaced(a, 0, "\n");
            model.insert(static_cast<std::size_t>(a), "\n");
            break;
        case 2: {  // a CR before the first LF alone
            for (std::size_t i = 0; i < model.size(); ++i) {
                if (model[i] == '\n' && (i == 0 || model[i - 1] != '\r')) {
                    s = s.replaced(static_cast<int>(i), 0, "\r");
                    model.insert(i, "\r");
                    break;
                }
            }
            break;
        }
        default: {  // CR LF lines inserted
            const std::string piece = kez::withCrLfLineEnds(randomPiece(rng, 8));
            s = s.replaced(a, 0, piece);
            model.insert(static_cast<std::size_t>(a), piece);
            break;
        }
        }
        ASSERT_EQ(s.hasBareLineFeeds(), hasLineFeedAlone(model)) << "step " << step;
    }
    expectSameText(s, model, "at the end");
}

TEST(TextSnapshot, ReadInAnotherThreadWhileTheTextChanges)
{
    std::mt19937 rng(5);
    TextSnapshot s(randomPiece(rng, 5000));
    std::string model = s.text();
    std::atomic<bool> done = false;
    std::atomic<int> mismatches = 0;
    std::atomic<int> reads = 0;
    struct Shared {
        std::mutex lock;
        TextSnapshot snapshot;
        std::string text;
    } shared;
    shared.snapshot = s;
    shared.text = model;
    std::thread reader([&] {
        while (!done) {
            TextSnapshot snapshot;
            std::string text;
            {
                std::lock_guard<std::mutex> hold(shared.lock);
                snapshot = shared.snapshot;
                text = shared.text;
            }
            // Read without the lock while the main thread edits on.
            if (snapshot.text() != text || snapshot.lineCount() != TextBuffer(text).lineCount())
                ++mismatches;
            ++reads;
        }
    });
    for (int step = 0; step < 3000; ++step) {
        std::uniform_int_distribution<int> pos(0, static_cast<int>(model.size()));
        int a = pos(rng);
        int b = std::min(a + static_cast<int>(rng() % 5), static_cast<int>(model.size()));
        const std::string piece = randomPiece(rng, 6);
        s = s.replaced(a, b - a, piece);
        model.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), piece);
        if (step % 10 == 0) {
            std::lock_guard<std::mutex> hold(shared.lock);
            shared.snapshot = s;
            shared.text = model;
        }
    }
    while (reads < 5)
        std::this_thread::yield();
    done = true;
    reader.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(s.text(), model);
}

TEST(TextSnapshot, FindMatchesTheReferenceSearchAcrossPieces)
{
    struct Case {
        std::string text;
        const char* what;
        bool matchCase;
    };
    const std::string text = "Note note\r\nNOTE x\xC9t\xE9 \x8A\x9A\r\nnote";
    const std::string lone = "a\r\nb\nc\r\r\n\n\r\nd\r";
    const Case cases[] = {
        {text, "note", false}, {text, "note", true}, {text, "NOTE", true}, {text, "\xE9T\xC9", false},
        {text, "\x9A", false}, {text, "e\r\nN", false}, {text, "missing", false}, {lone, "\n", true},
        {lone, "\r", false}, {lone, "\r\n\n", true}, {lone, "\n\r\n", true}, {lone, "\r\r\n", true},
        {lone, "\r\n", true},
    };
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        for (const TextSnapshot& s : {TextSnapshot(c.text), fragmented(c.text, rng)}) {
            for (int from = 0; from <= static_cast<int>(c.text.size()); ++from) {
                for (const bool forward : {true, false})
                    ASSERT_EQ(s.find(c.what, from, forward, c.matchCase),
                              kez::findInText(c.text, c.what, from, forward, c.matchCase))
                        << c.what << " from " << from << (forward ? " down" : " up");
                const int to = static_cast<int>(c.text.size()) - 2;
                ASSERT_EQ(s.findForward(c.what, from, to, c.matchCase),
                          kez::findInRange(c.text, c.what, from, to, true, c.matchCase))
                    << c.what << " from " << from;
            }
        }
    }
}

TEST(TextSnapshot, LongTextsInPiecesFindAcrossTheirBounds)
{
    // Occurrences straddle the pieces of a long text read from one string.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += (i % 3 == 0 ? "(Play x)\r\n" : "(play y) ");
    const TextSnapshot s(text);
    int count = 0;
    for (int from = s.findForward("PLAY", 0, s.size(), false); from >= 0;
         from = s.findForward("PLAY", from + 4, s.size(), false))
        ++count;
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(s.find(")\r\n(", s.size() - 5, true, true), static_cast<int>(text.find(")\r\n(")));
    EXPECT_EQ(s.find("(Play", s.size(), false, true), static_cast<int>(text.rfind("(Play")));
}

TEST(TextSnapshot, OneVeryLongLine)
{
    const std::string line(3'000'000, 'x');
    TextSnapshot s(line + "\r\nend");
    EXPECT_EQ(s.lineCount(), 2);
    EXPECT_EQ(s.lineLength(2'999'999), 3'000'000);
    EXPECT_EQ(s.lineFromChar(3'000'002), 1);
    s = s.replaced(3'000'000, 0, "y");
    EXPECT_EQ(s.lineLength(0), 3'000'001);
    EXPECT_EQ(s.text(2'999'999, 3'000'004), "xy\r\ne");
}

TEST(TextSnapshot, WritesItsBytes)
{
    std::mt19937 rng(9);
    const std::string text = randomPiece(rng, 30000);
    const TextSnapshot s = fragmented(text, rng);
    char path[] = "/tmp/kez_snapshot_XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(s.writeTo(fd));
    std::string back(text.size() + 10, '\0');
    ASSERT_EQ(::pread(fd, back.data(), back.size(), 0), static_cast<ssize_t>(text.size()));
    back.resize(text.size());
    EXPECT_EQ(back, text);
    ::close(fd);
    ::unlink(path);
}

}  // namespace
