#pragma once
// kez-lsp's protocol side: JSON-RPC requests and notifications in, answers
// and diagnostics out, one message at a time. The transport (framing,
// standard input and output, the clock) is the caller's: handle() takes one
// message body, send receives every message the server writes, and
// publishDue() publishes the diagnostics whose quiet time has passed.

#include "lsp/document.h"
#include "lsp/open_script.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kez::lsp {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// JSON-RPC and protocol error codes.
namespace error {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
}  // namespace error

class Server {
public:
    using Send = std::function<void(const Json& message)>;

    struct Options {
        // How long after the last change diagnostics wait.
        std::chrono::milliseconds debounce{200};
        // Diagnostics per script at most; the last one says how many were left out.
        std::size_t maxDiagnostics = 20000;
    };

    explicit Server(Send send) : Server(std::move(send), Options{}) {}
    Server(Send send, Options options);

    // One message body as it arrived; now is when.
    void handle(std::string_view body, Clock::time_point now = Clock::now());
    // A stretch of input the framing could not read.
    void framingError(const std::string& what);

    // When diagnostics are due next, if any wait.
    std::optional<Clock::time_point> nextDue() const;
    void publishDue(Clock::time_point now = Clock::now());

    // After "exit": the process ends with exitCode().
    bool exited() const { return m_exited; }
    int exitCode() const { return m_shutdown ? 0 : 1; }

private:
    struct Open {
        OpenScript script;
        std::optional<Clock::time_point> due;  // diagnostics wait until then
    };

    void dispatch(const Json& message, Clock::time_point now);
    Json request(const std::string& method, const Json& params);
    void notification(const std::string& method, const Json& params, Clock::time_point now);

    Json initialize(const Json& params);
    void didOpen(const Json& params);
    void didChange(const Json& params, Clock::time_point now);
    void didClose(const Json& params);
    Json completion(const Json& params);
    Json hover(const Json& params);
    Json signatureHelp(const Json& params);
    Json documentSymbol(const Json& params);
    Json formatting(const Json& params, bool range);
    Json semanticTokens(const Json& params, bool range);

    // The script a request names: an open one, or else the file read from
    // disk as it is; throws InvalidParams for neither.
    const OpenScript& script(const Json& params);
    void publish(const std::string& uri, OpenScript& script);

    void respond(const Json& id, Json result);
    void respondError(const Json& id, int code, const std::string& message);

    Send m_send;
    Options m_options;
    bool m_initialized = false;
    bool m_shutdown = false;
    bool m_exited = false;
    PositionEncoding m_encoding = PositionEncoding::Utf16;
    bool m_snippets = false;
    bool m_hierarchicalSymbols = false;
    PromptLanguage m_promptLanguage = PromptLanguage::UsEnglish;
    std::map<std::string, Open> m_open;
    std::optional<OpenScript> m_fromDisk;  // the last script a request read from disk
};

}  // namespace kez::lsp
