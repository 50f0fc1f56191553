#include "lsp/connection.h"

namespace kez::lsp {

std::string frame(std::string_view body)
{
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

Connection::Connection(Write write, Server::Options options, std::size_t maxMessageSize)
    : m_write(std::move(write)),
      m_reader(maxMessageSize),
      m_server([this](const Json& message) {
          // Text the client cannot read as UTF-8 is replaced, never sent.
          const std::string body = message.dump(-1, ' ', false, Json::error_handler_t::replace);
          m_write("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n");
          m_write(body);
      }, options)
{
}

void Connection::feed(std::string_view bytes, Clock::time_point now)
{
    m_reader.feed(bytes);
    MessageReader::Item item;
    while (!m_server.exited() && m_reader.next(item)) {
        if (item.kind == MessageReader::Item::Error)
            m_server.framingError(item.text);
        else
            m_server.handle(item.text, now);
    }
}

}  // namespace kez::lsp
