// Framing: whole messages however the bytes are split, and the stretches
// that cannot be read reported and passed over.

#include "lsp/connection.h"
#include "lsp/message_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kez::lsp::MessageReader;

std::vector<std::string> readAll(MessageReader& reader, const std::string& bytes, std::size_t chunk)
{
    for (std::size_t i = 0; i < bytes.size(); i += chunk)
        reader.feed(std::string_view(bytes).substr(i, chunk));
    std::vector<std::string> out;
    MessageReader::Item item;
    while (reader.next(item))
        out.push_back((item.kind == MessageReader::Item::Error ? "error: " : "") + item.text);
    return out;
}

TEST(MessageReader, MessagesInAnyChunks)
{
    const std::string bytes = kez::lsp::frame("{\"a\":1}") + "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n"
        + kez::lsp::frame("{}") + "content-length:  3 \r\n\r\n[1]";
    for (const std::size_t chunk : {1u, 2u, 5u, 4096u}) {
        MessageReader reader;
        EXPECT_EQ(readAll(reader, bytes, chunk), (std::vector<std::string>{"{\"a\":1}", "{}", "[1]"})) << chunk;
    }
}

TEST(MessageReader, BadStretchesAreReportedAndPassedOver)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> items;
    } cases[] = {
        {"length too short", "Content-Length: 3\r\n\r\n{\"a\":1}" + kez::lsp::frame("{}"),
         {"{\"a", "error: bytes outside any message", "{}"}},
        {"no length", "Content-Type: x\r\n\r\n" + kez::lsp::frame("{}"), {"error: header without Content-Length", "{}"}},
        {"length not a number", "Content-Length: 1e3\r\n\r\n" + kez::lsp::frame("{}"),
         {"error: Content-Length is not a number", "{}"}},
        {"negative length", "Content-Length: -5\r\n\r\n" + kez::lsp::frame("{}"),
         {"error: Content-Length is not a number", "{}"}},
        {"too large", "Content-Length: 100\r\n\r\n" + std::string(100, 'x') + kez::lsp::frame("{}"),
         {"error: message of 100 bytes is larger than the limit of 64", "{}"}},
        {"endless header", std::string(20000, 'h') + "\r\n\r\n" + kez::lsp::frame("{}"),
         {"error: header block too long", "error: header block too long", "error: header without Content-Length", "{}"}},
        {"empty body", "Content-Length: 0\r\n\r\n", {""}},
    };
    for (const auto& c : cases) {
        MessageReader reader(64);
        EXPECT_EQ(readAll(reader, c.bytes, 7), c.items) << c.name;
    }
}

}  // namespace
