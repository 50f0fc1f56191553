#include "lsp/server.h"

#include "checker/code_page_1252.h"
#include "language/call_form.h"
#include "language/reindent.h"
#include "language/template_forms.h"
#include "textcore/available_memory.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <sys/stat.h>

#ifndef KEZ_VERSION
#define KEZ_VERSION "unknown"
#endif

namespace kez::lsp {

namespace {

// A request's params that do not fit what the method needs.
struct InvalidParams : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A request refused with an error code of the protocol's own.
struct Refusal {
    int code;
    std::string message;
};

const Json& member(const Json& object, const char* name)
{
    if (!object.is_object() || !object.contains(name))
        throw InvalidParams(std::string("missing \"") + name + "\"");
    return object[name];
}

std::string stringMember(const Json& object, const char* name)
{
    const Json& value = member(object, name);
    if (!value.is_string())
        throw InvalidParams(std::string("\"") + name + "\" is not a string");
    return value.get<std::string>();
}

long long integerMember(const Json& object, const char* name)
{
    const Json& value = member(object, name);
    if (!value.is_number_integer() && !value.is_number_unsigned())
        throw InvalidParams(std::string("\"") + name + "\" is not an integer");
    return value.get<long long>();
}

std::string uriOf(const Json& params)
{
    return stringMember(member(params, "textDocument"), "uri");
}

Position positionOf(const Json& position)
{
    return {integerMember(position, "line"), integerMember(position, "character")};
}

Json toJson(Position p)
{
    return {{"line", p.line}, {"character", p.character}};
}

Json rangeJson(const Document& d, std::size_t begin, std::size_t end)
{
    return {{"start", toJson(d.positionOf(begin))}, {"end", toJson(d.positionOf(end))}};
}

// The script's bytes as text for the client.
std::string text(std::string_view bytes)
{
    return cp1252::toUtf8(bytes);
}

// The path of a file: URI, percent-escapes decoded; empty for any other.
std::string pathOfUri(std::string_view uri)
{
    constexpr std::string_view scheme = "file://";
    if (!uri.starts_with(scheme))
        return {};
    uri.remove_prefix(scheme.size());
    if (!uri.starts_with('/')) {
        // "file://host/path": only the local host.
        const auto slash = uri.find('/');
        if (slash == std::string_view::npos || uri.substr(0, slash) != "localhost")
            return {};
        uri.remove_prefix(slash);
    }
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        const char c = uri[i];
        if (c == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
            path += static_cast<char>(std::stoi(std::string(uri.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else if (c == '?' || c == '#') {
            break;
        } else {
            path += c;
        }
    }
    if (path.find('\0') != std::string::npos)
        return {};
    return path;
}

// Reads a regular file whole, as bytes.
std::string readScript(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw InvalidParams("unknown document, and " + path + " cannot be read: " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw InvalidParams("unknown document, and " + path + " is not a regular file");
    if (info.st_size > (std::int64_t(1) << 30))
        throw InvalidParams(path + " is larger than 1 GiB");
    // Memory taken beyond what is left would end the server as its pages
    // are written, not fail here.
    if (!roomForText(info.st_size))
        throw InvalidParams(path + " is too large for the memory left");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InvalidParams("unknown document, and " + path + " cannot be read");
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Snippet syntax: "$", "}" and "\" stand for themselves only when escaped.
void appendSnippetText(std::string& out, std::string_view s)
{
    for (const char c : s) {
        if (c == '$' || c == '}' || c == '\\')
            out += '\\';
        out += c;
    }
}

// The template's text for insertion after the typed word: with its tab
// stops as ${n:placeholder} when the client takes snippets, lines joined by
// LF (the client writes its own line breaks), without the leading "(" when
// one is typed already.
std::string insertionText(const TemplateCommand& command, bool afterParenthesis, bool snippet)
{
    std::string templ = templateText(command);
    std::vector<Span> stops = snippet ? templateStops(command) : std::vector<Span>{};
    std::string out;
    std::size_t from = afterParenthesis && templ.starts_with('(') ? 1 : 0;
    int number = 0;
    for (const Span& stop : stops) {
        const auto b = static_cast<std::size_t>(stop.begin);
        if (b < from)
            continue;
        appendSnippetText(out, std::string_view(templ).substr(from, b - from));
        out += "${" + std::to_string(++number) + ":";
        appendSnippetText(out, std::string_view(templ).substr(b, static_cast<std::size_t>(stop.end) - b));
        out += "}";
        from = static_cast<std::size_t>(stop.end);
    }
    if (snippet)
        appendSnippetText(out, std::string_view(templ).substr(from));
    else
        out += templ.substr(from);
    if (snippet && number > 0)
        out += "$0";
    std::string lf;
    lf.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n'))
            lf += out[i];
    return lf;
}

std::string_view wordClassName(WordClass c)
{
    switch (c) {
    case WordClass::EventConstant: return "event constant";
    case WordClass::EventVariable: return "event variable";
    case WordClass::MarkerVariable: return "marker variable";
    case WordClass::Placeholder: return "placeholder";
    case WordClass::Constant: return "constant";
    case WordClass::Declared: return "declared variable";
    }
    return {};
}

// Protocol kinds.
constexpr int kCompletionFunction = 3;
constexpr int kCompletionVariable = 6;
constexpr int kCompletionKeyword = 14;
constexpr int kCompletionConstant = 21;
constexpr int kSymbolVariable = 13;
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;
constexpr int kSeverityInformation = 3;

// The semantic token legend; the order is the indexes sent.
const std::vector<std::string> kTokenTypes = {"comment", "string", "number", "operator", "function",
                                              "keyword", "variable", "enumMember", "property"};
const std::vector<std::string> kTokenModifiers = {"declaration", "defaultLibrary", "readonly"};
enum TokenType { tComment, tString, tNumber, tOperator, tFunction, tKeyword, tVariable, tEnumMember, tProperty };
enum TokenModifier { mDeclaration = 1, mDefaultLibrary = 2, mReadonly = 4 };

// The type and modifiers of a token, or false for a word the check does not know.
bool tokenType(const Token& token, int& type, int& modifiers)
{
    modifiers = 0;
    switch (token.tokenClass) {
    case TokenClass::Comment: type = tComment; return true;
    case TokenClass::String: type = tString; return true;
    case TokenClass::Number: type = tNumber; return true;
    case TokenClass::Parenthesis: type = tOperator; return true;
    case TokenClass::Function: type = tFunction; modifiers = mDefaultLibrary; return true;
    case TokenClass::Declared: type = tVariable; return true;
    case TokenClass::Unknown: return false;
    case TokenClass::Reserved:
        modifiers = mDefaultLibrary;
        switch (token.wordClass) {
        case WordClass::EventConstant: type = tEnumMember; break;
        case WordClass::EventVariable: type = tProperty; break;
        case WordClass::MarkerVariable: type = tVariable; break;
        case WordClass::Placeholder: type = tKeyword; break;
        case WordClass::Constant: type = tEnumMember; modifiers |= mReadonly; break;
        case WordClass::Declared: type = tVariable; modifiers = 0; break;
        }
        return true;
    }
    return false;
}

// A client capability that is true; false where the path is missing or
// leads through something that is not an object.
bool flag(const Json& capabilities, const char* path)
{
    try {
        const Json& value = capabilities.at(Json::json_pointer(path));
        return value.is_boolean() && value.get<bool>();
    } catch (const Json::exception&) {
        return false;
    }
}

std::string hexCodePoint(char32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

}  // namespace

Server::Server(Send send, Options options) : m_send(std::move(send)), m_options(options) {}

void Server::respond(const Json& id, Json result)
{
    // Moved in, not listed in braces: an initializer list would copy a
    // large result (the tokens of a long script) once more.
    Json message = {{"jsonrpc", "2.0"}, {"id", id}};
    message["result"] = std::move(result);
    m_send(message);
}

void Server::respondError(const Json& id, int code, const std::string& message)
{
    m_send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void Server::framingError(const std::string& what)
{
    respondError(nullptr, error::kParseError, "Parse error: " + what);
}

void Server::handle(std::string_view body, Clock::time_point now)
{
    Json message;
    try {
        message = Json::parse(body);
    } catch (const Json::exception& e) {
        respondError(nullptr, error::kParseError, std::string("Parse error: ") + e.what());
        return;
    } catch (const std::bad_alloc&) {
        respondError(nullptr, error::kInternalError, "Message too large to hold in memory");
        return;
    }
    dispatch(message, now);
}

void Server::dispatch(const Json& message, Clock::time_point now)
{
    if (!message.is_object()) {
        respondError(nullptr, error::kInvalidRequest, "Invalid Request: a message is a JSON object");
        return;
    }
    const auto idIt = message.find("id");
    const bool isRequest = idIt != message.end();
    const Json id = isRequest ? *idIt : Json();
    if (isRequest && !id.is_string() && !id.is_number_integer() && !id.is_number_unsigned()) {
        respondError(nullptr, error::kInvalidRequest, "Invalid Request: an id is a number or a string");
        return;
    }
    const auto methodIt = message.find("method");
    if (methodIt == message.end() || !methodIt->is_string()) {
        // A response (this server sends no requests), or no message at all.
        if (isRequest && !message.contains("result") && !message.contains("error"))
            respondError(id, error::kInvalidRequest, "Invalid Request: no method");
        return;
    }
    const auto versionIt = message.find("jsonrpc");
    if (versionIt == message.end() || *versionIt != "2.0") {
        if (isRequest)
            respondError(id, error::kInvalidRequest, "Invalid Request: \"jsonrpc\" must be \"2.0\"");
        return;
    }
    const std::string method = methodIt->get<std::string>();
    static const Json kNoParams = Json::object();
    const auto paramsIt = message.find("params");
    const Json& params = paramsIt == message.end() ? kNoParams : *paramsIt;
    try {
        if (isRequest)
            respond(id, request(method, params));
        else
            notification(method, params, now);
    } catch (const Refusal& r) {
        if (isRequest)
            respondError(id, r.code, r.message);
    } catch (const InvalidParams& e) {
        if (isRequest)
            respondError(id, error::kInvalidParams, std::string("Invalid params: ") + e.what());
    } catch (const Json::exception& e) {
        if (isRequest)
            respondError(id, error::kInvalidParams, std::string("Invalid params: ") + e.what());
    } catch (const std::bad_alloc&) {
        if (isRequest)
            respondError(id, error::kInternalError, "Out of memory");
    } catch (const std::exception& e) {
        if (isRequest)
            respondError(id, error::kInternalError, e.what());
    }
}

Json Server::request(const std::string& method, const Json& params)
{
    if (method == "initialize") {
        if (m_initialized)
            throw Refusal{error::kInvalidRequest, "Invalid Request: initialize was sent already"};
        return initialize(params);
    }
    if (!m_initialized)
        throw Refusal{error::kServerNotInitialized, "Server not initialized"};
    if (m_shutdown)
        throw Refusal{error::kInvalidRequest, "Invalid Request: the server is shut down"};
    if (method == "shutdown") {
        m_shutdown = true;
        return nullptr;
    }
    if (method == "textDocument/completion")
        return completion(params);
    if (method == "textDocument/hover")
        return hover(params);
    if (method == "textDocument/signatureHelp")
        return signatureHelp(params);
    if (method == "textDocument/documentSymbol")
        return documentSymbol(params);
    if (method == "textDocument/formatting")
        return formatting(params, false);
    if (method == "textDocument/rangeFormatting")
        return formatting(params, true);
    if (method == "textDocument/semanticTokens/full")
        return semanticTokens(params, false);
    if (method == "textDocument/semanticTokens/range")
        return semanticTokens(params, true);
    throw Refusal{error::kMethodNotFound, "Method not found: " + method};
}

void Server::notification(const std::string& method, const Json& params, Clock::time_point now)
{
    if (method == "exit") {
        m_exited = true;
        return;
    }
    // Before initialize notifications are dropped, after shutdown too.
    if (!m_initialized || m_shutdown)
        return;
    if (method == "textDocument/didOpen")
        didOpen(params);
    else if (method == "textDocument/didChange")
        didChange(params, now);
    else if (method == "textDocument/didClose")
        didClose(params);
    else if (method == "textDocument/didSave") {
        // The text has not changed, only its file: diagnostics now, if any wait.
        const auto it = m_open.find(uriOf(params));
        if (it != m_open.end() && it->second.due)
            it->second.due = now;
    }
    // "initialized", "$/cancelRequest", "$/setTrace" and the unknown: nothing to do.
}

Json Server::initialize(const Json& params)
{
    PositionEncoding encoding = PositionEncoding::Utf16;
    std::string encodingName = "utf-16";
    const Json capabilities = params.is_object() ? params.value("capabilities", Json::object()) : Json::object();
    if (capabilities.is_object()) {
        const Json general = capabilities.value("general", Json::object());
        if (general.is_object() && general.contains("positionEncodings") && general["positionEncodings"].is_array()) {
            // The client lists what it takes, the one it likes best first.
            for (const Json& e : general["positionEncodings"]) {
                if (e == "utf-8") {
                    encoding = PositionEncoding::Utf8, encodingName = "utf-8";
                    break;
                }
                if (e == "utf-16")
                    break;
                if (e == "utf-32") {
                    encoding = PositionEncoding::Utf32, encodingName = "utf-32";
                    break;
                }
            }
        }
        m_snippets = flag(capabilities, "/textDocument/completion/completionItem/snippetSupport");
        m_hierarchicalSymbols = flag(capabilities, "/textDocument/documentSymbol/hierarchicalDocumentSymbolSupport");
    }
    m_encoding = encoding;
    if (params.is_object() && params.contains("locale") && params["locale"].is_string()) {
        std::string locale = params["locale"].get<std::string>();
        // "en-gb" as some clients send it, "en_GB" as the table knows it.
        for (std::size_t i = 0; i < locale.size(); ++i)
            locale[i] = i < 2 ? static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])))
                              : locale[i] == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
        m_promptLanguage = promptLanguageForLocale(locale);
    }
    m_initialized = true;
    return {
        {"capabilities",
         {
             {"positionEncoding", encodingName},
             {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
             {"completionProvider", {{"triggerCharacters", {"("}}, {"resolveProvider", false}}},
             {"hoverProvider", true},
             {"signatureHelpProvider", {{"triggerCharacters", {"(", " "}}, {"retriggerCharacters", {" "}}}},
             {"documentSymbolProvider", true},
             {"documentFormattingProvider", true},
             {"documentRangeFormattingProvider", true},
             {"semanticTokensProvider",
              {{"legend", {{"tokenTypes", kTokenTypes}, {"tokenModifiers", kTokenModifiers}}},
               {"full", true},
               {"range", true}}},
         }},
        {"serverInfo", {{"name", "kez-lsp"}, {"version", KEZ_VERSION}}},
    };
}

void Server::didOpen(const Json& params)
{
    const Json& item = member(params, "textDocument");
    const std::string uri = stringMember(item, "uri");
    const std::string content = stringMember(item, "text");
    const long long version = item.contains("version") && item["version"].is_number_integer() ? item["version"].get<long long>() : 0;
    Open& open = m_open[uri];
    open.script = OpenScript(Document(content, m_encoding), version);
    open.due.reset();
    publish(uri, open.script);
}

void Server::didChange(const Json& params, Clock::time_point now)
{
    const Json& item = member(params, "textDocument");
    const auto it = m_open.find(stringMember(item, "uri"));
    if (it == m_open.end())
        return;  // a change to a script that was never opened
    const long long version = item.contains("version") && item["version"].is_number_integer() ? item["version"].get<long long>() : it->second.script.version() + 1;
    const Json& changes = member(params, "contentChanges");
    if (!changes.is_array())
        throw InvalidParams("\"contentChanges\" is not an array");
    OpenScript& script = it->second.script;
    for (const Json& change : changes) {
        const std::string newText = stringMember(change, "text");
        if (!change.contains("range")) {
            script.replaceAll(newText, version);
            continue;
        }
        const Json& range = change["range"];
        const std::size_t begin = script.document().offsetOf(positionOf(member(range, "start")));
        const std::size_t end = script.document().offsetOf(positionOf(member(range, "end")));
        script.replace(std::min(begin, end), std::max(begin, end), newText, version);
    }
    it->second.due = now + m_options.debounce;
}

void Server::didClose(const Json& params)
{
    const std::string uri = uriOf(params);
    if (m_open.erase(uri) == 0)
        return;
    m_send({{"jsonrpc", "2.0"},
            {"method", "textDocument/publishDiagnostics"},
            {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
}

std::optional<Clock::time_point> Server::nextDue() const
{
    std::optional<Clock::time_point> next;
    for (const auto& [uri, open] : m_open)
        if (open.due && (!next || *open.due < *next))
            next = open.due;
    return next;
}

void Server::publishDue(Clock::time_point now)
{
    for (auto& [uri, open] : m_open) {
        if (open.due && *open.due <= now) {
            open.due.reset();
            try {
                publish(uri, open.script);
            } catch (const std::bad_alloc&) {
                // Too large to check in the memory at hand: no diagnostics this time.
            }
        }
    }
}

void Server::publish(const std::string& uri, OpenScript& script)
{
    const Analysis& analysis = script.analysis();
    const Document& document = script.document();
    Json diagnostics = Json::array();
    std::size_t left = m_options.maxDiagnostics;
    std::size_t notShown = 0;
    auto add = [&](std::size_t begin, std::size_t end, int severity, const std::string& message, const char* code) {
        if (left == 0) {
            ++notShown;
            return;
        }
        --left;
        diagnostics.push_back({{"range", rangeJson(document, begin, end)},
                               {"severity", severity},
                               {"source", "kez"},
                               {"code", code},
                               {"message", message}});
    };
    for (const Fault& fault : analysis.faults) {
        const auto range = script.faultRange(fault);
        add(range.begin, range.end, kSeverityError, text(fault.message), "fault");
    }
    for (const ForeignCharacter& f : document.foreign()) {
        if (f.inCodePage)
            continue;
        const auto at = static_cast<std::size_t>(f.offset);
        add(at, at + 1, kSeverityError, "Character " + hexCodePoint(f.character) + " is not in code page 1252", "code-page");
    }
    if (analysis.parenthesisCount != 0) {
        const int at = unbalancedParenthesis(document.bytes());
        const std::size_t begin = at >= 0 ? static_cast<std::size_t>(at) : document.bytes().size();
        add(begin, std::min(begin + 1, document.bytes().size()), kSeverityWarning, analysis.parenthesisWarning(), "parenthesis-count");
    }
    if (notShown > 0) {
        const std::size_t end = document.bytes().size();
        diagnostics.push_back({{"range", rangeJson(document, end, end)},
                               {"severity", kSeverityInformation},
                               {"source", "kez"},
                               {"message", std::to_string(notShown) + " more not shown"}});
    }
    Json params = {{"uri", uri}, {"version", script.version()}};
    params["diagnostics"] = std::move(diagnostics);
    Json message = {{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}};
    message["params"] = std::move(params);
    m_send(message);
}

const OpenScript& Server::script(const Json& params)
{
    const std::string uri = uriOf(params);
    const auto it = m_open.find(uri);
    if (it != m_open.end())
        return it->second.script;
    // Not open: the file as it is on disk, byte for byte.
    const std::string path = pathOfUri(uri);
    if (path.empty())
        throw InvalidParams("unknown document " + uri);
    m_fromDisk.emplace(Document::fromBytes(readScript(path), m_encoding), 0);
    return *m_fromDisk;
}

Json Server::completion(const Json& params)
{
    const OpenScript& s = script(params);
    const Document& d = s.document();
    const Position caret = positionOf(member(params, "position"));
    const std::size_t offset = d.offsetOf(caret);
    const TypedWord typed = typedWordAt(d.bytes(), offset);
    const CompletionList list = completionItems(typed.word, typed.place, s.declaredNames(), caret.line + 1, m_promptLanguage);
    const Json editRange = rangeJson(d, typed.begin, offset);
    const bool afterParenthesis = typed.place == CompletionPlace::AfterParenthesis;
    Json items = Json::array();
    int order = 0;
    for (const CompletionItem& item : list.items) {
        Json entry = {{"label", text(item.word)}, {"filterText", text(item.word)}};
        char sortText[16];
        std::snprintf(sortText, sizeof sortText, "%06d", order++);
        entry["sortText"] = sortText;
        switch (item.kind) {
        case CompletionItem::Kind::Function:
            entry["kind"] = kCompletionFunction;
            break;
        case CompletionItem::Kind::ReservedWord:
            entry["kind"] = item.wordClass == WordClass::EventConstant || item.wordClass == WordClass::Constant
                ? kCompletionConstant : kCompletionKeyword;
            entry["detail"] = wordClassName(item.wordClass);
            break;
        case CompletionItem::Kind::DeclaredName:
            entry["kind"] = kCompletionVariable;
            entry["detail"] = "declared variable";
            break;
        }
        std::string newText = item.word;
        bool snippet = false;
        if (item.kind == CompletionItem::Kind::Function && item.command) {
            const std::string form = templateText(*item.command);
            entry["detail"] = text(callSignature(*item.command).label);
            snippet = m_snippets && !templateStops(*item.command).empty();
            newText = insertionText(*item.command, afterParenthesis, snippet);
            entry["labelDetails"] = {{"description", text(item.command->label)}};
        } else if (item.kind == CompletionItem::Kind::Function && !afterParenthesis) {
            newText = "(" + item.word;
        }
        if (!item.prompt.empty())
            entry["documentation"] = text(item.prompt);
        entry["insertTextFormat"] = snippet ? 2 : 1;
        entry["textEdit"] = {{"range", editRange}, {"newText", text(newText)}};
        items.push_back(std::move(entry));
    }
    return {{"isIncomplete", !list.complete}, {"items", std::move(items)}};
}

Json Server::hover(const Json& params)
{
    const OpenScript& s = script(params);
    const Document& d = s.document();
    const Position caret = positionOf(member(params, "position"));
    const std::string& bytes = d.bytes();
    const std::size_t offset = d.offsetOf(caret);
    std::string value;
    if (const auto form = callFormAt(bytes, offset)) {
        value = "```\n" + form->marked() + "\n```";
        const std::string_view prompt = templatePrompt(form->command->id, m_promptLanguage);
        if (!prompt.empty())
            value += "\n\n" + std::string(prompt);
    }
    // The word under the caret, when it is a reserved word or a declared name.
    const TypedWord before = typedWordAt(bytes, offset);
    std::size_t end = offset;
    while (end < bytes.size() && !std::strchr(" \t()\"\r\n", bytes[end]))
        ++end;
    const std::string_view word = std::string_view(bytes).substr(before.begin, end - before.begin);
    std::string about;
    if (!word.empty() && before.place == CompletionPlace::Operand) {
        const auto reserved = std::ranges::find(kReservedWords, word);
        if (reserved != kReservedWords.end()) {
            about = "`" + std::string(word) + "`: " + std::string(wordClassName(wordClass(reserved - kReservedWords.begin())));
            if (const TemplateCommand* command = templateOfWord(word))
                about += "\n\n" + std::string(templatePrompt(command->id, m_promptLanguage));
        } else {
            s.analysis();  // names as the text is now, unlike completion while typing
            for (const DeclaredNames::Name* name : s.declaredNames().startingWith(word, caret.line + 1, 1000)) {
                if (name && name->name == word) {
                    about = "`" + std::string(word) + "`: declared variable, line " + std::to_string(name->line);
                    break;
                }
            }
        }
    }
    if (!about.empty())
        value += (value.empty() ? "" : "\n\n---\n\n") + about;
    if (value.empty())
        return nullptr;
    return {{"contents", {{"kind", "markdown"}, {"value", text(value)}}}};
}

Json Server::signatureHelp(const Json& params)
{
    const OpenScript& s = script(params);
    const Document& d = s.document();
    const std::size_t offset = d.offsetOf(positionOf(member(params, "position")));
    const auto form = callFormAt(d.bytes(), offset);
    if (!form)
        return nullptr;
    Json signatures = Json::array();
    int active = 0;
    const auto commands = templatesOfFunction(form->function);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const CallSignature signature = callSignature(*commands[i]);
        Json parameters = Json::array();
        for (const Span& p : signature.parameters)
            parameters.push_back({{"label", {p.begin, p.end}}});
        Json entry = {{"label", text(signature.label)}, {"parameters", std::move(parameters)}};
        const std::string_view prompt = templatePrompt(commands[i]->id, m_promptLanguage);
        if (!prompt.empty())
            entry["documentation"] = text(prompt);
        if (commands[i] == form->command) {
            active = static_cast<int>(i);
            if (form->activeParameter >= 0)
                entry["activeParameter"] = form->activeParameter;
        }
        signatures.push_back(std::move(entry));
    }
    Json result = {{"signatures", std::move(signatures)}, {"activeSignature", active}};
    // -1 is no parameter; the protocol's way to say so is one past the last.
    result["activeParameter"] = form->activeParameter >= 0 ? form->activeParameter
                                                           : static_cast<int>(form->signature.parameters.size());
    return result;
}

Json Server::documentSymbol(const Json& params)
{
    const OpenScript& s = script(params);
    const Document& d = s.document();
    const Analysis& analysis = s.analysis();
    Json symbols = Json::array();
    for (const Declaration& declaration : analysis.declarations) {
        const std::size_t begin = s.checkLineStart(declaration.line - 1) + declaration.column;
        const Json range = rangeJson(d, begin, begin + declaration.name.size());
        std::string detail = "line " + std::to_string(declaration.line);
        if (declaration.undefinedLine != 0)
            detail += ", undefined on line " + std::to_string(declaration.undefinedLine);
        if (m_hierarchicalSymbols)
            symbols.push_back({{"name", text(declaration.name)}, {"detail", detail}, {"kind", kSymbolVariable},
                               {"range", range}, {"selectionRange", range}});
        else
            symbols.push_back({{"name", text(declaration.name)}, {"kind", kSymbolVariable},
                               {"location", {{"uri", uriOf(params)}, {"range", range}}}});
    }
    return symbols;
}

Json Server::formatting(const Json& params, bool range)
{
    const OpenScript& s = script(params);
    const Document& d = s.document();
    const std::string& bytes = d.bytes();
    int firstLine = 0;
    int lastLine = -1;
    if (range) {
        const Json& r = member(params, "range");
        const std::size_t begin = d.offsetOf(positionOf(member(r, "start")));
        std::size_t end = d.offsetOf(positionOf(member(r, "end")));
        firstLine = static_cast<int>(lineOfOffset(bytes, begin));
        // A range that ends at a line's start does not take that line.
        if (end > begin && end >= 2 && bytes.compare(end - 2, 2, "\r\n") == 0)
            end -= 2;
        lastLine = static_cast<int>(lineOfOffset(bytes, std::max(begin, end)));
    }
    Json edits = Json::array();
    for (const IndentEdit& e : reindentEdits(bytes, firstLine, lastLine))
        edits.push_back({{"range", rangeJson(d, static_cast<std::size_t>(e.start), static_cast<std::size_t>(e.start + e.length))},
                         {"newText", std::string(static_cast<std::size_t>(e.indentTabs), '\t')}});
    return edits;
}

Json Server::semanticTokens(const Json& params, bool range)
{
    const OpenScript& s = script(params);
    const Document& d = s.document();
    const Analysis& analysis = s.analysis();
    long long firstLine = 0;
    long long endLine = analysis.lineCount;
    if (range) {
        const Json& r = member(params, "range");
        firstLine = lineOfOffset(d.bytes(), d.offsetOf(positionOf(member(r, "start"))));
        endLine = lineOfOffset(d.bytes(), d.offsetOf(positionOf(member(r, "end")))) + 1;
    }
    const std::size_t start = s.checkLineStart(firstLine);
    const std::vector<Token> tokens = tokensOfLinesAt(std::string_view(d.bytes()).substr(start), analysis, firstLine,
                                                      endLine - firstLine);
    Json data = Json::array();
    data.get_ref<Json::array_t&>().reserve(tokens.size() * 5);
    Position previous;
    Document::Cursor cursor;
    const std::string& bytes = d.bytes();
    for (const Token& token : tokens) {
        int type = 0;
        int modifiers = 0;
        if (!tokenType(token, type, modifiers))
            continue;
        const std::size_t lineStart = s.checkLineStart(token.line - 1);
        std::size_t begin = lineStart + token.begin;
        const std::size_t end = std::min(lineStart + token.end, bytes.size());
        // A token never runs over a line of the client's: a bare CR or LF
        // inside one splits it.
        while (begin < end) {
            std::size_t pieceEnd = begin;
            while (pieceEnd < end && bytes[pieceEnd] != '\r' && bytes[pieceEnd] != '\n')
                ++pieceEnd;
            if (pieceEnd > begin) {
                const Position from = d.positionOf(begin, cursor);
                const Position to = d.positionOf(pieceEnd, cursor);
                const long long deltaLine = from.line - previous.line;
                data.push_back(deltaLine);
                data.push_back(deltaLine == 0 ? from.character - previous.character : from.character);
                data.push_back(to.character - from.character);
                data.push_back(type);
                data.push_back(modifiers);
                previous = from;
            }
            begin = pieceEnd;
            while (begin < end && (bytes[begin] == '\r' || bytes[begin] == '\n'))
                ++begin;
        }
    }
    Json result = Json::object();
    result["data"] = std::move(data);
    return result;
}

}  // namespace kez::lsp
