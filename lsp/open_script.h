#pragma once
// A script the server knows: its document, and the check's results for it,
// made again when they are asked for after a change.

#include "checker/analysis.h"
#include "language/completion.h"
#include "lsp/document.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kez::lsp {

class OpenScript {
public:
    OpenScript() = default;
    OpenScript(Document document, long long version) : m_document(std::move(document)), m_version(version) {}

    const Document& document() const { return m_document; }
    long long version() const { return m_version; }
    // Applies a change; the results are stale until analysed again.
    void replace(std::size_t begin, std::size_t end, std::string_view utf8Text, long long version);
    void replaceAll(std::string_view utf8Text, long long version);

    // The check's results for the text as it is now.
    const Analysis& analysis() const;
    // The declared names of the last check, stale or not: completion does
    // not wait for a check of a script being typed into.
    const DeclaredNames& declaredNames() const;
    bool stale() const { return m_stale; }

    // Where the check's zero-based line begins (its lines end with CR LF only).
    std::size_t checkLineStart(long long line) const;
    // The byte offset of a fault's word, or of its line's content when it has none.
    struct ByteRange {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    ByteRange faultRange(const Fault& fault) const;

private:
    void analyse() const;

    Document m_document;
    long long m_version = 0;
    mutable bool m_stale = true;
    mutable bool m_analysedOnce = false;
    mutable Analysis m_analysis;
    mutable DeclaredNames m_names;
    mutable std::vector<std::size_t> m_checkLineStarts;
};

}  // namespace kez::lsp
