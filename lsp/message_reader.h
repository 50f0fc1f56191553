#pragma once
// The base protocol's framing: messages arrive as a header block
// ("Content-Length: N", other fields ignored, CR LF after each, an empty line
// at the end) followed by N bytes of body. The reader takes bytes as they
// come and hands out whole bodies, and an error for every stretch it cannot
// read, after which it picks up at the next header it finds: a wrong length
// costs the messages it swallows, never the connection.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace kez::lsp {

class MessageReader {
public:
    // Bodies longer than maxBodySize are skipped (and reported) unread.
    explicit MessageReader(std::size_t maxBodySize = kDefaultMaxBodySize);

    static constexpr std::size_t kDefaultMaxBodySize = std::size_t(256) << 20;
    static constexpr std::size_t kMaxHeaderSize = 8192;

    struct Item {
        enum Kind { Message, Error };
        Kind kind = Message;
        std::string text;  // Message: the body; Error: what was wrong
    };

    // Reads bytes; the items they complete queue up for next().
    void feed(std::string_view bytes);
    // The next item, false when none is complete yet.
    bool next(Item& item);

private:
    void readHeaders();

    std::size_t m_maxBodySize;
    enum class State { Header, Body, Skip } m_state = State::Header;
    std::string m_buffer;        // Header: the header bytes so far; Body: the body so far
    std::size_t m_bodySize = 0;  // Body and Skip: bytes the body has
    std::size_t m_skipped = 0;   // Skip: bytes skipped so far
    std::deque<Item> m_items;
};

}  // namespace kez::lsp
