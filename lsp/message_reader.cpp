#include "lsp/message_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kez::lsp {

namespace {

constexpr std::string_view kLengthField = "content-length";

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Where "Content-Length" (any case) begins in text at or after from, or npos.
std::size_t findLengthField(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i + kLengthField.size() <= text.size(); ++i)
        if (equalsIgnoringCase(text.substr(i, kLengthField.size()), kLengthField))
            return i;
    return std::string_view::npos;
}

}  // namespace

MessageReader::MessageReader(std::size_t maxBodySize) : m_maxBodySize(maxBodySize) {}

void MessageReader::feed(std::string_view bytes)
{
    while (!bytes.empty()) {
        switch (m_state) {
        case State::Header: {
            // Header blocks are short: read them byte by byte up to the empty line.
            std::size_t used = 0;
            bool complete = false;
            while (used < bytes.size() && !complete && m_buffer.size() <= kMaxHeaderSize) {
                m_buffer += bytes[used++];
                complete = m_buffer.size() >= 4 && m_buffer.ends_with("\r\n\r\n");
            }
            bytes.remove_prefix(used);
            if (complete) {
                m_buffer.resize(m_buffer.size() - 4);
                readHeaders();
            } else if (m_buffer.size() > kMaxHeaderSize) {
                m_items.push_back({Item::Error, "header block too long"});
                // Keep a tail that may hold the start of the next header.
                m_buffer.erase(0, m_buffer.size() - 16);
            }
            break;
        }
        case State::Body: {
            const std::size_t take = std::min(bytes.size(), m_bodySize - m_buffer.size());
            m_buffer.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (m_buffer.size() == m_bodySize) {
                m_items.push_back({Item::Message, std::move(m_buffer)});
                m_buffer = std::string();
                m_state = State::Header;
            }
            break;
        }
        case State::Skip: {
            const std::size_t take = std::min(bytes.size(), m_bodySize - m_skipped);
            m_skipped += take;
            bytes.remove_prefix(take);
            if (m_skipped == m_bodySize)
                m_state = State::Header;
            break;
        }
        }
    }
}

// m_buffer holds one header block without its closing empty line.
void MessageReader::readHeaders()
{
    std::string_view block = m_buffer;
    // Bytes in front of the first header field (the unread end of a message
    // whose length was given too short, say) are skipped with an error.
    const std::size_t field = findLengthField(block, 0);
    if (field == std::string_view::npos) {
        m_items.push_back({Item::Error, "header without Content-Length"});
        m_buffer.clear();
        return;
    }
    if (field > 0 && (field < 2 || block.substr(field - 2, 2) != "\r\n")) {
        m_items.push_back({Item::Error, "bytes outside any message"});
        block.remove_prefix(field);
    }
    bool haveLength = false;
    bool badLength = false;
    std::size_t length = 0;
    while (!block.empty()) {
        const std::size_t eol = block.find("\r\n");
        const std::string_view line = block.substr(0, eol);
        block.remove_prefix(eol == std::string_view::npos ? block.size() : eol + 2);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;  // not a field: skipped
        if (!equalsIgnoringCase(trimmed(line.substr(0, colon)), kLengthField))
            continue;  // Content-Type and anything else
        const std::string_view value = trimmed(line.substr(colon + 1));
        std::size_t n = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || ptr != value.data() + value.size() || value.empty()) {
            badLength = true;
            continue;
        }
        haveLength = true;
        length = n;
    }
    m_buffer.clear();
    if (!haveLength) {
        m_items.push_back({Item::Error, badLength ? "Content-Length is not a number" : "header without Content-Length"});
        return;
    }
    if (length > m_maxBodySize) {
        m_items.push_back({Item::Error, "message of " + std::to_string(length) + " bytes is larger than the limit of "
                                            + std::to_string(m_maxBodySize)});
        m_bodySize = length;
        m_skipped = 0;
        m_state = State::Skip;
        return;
    }
    if (length == 0) {
        m_items.push_back({Item::Message, {}});
        return;
    }
    m_bodySize = length;
    // The length is the peer's word: memory comes as the bytes do.
    m_buffer.reserve(std::min<std::size_t>(length, std::size_t(1) << 20));
    m_state = State::Body;
}

bool MessageReader::next(Item& item)
{
    if (m_items.empty())
        return false;
    item = std::move(m_items.front());
    m_items.pop_front();
    return true;
}

}  // namespace kez::lsp
