#pragma once
// TextSnapshot: one state of a script's text, its bytes and its line index,
// that never changes. Copies share everything (like an implicitly shared
// QByteArray that is never detached), so taking one is O(1) and another
// thread may read it while the document it came from goes on being edited.
//
// The text model is the one of edit_operations.h: positions are byte
// indexes, a line break is CR LF (two positions), a lone CR or LF is an
// ordinary byte of its line, an empty text has one line. Positions are int:
// a text holds at most kMaxTextSize bytes.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace kez {

class TextSnapshot {
public:
    // The largest text, in bytes: positions are signed 32-bit and a text
    // may be selected and copied whole.
    static constexpr int kMaxTextSize = 0x3FFFFFFF;

    // An empty text.
    TextSnapshot();
    // Takes over bytes (no copy); the bytes stay where they are. Throws
    // std::bad_alloc when the index cannot be had, std::length_error above
    // kMaxTextSize.
    explicit TextSnapshot(std::string bytes);
    // The same over the first size bytes of a buffer (as read from a file).
    static TextSnapshot fromBuffer(std::unique_ptr<char[]> bytes, int size);

    int size() const;
    bool empty() const { return size() == 0; }
    // Number of lines; an empty text has one.
    int lineCount() const;
    // Whether some LF has no CR right before it (kez::hasBareLineFeeds of
    // the bytes). Kept with the line index, so it costs nothing to ask.
    bool hasBareLineFeeds() const;
    // First position of line; -1 when line is negative or past the last line.
    int lineIndex(int line) const;
    // Line holding pos (clamped to the text). A position between the CR and
    // the LF of a break belongs to the line the break ends.
    int lineFromChar(int pos) const;
    // Length of the line holding pos, without its CR LF.
    int lineLength(int pos) const;
    // Position of the end of line (before its CR LF, or the text end); -1 past the last line.
    int lineEnd(int line) const;

    // The byte at pos, 0 outside the text.
    char at(int pos) const;
    // The bytes from start to end (clamped, either order).
    std::string text(int start, int end) const;
    std::string text() const { return text(0, size()); }
    // Appends the bytes from start to end (clamped) to out.
    void appendTo(std::string& out, int start, int end) const;

    // Reads the bytes from start to end (clamped) in the pieces they are held
    // in, in order, without copying them: visit(context, piece) for each,
    // until it returns false. The pieces stay valid while this snapshot lives.
    using ChunkVisitor = bool (*)(void* context, std::string_view piece);
    void readChunks(int start, int end, ChunkVisitor visit, void* context) const;
    // The same with any callable bool(std::string_view).
    template <class F>
    void forEachChunk(int start, int end, F&& f) const
    {
        readChunks(
            start, end,
            [](void* c, std::string_view piece) -> bool { return (*static_cast<std::remove_reference_t<F>*>(c))(piece); },
            &f);
    }

    // Byte search with findInText's rules (byte_search.h): from the start
    // forward or backward, wrapping; the start of the occurrence, or -1.
    int find(std::string_view what, int from, bool forward, bool matchCase) const;
    // The first occurrence starting in [from, to), no wrapping; -1 if none.
    int findForward(std::string_view what, int from, int to, bool matchCase) const;

    // Replace All's pass: every occurrence met going once through the text
    // from its start, each search going on after the one before, replaced by
    // with. The new bytes of the span from the first occurrence to the end of
    // the last; count 0 when there is none. Throws std::bad_alloc, or
    // std::length_error when the text would grow above kMaxTextSize.
    struct Replacement {
        int count = 0;
        int start = 0;
        int end = 0;
        std::string bytes;
    };
    Replacement replaceAllPass(std::string_view what, std::string_view with, bool matchCase) const;

    // This text with the bytes from pos to pos + length replaced by text.
    // Throws std::bad_alloc, or std::length_error above kMaxTextSize; this
    // snapshot is unchanged either way.
    TextSnapshot replaced(int pos, int length, std::string_view text) const;
    // The same, inserting the bytes of another snapshot (shared, not copied).
    TextSnapshot replaced(int pos, int length, const TextSnapshot& text) const;
    // The bytes from start to end as a snapshot of their own (shared, not copied).
    TextSnapshot slice(int start, int end) const;

    // Writes the bytes to a file descriptor; false with errno set on failure.
    bool writeTo(int fd) const;

    // The number of pieces the bytes are held in; tests and benchmarks read it.
    int pieceCount() const;

    // Whether both are the very same state (not just the same bytes).
    bool sameAs(const TextSnapshot& other) const { return m_root == other.m_root; }

    struct Node;

private:
    explicit TextSnapshot(std::shared_ptr<const Node> root) : m_root(std::move(root)) {}

    std::shared_ptr<const Node> m_root;
};

}  // namespace kez
