#pragma once
// TokenPainter: the language in the script view. It colours the tokens of
// the lines on screen by their class (token_colours.h), gives the caret's
// line a background of its own and highlights the parenthesis that pairs
// with the one at the caret.
//
// Only the lines being painted are read: each paint asks the checker for the
// tokens of those lines alone, through a TokenReader over the last analysis
// of the whole text handed in (setAnalysis), which holds the declared names.
// That analysis is made elsewhere, off the GUI thread, once typing pauses;
// until a newer one comes, the names of the older one are used, and before
// the first one only the fixed words are known.
//
// Colouring is one switch for every view of the control's services
// (ViewOptions::colouring); while it is off the text is plain and the caret
// line and the parenthesis stay.

#include "view/edit_control.h"

#include <QColor>
#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace kez {

struct Analysis;
class TokenReader;

class TokenPainter : public QObject, public LineFormatter {
    Q_OBJECT

public:
    // Paints control's lines from now on; a child of control.
    explicit TokenPainter(EditControl& control);
    ~TokenPainter() override;

    // The one of a control, or nullptr.
    static TokenPainter* of(const EditControl& control);

    // The analysis of the text whose declared names colour it from now on.
    void setAnalysis(std::shared_ptr<const Analysis> analysis);
    const Analysis& analysis() const { return *m_analysis; }

    // The caret line's and the matched parentheses' backgrounds.
    QColor caretLineColour() const;
    QColor parenthesisColour() const;
    // The parentheses highlighted now (-1, -1: none).
    std::pair<int, int> matchedParentheses() const;

    // --- LineFormatter
    void beginPaint(QPainter& p, int firstLine, int lastLine, int lastColumn) override;
    const std::vector<Span>& lineSpans(int line) override;

private:
    void readTokens(int firstLine, int lastLine, int lastColumn);
    void updateMatch();
    void caretMoved();

    EditControl& m_control;
    std::shared_ptr<const Analysis> m_analysis;
    std::unique_ptr<TokenReader> m_reader;
    // The lines of the page last painted, with their bytes as painted and
    // their spans; the lines of the paint under way are m_spansCount from
    // m_spansFirst.
    struct CachedLine {
        int line = -1;
        std::string bytes;
        std::vector<Span> spans;
    };
    std::vector<CachedLine> m_cachedLines;
    int m_cacheFirstLine = 0;
    const Analysis* m_cacheAnalysis = nullptr;
    int m_spansFirst = 0;
    std::size_t m_spansCount = 0;
    std::vector<Span> m_none;
    // Room kept between paints.
    std::string m_page;
    std::string m_pageBytes;
    std::string m_lineBytes;
    std::vector<std::size_t> m_misses;
    std::vector<char> m_missed;
    // The token colours of the palette last painted with.
    std::vector<QRgb> m_colours;
    QRgb m_coloursBase = 0;
    QRgb m_coloursText = 0;
    // The parenthesis pair of the caret, for the text revision and caret it was found at.
    long long m_matchRevision = -1;
    int m_matchCaret = -1;
    std::pair<int, int> m_match{-1, -1};
    std::pair<int, int> m_matchLines{-1, -1};
};

}  // namespace kez
