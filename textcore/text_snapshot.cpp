#include "textcore/text_snapshot.h"

#include "textcore/byte_search.h"
#include "textcore/line_ends.h"

#include <algorithm>
#include <new>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits.h>
#include <stdexcept>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The text is a piece table whose pieces sit in a persistent treap (a
// balanced binary tree ordered by position, balanced by random priorities).
// Why this form:
//  - snapshots: nodes are immutable and shared, so an edit copies only the
//    O(log n) nodes on its path and a snapshot is one pointer; a checker
//    thread reads its tree while the editor builds new ones beside it;
//  - opening: the file's bytes are read into one buffer, which the pieces
//    point into, so the memory is the file plus about 1 % for the nodes, and
//    the one scan that counts each piece's line breaks (and notes its LFs
//    alone) is the whole index;
//  - every node knows its subtree's bytes and line breaks, so finding a
//    position or a line descends one path, O(log n), and reads at most one
//    piece (pieces hold at most kMaxPiece bytes, however long the line);
//  - typed bytes go to an append-only block and the piece they extend grows
//    in place, so a run of typing adds no nodes.
// A gap buffer would need a copy of the whole text per snapshot, and lines
// kept as blocks make one 50 MB line one block again.

namespace kez {

namespace {

constexpr int kMaxPiece = 2048;
constexpr std::size_t kAddBlockSize = 64 * 1024;
// Inserted texts from this size on get a block of their own.
constexpr std::size_t kOwnBlockFrom = 16 * 1024;
// Search windows: the first is small, so that a hit nearby costs little.
constexpr int kFirstWindow = 1024;
constexpr int kLargestWindow = 64 * 1024;

// Bytes that pieces point into. A block is written only past used, by the
// thread that made it, and only while it is that thread's add block: the
// bytes of every piece stay as they are.
struct Block {
    std::unique_ptr<char[]> raw;  // the bytes, unless they are held in text
    std::string text;
    std::size_t capacity = 0;
    std::size_t used = 0;
    char* data() { return raw ? raw.get() : text.data(); }
    const char* data() const { return raw ? raw.get() : text.data(); }
};

// Bytes and line breaks of a run of text; a break that straddles two runs
// is found where they meet (the first ends in CR, the second starts with LF).
struct Summary {
    int bytes = 0;
    int breaks = 0;       // CR LF pairs wholly inside
    bool bareLF = false;  // an LF past the first byte without a CR before it
    bool firstLF = false;
    bool lastCR = false;
};

Summary join(const Summary& a, const Summary& b)
{
    if (a.bytes == 0)
        return b;
    if (b.bytes == 0)
        return a;
    return {a.bytes + b.bytes, a.breaks + b.breaks + (a.lastCR && b.firstLF ? 1 : 0),
            a.bareLF || b.bareLF || (b.firstLF && !a.lastCR), a.firstLF, b.lastCR};
}

int countBreaks(std::string_view s)
{
    return static_cast<int>(scanLineEnds(s).breaks);
}

// The run's breaks and its LFs alone come from one pass over its bytes; an
// LF at its start is left to join, which knows the byte before it.
Summary summarize(std::string_view s)
{
    if (s.empty())
        return {};
    const LineEndScan scan = scanLineEnds(s.substr(1), s.front() == '\r');
    return {static_cast<int>(s.size()), static_cast<int>(scan.breaks), scan.bareLineFeed, s.front() == '\n',
            s.back() == '\r'};
}

struct Piece {
    std::shared_ptr<Block> block;
    std::uint32_t offset = 0;
    Summary summary;
    std::string_view view() const
    {
        return std::string_view(block->data() + offset, static_cast<std::size_t>(summary.bytes));
    }
};

// Pieces of at most kMaxPiece over the bytes from offset on.
void appendPieces(std::vector<Piece>& out, const std::shared_ptr<Block>& block, std::size_t offset, std::size_t length)
{
    while (length > 0) {
        const std::size_t n = std::min<std::size_t>(length, kMaxPiece);
        Piece p{block, static_cast<std::uint32_t>(offset), {}};
        p.summary = summarize(std::string_view(block->data() + offset, n));
        out.push_back(std::move(p));
        offset += n;
        length -= n;
    }
}

std::uint32_t randomPriority()
{
    thread_local std::uint64_t state = 0x9E3779B97F4A7C15ULL ^ reinterpret_cast<std::uintptr_t>(&state);
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<std::uint32_t>((state * 0x2545F4914F6CDD1DULL) >> 32);
}

thread_local std::shared_ptr<Block> t_addBlock;

}  // namespace

struct TextSnapshot::Node {
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
    Piece piece;
    std::uint32_t priority = 0;
    Summary sum;  // of the whole subtree
};

namespace {

using Node = TextSnapshot::Node;
using NodePtr = std::shared_ptr<const Node>;

const Summary& sumOf(const NodePtr& n)
{
    static const Summary none;
    return n ? n->sum : none;
}

int bytesOf(const NodePtr& n)
{
    return n ? n->sum.bytes : 0;
}

NodePtr make(NodePtr left, Piece piece, NodePtr right, std::uint32_t priority)
{
    auto n = std::make_shared<Node>();
    n->sum = join(join(sumOf(left), piece.summary), sumOf(right));
    n->left = std::move(left);
    n->right = std::move(right);
    n->piece = std::move(piece);
    n->priority = priority;
    return n;
}

// The bytes from..to of a piece as a piece of their own.
Piece subPiece(const Piece& p, int from, int to)
{
    Piece sub{p.block, p.offset + static_cast<std::uint32_t>(from), {}};
    sub.summary = summarize(p.view().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    return sub;
}

NodePtr merge(const NodePtr& a, const NodePtr& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    if (a->priority >= b->priority)
        return make(a->left, a->piece, merge(a->right, b), a->priority);
    return make(merge(a, b->left), b->piece, b->right, b->priority);
}

// The bytes before pos and the bytes from pos on.
std::pair<NodePtr, NodePtr> split(const NodePtr& t, int pos)
{
    if (!t)
        return {};
    const int leftBytes = bytesOf(t->left);
    const int pieceBytes = t->piece.summary.bytes;
    if (pos <= leftBytes) {
        if (pos == 0)
            return {nullptr, t};
        auto [a, b] = split(t->left, pos);
        return {std::move(a), make(std::move(b), t->piece, t->right, t->priority)};
    }
    if (pos >= leftBytes + pieceBytes) {
        if (pos >= t->sum.bytes)
            return {t, nullptr};
        auto [a, b] = split(t->right, pos - leftBytes - pieceBytes);
        return {make(t->left, t->piece, std::move(a), t->priority), std::move(b)};
    }
    const int k = pos - leftBytes;
    return {make(t->left, subPiece(t->piece, 0, k), nullptr, t->priority),
            make(nullptr, subPiece(t->piece, k, pieceBytes), t->right, t->priority)};
}

// A balanced tree of pieces, in order. Priorities fall with the depth, each
// level in a range of its own below the one above, so the tree is a valid
// treap whose levels draw priorities as random ones would.
NodePtr build(std::vector<Piece>& pieces, std::size_t from, std::size_t to, int depth)
{
    if (from >= to)
        return nullptr;
    const std::size_t mid = from + (to - from) / 2;
    const std::uint32_t high = depth >= 32 ? 1u : static_cast<std::uint32_t>(0xFFFFFFFFull >> depth);
    const std::uint32_t low = high >> 1;
    const std::uint32_t priority = low + (high > low ? randomPriority() % (high - low) : 0);
    NodePtr left = build(pieces, from, mid, depth + 1);
    NodePtr right = build(pieces, mid + 1, to, depth + 1);
    return make(std::move(left), std::move(pieces[mid]), std::move(right), priority);
}

NodePtr buildFrom(std::vector<Piece>& pieces)
{
    return build(pieces, 0, pieces.size(), 0);
}

// The tree of a new text: in the add block while small, else in its own block.
NodePtr treeOf(std::string_view text)
{
    if (text.empty())
        return nullptr;
    std::vector<Piece> pieces;
    if (text.size() >= kOwnBlockFrom) {
        auto block = std::make_shared<Block>();
        block->raw.reset(new char[text.size()]);
        std::memcpy(block->raw.get(), text.data(), text.size());
        block->capacity = block->used = text.size();
        appendPieces(pieces, block, 0, text.size());
    } else {
        if (!t_addBlock || t_addBlock->capacity - t_addBlock->used < text.size()) {
            auto block = std::make_shared<Block>();
            block->raw.reset(new char[kAddBlockSize]);
            block->capacity = kAddBlockSize;
            t_addBlock = std::move(block);
        }
        const std::size_t offset = t_addBlock->used;
        std::memcpy(t_addBlock->data() + offset, text.data(), text.size());
        t_addBlock->used += text.size();
        appendPieces(pieces, t_addBlock, offset, text.size());
    }
    return buildFrom(pieces);
}

// The tree with text appended to its last piece, when that piece ends where
// this thread's add block is free and has room; else nullptr.
NodePtr extendLast(const NodePtr& t, std::string_view text)
{
    if (!t)
        return nullptr;
    if (t->right) {
        NodePtr right = extendLast(t->right, text);
        return right ? make(t->left, t->piece, std::move(right), t->priority) : nullptr;
    }
    const Piece& p = t->piece;
    Block* block = p.block.get();
    if (block != t_addBlock.get() || p.offset + static_cast<std::size_t>(p.summary.bytes) != block->used
        || block->capacity - block->used < text.size()
        || p.summary.bytes + text.size() > static_cast<std::size_t>(kMaxPiece))
        return nullptr;
    std::memcpy(block->data() + block->used, text.data(), text.size());
    block->used += text.size();
    Piece longer{p.block, p.offset, join(p.summary, summarize(text))};
    return make(t->left, std::move(longer), nullptr, t->priority);
}

// Position (relative to t) of the LF that ends the k-th line break of t, k >= 1.
int breakPosition(const Node* t, int k)
{
    int base = 0;
    while (t) {
        const Summary& l = sumOf(t->left);
        const Summary& p = t->piece.summary;
        if (k <= l.breaks) {
            t = t->left.get();
            continue;
        }
        k -= l.breaks;
        if (l.bytes > 0 && l.lastCR && p.firstLF) {
            if (k == 1)
                return base + l.bytes;
            --k;
        }
        if (k <= p.breaks) {
            const std::string_view s = t->piece.view();
            for (std::size_t i = 1; i < s.size(); ++i) {
                const void* lf = std::memchr(s.data() + i, '\n', s.size() - i);
                if (!lf)
                    break;
                i = static_cast<std::size_t>(static_cast<const char*>(lf) - s.data());
                if (s[i - 1] == '\r' && --k == 0)
                    return base + l.bytes + static_cast<int>(i);
            }
        }
        k -= p.breaks;
        const Summary& r = sumOf(t->right);
        if (p.lastCR && r.firstLF && r.bytes > 0) {
            if (k == 1)
                return base + l.bytes + p.bytes;
            --k;
        }
        base += l.bytes + p.bytes;
        t = t->right.get();
    }
    return -1;
}

// Line breaks of t whose LF stands before pos.
int breaksBefore(const Node* t, int pos)
{
    int count = 0;
    while (t && pos > 0) {
        const Summary& l = sumOf(t->left);
        if (pos <= l.bytes) {
            t = t->left.get();
            continue;
        }
        const Summary& p = t->piece.summary;
        count += l.breaks;
        pos -= l.bytes;
        if (l.bytes > 0 && l.lastCR && p.firstLF)
            ++count;
        if (pos <= p.bytes) {
            count += countBreaks(t->piece.view().substr(0, static_cast<std::size_t>(pos)));
            return count;
        }
        count += p.breaks;
        pos -= p.bytes;
        const Summary& r = sumOf(t->right);
        if (p.lastCR && r.firstLF && r.bytes > 0)
            ++count;
        t = t->right.get();
    }
    return count;
}

struct ChunkReader {
    int start;
    int end;
    TextSnapshot::ChunkVisitor visit;
    void* context;

    // False once the visitor said stop.
    bool read(const Node* t, int base) const
    {
        if (!t || end <= base || start >= base + t->sum.bytes)
            return true;
        const int leftBytes = bytesOf(t->left);
        if (!read(t->left.get(), base))
            return false;
        const int pieceStart = base + leftBytes;
        const int pieceEnd = pieceStart + t->piece.summary.bytes;
        const int from = std::max(start, pieceStart);
        const int to = std::min(end, pieceEnd);
        if (from < to
            && !visit(context, t->piece.view().substr(static_cast<std::size_t>(from - pieceStart),
                                                      static_cast<std::size_t>(to - from))))
            return false;
        return read(t->right.get(), pieceEnd);
    }
};

}  // namespace

TextSnapshot::TextSnapshot() = default;

namespace {

NodePtr treeOfBlock(const std::shared_ptr<Block>& block)
{
    std::vector<Piece> pieces;
    pieces.reserve(block->used / kMaxPiece + 1);
    appendPieces(pieces, block, 0, block->used);
    return buildFrom(pieces);
}

}  // namespace

TextSnapshot::TextSnapshot(std::string bytes)
{
    if (bytes.size() > static_cast<std::size_t>(kMaxTextSize))
        throw std::length_error("text too large");
    if (bytes.empty())
        return;
    auto block = std::make_shared<Block>();
    block->capacity = block->used = bytes.size();
    block->text = std::move(bytes);
    m_root = treeOfBlock(block);
}

TextSnapshot TextSnapshot::fromBuffer(std::unique_ptr<char[]> bytes, int size)
{
    if (size < 0 || size > kMaxTextSize)
        throw std::length_error("text too large");
    if (size == 0)
        return {};
    auto block = std::make_shared<Block>();
    block->raw = std::move(bytes);
    block->capacity = block->used = static_cast<std::size_t>(size);
    return TextSnapshot(treeOfBlock(block));
}

int TextSnapshot::size() const
{
    return bytesOf(m_root);
}

int TextSnapshot::lineCount() const
{
    return sumOf(m_root).breaks + 1;
}

bool TextSnapshot::hasBareLineFeeds() const
{
    const Summary& s = sumOf(m_root);
    return s.bareLF || s.firstLF;
}

int TextSnapshot::lineIndex(int line) const
{
    if (line < 0 || line >= lineCount())
        return -1;
    return line == 0 ? 0 : breakPosition(m_root.get(), line) + 1;
}

int TextSnapshot::lineFromChar(int pos) const
{
    return breaksBefore(m_root.get(), std::clamp(pos, 0, size()));
}

int TextSnapshot::lineEnd(int line) const
{
    if (line < 0 || line >= lineCount())
        return -1;
    return line + 1 < lineCount() ? breakPosition(m_root.get(), line + 1) - 1 : size();
}

int TextSnapshot::lineLength(int pos) const
{
    const int line = lineFromChar(pos);
    return lineEnd(line) - lineIndex(line);
}

char TextSnapshot::at(int pos) const
{
    const Node* t = m_root.get();
    if (pos < 0 || pos >= size())
        return '\0';
    while (t) {
        const int leftBytes = bytesOf(t->left);
        if (pos < leftBytes) {
            t = t->left.get();
            continue;
        }
        pos -= leftBytes;
        if (pos < t->piece.summary.bytes)
            return t->piece.view()[static_cast<std::size_t>(pos)];
        pos -= t->piece.summary.bytes;
        t = t->right.get();
    }
    return '\0';
}

std::string TextSnapshot::text(int start, int end) const
{
    std::string out;
    appendTo(out, start, end);
    return out;
}

void TextSnapshot::appendTo(std::string& out, int start, int end) const
{
    if (start > end)
        std::swap(start, end);
    start = std::clamp(start, 0, size());
    end = std::clamp(end, 0, size());
    out.reserve(out.size() + static_cast<std::size_t>(end - start));
    forEachChunk(start, end, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
}

void TextSnapshot::readChunks(int start, int end, ChunkVisitor visit, void* context) const
{
    if (start > end)
        std::swap(start, end);
    start = std::max(start, 0);
    end = std::min(end, size());
    if (start < end)
        ChunkReader{start, end, visit, context}.read(m_root.get(), 0);
}

namespace {

// The bytes from start to end: a view into the piece that holds them all,
// or else a copy in scratch.
std::string_view window(const TextSnapshot& text, int start, int end, std::string& scratch)
{
    std::string_view whole;
    int pieces = 0;
    text.forEachChunk(start, end, [&](std::string_view piece) {
        whole = piece;
        return ++pieces < 2;
    });
    if (pieces == 1 && static_cast<int>(whole.size()) == end - start)
        return whole;
    scratch.clear();
    text.appendTo(scratch, start, end);
    return scratch;
}

}  // namespace

int TextSnapshot::findForward(std::string_view what, int from, int to, bool matchCase) const
{
    const int m = static_cast<int>(what.size());
    from = std::max(from, 0);
    to = std::min(to, size() - m + 1);
    std::string scratch;
    // Each window holds the byte before its first start and every byte up to
    // the one after the end of an occurrence at its last start, so that the
    // line break rule sees the bytes on both sides.
    for (int step = kFirstWindow; from < to; step = std::min(step * 2, kLargestWindow)) {
        const int last = std::min(to, from + step);
        const int start = std::max(from - 1, 0);
        const int end = std::min(last + m, size());
        const std::string_view w = window(*this, start, end, scratch);
        const int hit = findInRange(w, what, from - start, last - start, true, matchCase);
        if (hit >= 0)
            return start + hit;
        from = last;
    }
    return -1;
}

namespace {

int findBackward(const TextSnapshot& text, std::string_view what, int from, int to, bool matchCase)
{
    const int m = static_cast<int>(what.size());
    from = std::max(from, 0);
    to = std::min(to, text.size() - m + 1);
    std::string scratch;
    for (int step = kFirstWindow; from < to; step = std::min(step * 2, kLargestWindow)) {
        const int first = std::max(from, to - step);
        const int start = std::max(first - 1, 0);
        const int end = std::min(to + m, text.size());
        const std::string_view w = window(text, start, end, scratch);
        const int hit = findInRange(w, what, first - start, to - start, false, matchCase);
        if (hit >= 0)
            return start + hit;
        to = first;
    }
    return -1;
}

}  // namespace

int TextSnapshot::find(std::string_view what, int from, bool forward, bool matchCase) const
{
    if (what.empty() || what.size() > static_cast<std::size_t>(size()))
        return -1;
    from = std::clamp(from, 0, size());
    if (forward) {
        const int hit = findForward(what, from, size(), matchCase);
        return hit >= 0 ? hit : findForward(what, 0, from, matchCase);
    }
    const int hit = findBackward(*this, what, 0, from, matchCase);
    return hit >= 0 ? hit : findBackward(*this, what, from, size(), matchCase);
}

TextSnapshot::Replacement TextSnapshot::replaceAllPass(std::string_view what, std::string_view with,
                                                       bool matchCase) const
{
    Replacement r;
    const int m = static_cast<int>(what.size());
    const int limit = size() - m + 1;  // the last start of an occurrence, plus one
    if (m == 0 || limit <= 0)
        return r;
    std::string scratch;
    int from = 0;    // where the search goes on
    int copied = 0;  // the text before this is in r.bytes (once there is a first occurrence)
    for (int p = 0; p < limit; p += kLargestWindow) {
        const int q = std::min(p + kLargestWindow, limit);
        if (from >= q)
            continue;
        // The windows of findForward: a byte before, the bytes after the last start.
        const int ws = std::max(p - 1, 0);
        const int we = std::min(q + m, size());
        const std::string_view w = window(*this, ws, we, scratch);
        for (int hit; from < q && (hit = findInRange(w, what, std::max(from, p) - ws, q - ws, true, matchCase)) >= 0;) {
            const int at = ws + hit;
            if (r.count++ == 0) {
                r.start = copied = at;
                r.bytes.reserve(static_cast<std::size_t>(size() - at));
            }
            if (static_cast<long long>(size()) - (at + m - r.start) + static_cast<long long>(r.bytes.size())
                    + (at - copied) + static_cast<long long>(with.size())
                > kMaxTextSize)
                throw std::length_error("text too large");
            if (copied >= ws)
                r.bytes.append(w.substr(static_cast<std::size_t>(copied - ws), static_cast<std::size_t>(at - copied)));
            else
                appendTo(r.bytes, copied, at);
            r.bytes.append(with);
            copied = from = at + m;
        }
    }
    r.end = copied;
    return r;
}

TextSnapshot TextSnapshot::replaced(int pos, int length, std::string_view text) const
{
    pos = std::clamp(pos, 0, size());
    length = std::clamp(length, 0, size() - pos);
    if (static_cast<long long>(size()) - length + static_cast<long long>(text.size()) > kMaxTextSize)
        throw std::length_error("text too large");
    auto [before, rest] = split(m_root, pos);
    NodePtr after = split(rest, length).second;
    if (text.empty())
        return TextSnapshot(merge(before, after));
    if (text.size() < kOwnBlockFrom)
        if (NodePtr longer = extendLast(before, text))
            return TextSnapshot(merge(longer, after));
    return TextSnapshot(merge(merge(before, treeOf(text)), after));
}

TextSnapshot TextSnapshot::replaced(int pos, int length, const TextSnapshot& text) const
{
    pos = std::clamp(pos, 0, size());
    length = std::clamp(length, 0, size() - pos);
    if (static_cast<long long>(size()) - length + text.size() > kMaxTextSize)
        throw std::length_error("text too large");
    auto [before, rest] = split(m_root, pos);
    NodePtr after = split(rest, length).second;
    return TextSnapshot(merge(merge(before, text.m_root), after));
}

TextSnapshot TextSnapshot::slice(int start, int end) const
{
    if (start > end)
        std::swap(start, end);
    start = std::clamp(start, 0, size());
    end = std::clamp(end, 0, size());
    NodePtr rest = split(m_root, start).second;
    return TextSnapshot(split(rest, end - start).first);
}

int TextSnapshot::pieceCount() const
{
    int count = 0;
    forEachChunk(0, size(), [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

bool TextSnapshot::writeTo(int fd) const
{
    // The pieces go out as they are, IOV_MAX of them per call.
    std::vector<iovec> batch;
    batch.reserve(IOV_MAX);
    bool ok = true;
    const auto flush = [&] {
        std::size_t first = 0;
        while (ok && first < batch.size()) {
            const ssize_t n = ::writev(fd, batch.data() + first, static_cast<int>(batch.size() - first));
            if (n < 0) {
                if (errno != EINTR)
                    ok = false;
                continue;
            }
            // Skip what went out; a partial write leaves the rest of a piece.
            auto left = static_cast<std::size_t>(n);
            while (first < batch.size() && left >= batch[first].iov_len)
                left -= batch[first++].iov_len;
            if (first < batch.size()) {
                batch[first].iov_base = static_cast<char*>(batch[first].iov_base) + left;
                batch[first].iov_len -= left;
            }
        }
        batch.clear();
        return ok;
    };
    forEachChunk(0, size(), [&](std::string_view piece) {
        batch.push_back({const_cast<char*>(piece.data()), piece.size()});
        return batch.size() < IOV_MAX || flush();
    });
    return flush() && ok;
}

}  // namespace kez
