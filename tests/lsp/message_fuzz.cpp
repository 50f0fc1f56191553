// libFuzzer target: any bytes from the client. The first byte picks how the
// bytes are cut into reads; the rest goes through the message reader to an
// initialised server. Nothing may crash or hang, and everything the server
// writes must be a framed JSON-RPC message.

#include "lsp/connection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkOutput(std::string& out)
{
    while (!out.empty()) {
        const auto headerEnd = out.find("\r\n\r\n");
        require(headerEnd != std::string::npos && out.rfind("Content-Length: ", 0) == 0);
        const std::size_t length = std::stoul(out.substr(16, headerEnd - 16));
        require(out.size() >= headerEnd + 4 + length);
        const auto message = kez::lsp::Json::parse(out.substr(headerEnd + 4, length));
        require(message.is_object() && message["jsonrpc"] == "2.0");
        out.erase(0, headerEnd + 4 + length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = data[0] % 64 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string out;
    kez::lsp::Connection connection([&](std::string_view b) { out += b; }, {}, 1 << 16);
    connection.feed(kez::lsp::frame(
        R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{"textDocument":{"completion":{"completionItem":{"snippetSupport":true}}}}}})"));
    const auto start = kez::lsp::Clock::time_point{};
    for (std::size_t i = 0; i < bytes.size(); i += chunk)
        connection.feed(bytes.substr(i, chunk), start);
    connection.server().publishDue(start + std::chrono::hours(1));
    checkOutput(out);
    return 0;
}
