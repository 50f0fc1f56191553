// The server through its message layer: framed bytes in, framed messages
// out, as a client sees it.

#include "lsp/connection.h"
#include "tests/support/memory_control_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kez::lsp::Clock;
using kez::lsp::Json;
using ::testing::HasSubstr;

const std::string kUri = "file:///work/a.kez";

class Client {
public:
    explicit Client(kez::lsp::Server::Options options = {{std::chrono::milliseconds(100)}, 20000})
        : m_connection([this](std::string_view bytes) { m_out += bytes; }, options, 1 << 20)
    {
    }

    void sendBytes(std::string_view bytes) { m_connection.feed(bytes, m_now); }
    void send(const Json& message) { sendBytes(kez::lsp::frame(message.dump())); }
    void notify(const std::string& method, Json params) { send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}); }
    // Sends a request and returns what came back for it (its result or error).
    Json request(const std::string& method, Json params)
    {
        const int id = ++m_id;
        send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
        for (const Json& m : received())
            if (m.contains("id") && m["id"] == id)
                return m;
        return nullptr;
    }
    void initialize(Json capabilities = Json::object())
    {
        request("initialize", {{"processId", nullptr}, {"capabilities", capabilities}});
        notify("initialized", Json::object());
        received();
    }
    void open(const std::string& text, const std::string& uri = kUri)
    {
        notify("textDocument/didOpen", {{"textDocument", {{"uri", uri}, {"languageId", "kez"}, {"version", 1}, {"text", text}}}});
    }
    // Every message written since the last call, each checked for its frame.
    std::vector<Json> received()
    {
        std::vector<Json> messages;
        while (!m_out.empty()) {
            const auto headerEnd = m_out.find("\r\n\r\n");
            EXPECT_NE(headerEnd, std::string::npos);
            EXPECT_EQ(m_out.rfind("Content-Length: ", 0), 0u);
            const std::size_t length = std::stoul(m_out.substr(16, headerEnd - 16));
            messages.push_back(Json::parse(m_out.substr(headerEnd + 4, length)));
            m_out.erase(0, headerEnd + 4 + length);
        }
        return messages;
    }
    void wait(int ms)
    {
        m_now += std::chrono::milliseconds(ms);
        m_connection.server().publishDue(m_now);
    }
    kez::lsp::Server& server() { return m_connection.server(); }

private:
    std::string m_out;
    kez::lsp::Connection m_connection;
    Clock::time_point m_now{};
    int m_id = 0;
};

Json textDocument(const std::string& uri = kUri)
{
    return {{"uri", uri}};
}

Json at(long long line, long long character)
{
    return {{"textDocument", textDocument()}, {"position", {{"line", line}, {"character", character}}}};
}

Json range(long long l0, long long c0, long long l1, long long c1)
{
    return {{"start", {{"line", l0}, {"character", c0}}}, {"end", {{"line", l1}, {"character", c1}}}};
}

int errorCode(const Json& response)
{
    return response.contains("error") ? response["error"]["code"].get<int>() : 0;
}

TEST(Server, Lifecycle)
{
    Client c;
    EXPECT_EQ(errorCode(c.request("textDocument/hover", at(0, 0))), -32002);
    c.open("(foo)");  // a notification before initialize: dropped
    EXPECT_TRUE(c.received().empty());
    const Json init = c.request("initialize", {{"capabilities", Json::object()}});
    EXPECT_EQ(init["result"]["capabilities"]["positionEncoding"], "utf-16");
    EXPECT_EQ(init["result"]["capabilities"]["textDocumentSync"]["change"], 2);
    EXPECT_EQ(errorCode(c.request("initialize", {{"capabilities", Json::object()}})), -32600);
    EXPECT_EQ(c.request("shutdown", nullptr)["result"], nullptr);
    EXPECT_EQ(errorCode(c.request("textDocument/hover", at(0, 0))), -32600);
    EXPECT_FALSE(c.server().exited());
    c.notify("exit", nullptr);
    EXPECT_TRUE(c.server().exited());
    EXPECT_EQ(c.server().exitCode(), 0);

    // Capabilities of odd shapes count as not offered.
    Client odd;
    EXPECT_EQ(odd.request("initialize", {{"capabilities", {{"textDocument", 5}, {"general", "x"}}}})["result"]["capabilities"]["positionEncoding"], "utf-16");

    Client quitter;
    quitter.initialize();
    quitter.notify("exit", nullptr);
    EXPECT_EQ(quitter.server().exitCode(), 1);  // exit without shutdown
}

TEST(Server, BadInputGetsItsError)
{
    Client c;
    c.initialize();
    const struct {
        const char* name;
        std::string bytes;
        int code;
        bool nullId;
    } cases[] = {
        {"malformed JSON", kez::lsp::frame("{\"jsonrpc\":\"2.0\",\"id\":1,"), -32700, true},
        {"not UTF-8", kez::lsp::frame("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"\xFF\"}"), -32700, true},
        {"an array", kez::lsp::frame("[1,2]"), -32600, true},
        {"unknown method", kez::lsp::frame(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/unheardOf"})"), -32601, false},
        {"no method", kez::lsp::frame(R"({"jsonrpc":"2.0","id":7})"), -32600, false},
        {"wrong version", kez::lsp::frame(R"({"jsonrpc":"1.0","id":7,"method":"shutdown"})"), -32600, false},
        {"id an object", kez::lsp::frame(R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})"), -32600, true},
        {"params missing", kez::lsp::frame(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover"})"), -32602, false},
        {"position a string", kez::lsp::frame(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///work/a.kez"},"position":"x"}})"), -32602, false},
        {"unknown document", kez::lsp::frame(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"textDocument":{"uri":"untitled:1"},"position":{"line":0,"character":0}}})"), -32602, false},
        {"header without length", "Content-Type: x\r\n\r\n", -32700, true},
        {"huge message", "Content-Length: 99999999\r\n\r\n", -32700, true},
    };
    for (const auto& k : cases) {
        c.sendBytes(k.bytes);
        const auto messages = c.received();
        ASSERT_EQ(messages.size(), 1u) << k.name;
        EXPECT_EQ(errorCode(messages[0]), k.code) << k.name;
        EXPECT_EQ(messages[0]["id"].is_null(), k.nullId) << k.name;
    }
    // Notifications nobody knows, and responses, get no answer.
    c.notify("$/unheardOf", Json::object());
    c.send({{"jsonrpc", "2.0"}, {"id", 99}, {"result", nullptr}});
    EXPECT_TRUE(c.received().empty());
    // The skipped body of the huge message is still arriving: the server
    // waits for it to pass, then answers again.
    c.sendBytes(std::string(99999999, ' '));
    EXPECT_EQ(c.request("shutdown", nullptr)["result"], nullptr);
}

TEST(Server, DiagnosticsOnOpenChangeAndClose)
{
    Client c;
    c.initialize();
    // "é" and "😀" before the faults: columns count UTF-16 units.
    c.open("; \xC3\xA9\xF0\x9F\x98\x80\r\n(int n)\r\n(= n k) (foo)\r\n(do\r\n(message \"x)\r\n");
    auto messages = c.received();
    ASSERT_EQ(messages.size(), 1u);
    const Json& params = messages[0]["params"];
    EXPECT_EQ(params["uri"], kUri);
    const Json& d = params["diagnostics"];
    ASSERT_EQ(d.size(), 5u) << d.dump();
    EXPECT_EQ(d[0]["message"], "Undefined variable k in (=) function");
    EXPECT_EQ(d[0]["range"], range(2, 5, 2, 6));
    EXPECT_EQ(d[0]["severity"], 1);
    EXPECT_EQ(d[1]["message"], "Unrecognised function (foo)");
    EXPECT_EQ(d[1]["range"], range(2, 9, 2, 12));
    EXPECT_EQ(d[2]["message"], "Unclosed quotes");
    EXPECT_EQ(d[2]["range"], range(4, 0, 4, 12));
    EXPECT_EQ(d[3]["code"], "code-page");
    EXPECT_EQ(d[3]["message"], "Character U+1F600 is not in code page 1252");
    EXPECT_EQ(d[3]["range"], range(0, 3, 0, 5));
    EXPECT_EQ(d[4]["message"], "Unclosed parenthesis Count 2");
    EXPECT_EQ(d[4]["severity"], 2);
    EXPECT_EQ(d[4]["range"], range(3, 0, 3, 1));

    // An incremental change: nothing until the quiet time has passed.
    c.notify("textDocument/didChange",
             {{"textDocument", {{"uri", kUri}, {"version", 2}}},
              {"contentChanges", {{{"range", range(2, 5, 2, 6)}, {"text", "n"}}, {{"range", range(2, 9, 2, 12)}, {"text", "++ n"}}}}});
    c.wait(50);
    EXPECT_TRUE(c.received().empty());
    c.notify("textDocument/didChange",
             {{"textDocument", {{"uri", kUri}, {"version", 3}}},
              {"contentChanges", {{{"range", range(3, 3, 5, 0)}, {"text", "\r\n)\r\n"}}}}});
    c.wait(60);
    EXPECT_TRUE(c.received().empty());  // 110 ms after the first change, 60 after the last
    c.wait(40);
    messages = c.received();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["params"]["version"], 3);
    EXPECT_EQ(messages[0]["params"]["diagnostics"].size(), 1u);  // the code page fault stays

    // A full change.
    c.notify("textDocument/didChange",
             {{"textDocument", {{"uri", kUri}, {"version", 4}}}, {"contentChanges", {{{"text", "(int)"}}}}});
    c.notify("textDocument/didSave", {{"textDocument", textDocument()}});
    c.wait(0);
    messages = c.received();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["params"]["diagnostics"][0]["message"], "Missing space after (int) variable declaration");

    c.notify("textDocument/didClose", {{"textDocument", textDocument()}});
    messages = c.received();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["params"]["diagnostics"], Json::array());
    EXPECT_EQ(errorCode(c.request("textDocument/hover", {{"textDocument", {{"uri", "untitled:x"}}}, {"position", {{"line", 0}, {"character", 0}}}})), -32602);
}

TEST(Server, ThePositionEncodingTheClientLikesBest)
{
    // "€" is one byte of the script, three of UTF-8, one UTF-16 unit; "😀"
    // is no byte of it, four of UTF-8, two units, one code point.
    const struct {
        Json offered;
        const char* chosen;
        long long from;
        long long to;
    } cases[] = {
        {{"utf-8", "utf-16"}, "utf-8", 21, 24},
        {{"utf-32", "utf-8", "utf-16"}, "utf-32", 16, 19},
        {{"utf-16", "utf-8"}, "utf-16", 17, 20},
        {Json::array(), "utf-16", 17, 20},
    };
    for (const auto& k : cases) {
        Client c;
        const Json init = c.request("initialize", {{"capabilities", {{"general", {{"positionEncodings", k.offered}}}}}});
        EXPECT_EQ(init["result"]["capabilities"]["positionEncoding"], k.chosen);
        c.notify("initialized", Json::object());
        c.open("(message \"\xE2\x82\xAC\xF0\x9F\x98\x80\") (foo)");
        const auto messages = c.received();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0]["params"]["diagnostics"][0]["range"], range(0, k.from, 0, k.to)) << k.chosen;
    }
}

TEST(Server, CompletionWithSnippetsAndNarrowing)
{
    Client c;
    c.initialize({{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}});
    c.open("(int count)\r\n(int counter)\r\n(ins\r\n(= co");
    Json items = c.request("textDocument/completion", at(2, 4))["result"]["items"];
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0]["label"], "insert");
    EXPECT_EQ(items[0]["insertTextFormat"], 2);
    EXPECT_EQ(items[0]["textEdit"]["newText"], "insert ${1:<time>} ${2:<MIDI-channel>} NOTE ${3:<key>} ${4:<velocity>} ${5:<duration>} )$0");
    EXPECT_EQ(items[0]["textEdit"]["range"], range(2, 1, 2, 4));
    EXPECT_EQ(items[0]["documentation"], "Insert an insert MIDI note event buffer function");
    EXPECT_EQ(c.request("textDocument/completion", at(2, 2))["result"]["items"].size(), 10u);  // "i": int, index, insert six times, if, include

    // An operand: declared names and reserved words, and functions with their "(".
    items = c.request("textDocument/completion", at(3, 5))["result"]["items"];
    std::vector<std::string> labels;
    for (const Json& i : items)
        labels.push_back(i["label"]);
    EXPECT_EQ(labels, (std::vector<std::string>{"count", "counter"}));

    // A block template keeps its layout, its comment a stop of its own.
    c.notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 2}}}, {"contentChanges", {{{"text", "(do"}}}}});
    items = c.request("textDocument/completion", at(0, 3))["result"]["items"];
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["textEdit"]["newText"], "do\n\t${1:; insert your KEZ command(s) here}\n)$0");
}

TEST(Server, CompletionWithoutSnippetsInsertsThePlaceholders)
{
    Client c;
    c.initialize();
    c.open("(ra");
    const Json items = c.request("textDocument/completion", at(0, 3))["result"]["items"];
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["insertTextFormat"], 1);
    EXPECT_EQ(items[0]["textEdit"]["newText"], "random <minimum-value> <maximum-value> )");
}

TEST(Server, HoverAndSignatureHelpMarkTheArgument)
{
    Client c;
    c.initialize();
    c.open("(insert 0 1 NOTE 60 100 120)");
    const Json hover = c.request("textDocument/hover", at(0, 10))["result"];
    EXPECT_EQ(hover["contents"]["value"],
              "```\n(insert <time> [<MIDI-channel>] NOTE <key> <velocity> <duration> )\n```\n\n"
              "Insert an insert MIDI note event buffer function");
    const Json help = c.request("textDocument/signatureHelp", at(0, 10))["result"];
    EXPECT_EQ(help["signatures"].size(), 6u);
    EXPECT_EQ(help["activeSignature"], 0);
    EXPECT_EQ(help["activeParameter"], 1);
    const Json& signature = help["signatures"][0];
    const auto p = signature["parameters"][1]["label"];
    EXPECT_EQ(signature["label"].get<std::string>().substr(p[0], p[1].get<int>() - p[0].get<int>()), "<MIDI-channel>");
    EXPECT_EQ(c.request("textDocument/hover", at(0, 28))["result"], nullptr);  // after the call

    // A reserved word or a declared name says what it is.
    c.notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                                        {"contentChanges", {{{"text", "(int n)\r\n(= n Note.Vel)"}}}}});
    EXPECT_EQ(c.request("textDocument/hover", at(1, 10))["result"]["contents"]["value"],
              "```\n(= <variable-name> [<value>] )\n```\n\nInsert an set value assignment function\n\n---\n\n"
              "`Note.Vel`: event variable\n\nInsert a note event velocity variable");
    EXPECT_EQ(c.request("textDocument/hover", at(1, 3))["result"]["contents"]["value"],
              "```\n(= [<variable-name>] <value> )\n```\n\nInsert an set value assignment function\n\n---\n\n"
              "`n`: declared variable, line 1");
}

TEST(Server, SymbolsFormattingAndTokens)
{
    Client c;
    c.initialize({{"textDocument", {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}});
    c.open("(int n)\r\n(do\r\n  (++ n)\r\n\t\t)\r\n(undef n)");
    const Json symbols = c.request("textDocument/documentSymbol", {{"textDocument", textDocument()}})["result"];
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]["name"], "n");
    EXPECT_EQ(symbols[0]["range"], range(0, 5, 0, 6));
    EXPECT_EQ(symbols[0]["detail"], "line 1, undefined on line 5");

    const Json edits = c.request("textDocument/formatting", {{"textDocument", textDocument()}, {"options", {{"tabSize", 4}, {"insertSpaces", true}}}})["result"];
    EXPECT_EQ(edits, Json::parse(R"([{"newText":"\t","range":{"start":{"line":2,"character":0},"end":{"line":2,"character":2}}},
                                     {"newText":"","range":{"start":{"line":3,"character":0},"end":{"line":3,"character":2}}}])"));
    const Json rangeEdits = c.request("textDocument/rangeFormatting", {{"textDocument", textDocument()}, {"range", range(3, 0, 4, 0)}, {"options", Json::object()}})["result"];
    ASSERT_EQ(rangeEdits.size(), 1u);
    EXPECT_EQ(rangeEdits[0]["range"]["start"]["line"], 3);

    const Json tokens = c.request("textDocument/semanticTokens/full", {{"textDocument", textDocument()}})["result"]["data"];
    // (int n): "(" operator, "int" function, "n" variable, ")" operator.
    const std::vector<int> first(tokens.begin(), tokens.begin() + 20);
    EXPECT_EQ(first, (std::vector<int>{0, 0, 1, 3, 0, 0, 1, 3, 4, 2, 0, 4, 1, 6, 0, 0, 1, 1, 3, 0}));
}

TEST(Server, AFileNotOpenIsReadFromDiskAsBytes)
{
    const std::string path = ::testing::TempDir() + "kez_lsp_disk.kez";
    std::ofstream(path, std::ios::binary) << "(int caf\xE9)\r\n";
    Client c;
    c.initialize();
    const Json symbols = c.request("textDocument/documentSymbol", {{"textDocument", {{"uri", "file://" + path}}}})["result"];
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]["name"], "caf\xC3\xA9");
    std::remove(path.c_str());
    EXPECT_THAT(c.request("textDocument/documentSymbol", {{"textDocument", {{"uri", "file://" + path}}}})["error"]["message"].get<std::string>(),
                HasSubstr("cannot be read"));
}

TEST(Server, AFileOnDiskBeyondTheMemoryLeftIsAnErrorNotTheServersEnd)
{
    constexpr long long kLimit = 64 << 20;
    kez::test::MemoryControlGroup group(kLimit);
    if (!group.made() || !group.endsProcessesPastItsLimit())
        GTEST_SKIP() << "no memory control group that ends a process past its limit can be made here";
    const std::string path = ::testing::TempDir() + "kez_lsp_large.kez";
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::resize_file(path, 4 * kLimit);  // sparse: costs no disk
    const int status = group.runInside([&] {
        Client c;
        c.initialize();
        const Json answer = c.request("textDocument/documentSymbol", {{"textDocument", {{"uri", "file://" + path}}}});
        const bool refused = answer.contains("error") &&
                             answer["error"]["message"].get<std::string>().find("too large for the memory left") !=
                                 std::string::npos;
        return refused ? 0 : 1;
    });
    std::remove(path.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

}  // namespace
