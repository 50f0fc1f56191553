#pragma once
// The server on a byte stream: bytes in through the message reader, every
// message out framed with its Content-Length header.

#include "lsp/message_reader.h"
#include "lsp/server.h"

#include <functional>
#include <string>
#include <string_view>

namespace kez::lsp {

// A message body with its header.
std::string frame(std::string_view body);

class Connection {
public:
    using Write = std::function<void(std::string_view bytes)>;

    Connection(Write write, Server::Options options = {},
               std::size_t maxMessageSize = MessageReader::kDefaultMaxBodySize);

    // Reads bytes from the client and handles the messages they complete.
    void feed(std::string_view bytes, Clock::time_point now = Clock::now());

    Server& server() { return m_server; }

private:
    Write m_write;
    MessageReader m_reader;
    Server m_server;
};

}  // namespace kez::lsp
