// The language in the script view, in the whole editor: the line-number
// gutter (its width, View > Line Numbers and the profile), the token colours
// as painted on a dark palette, the colouring switch, and the parenthesis
// that pairs with the one at the caret.

#include "tests/app/app_fixture.h"

#include "checker_ui/background_check.h"
#include "resources/command_ids.h"
#include "textcore/text_document.h"
#include "view/line_number_gutter.h"
#include "view/parenthesis_match.h"
#include "view/token_colours.h"
#include "view/token_painter.h"

#include <QImage>

using namespace kez;
using namespace kez::test;

namespace {

int difference(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

class LanguageViewTest : public AppFixture {
protected:
    CKEZEditorView& view() { return *frame().GetActiveView(); }
    LineNumberGutter* gutter() { return LineNumberGutter::of(view()); }
    // The check mark of View > Line Numbers.
    bool lineNumbersChecked()
    {
        CommandState state;
        EXPECT_TRUE(frame().onUpdateCommand(cmd::ViewLineNumbers, state));
        return state.checked;
    }

    // Waits until the colours have the names of the current text.
    bool waitAnalysed()
    {
        const bool done = QTest::qWaitFor(
            [this] {
                BackgroundCheck* c = BackgroundCheck::of(view());
                return c && c->isIdle() && TokenPainter::of(view())->analysis().lineCount > 0;
            },
            10000);
        flush();
        return done;
    }

    // The inked colour of the cells [begin, end) of a line as painted: the
    // pixel that stands out most from the ground.
    QColor ink(const QImage& picture, int line, int begin, int end)
    {
        const int pos = view().lineIndex(line);
        const QRect first = view().cursorRect(pos + begin);
        const QRect last = view().cursorRect(pos + end);
        const QColor ground = view().palette().color(QPalette::Base);
        QColor best = ground;
        double most = 1;
        for (int y = first.top(); y < first.top() + view().lineHeight(); ++y)
            for (int x = first.left() + 1; x < last.left() - 1; ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (const double ratio = contrastRatio(c, ground); ratio > most) {
                    most = ratio;
                    best = c;
                }
            }
        return best;
    }
};

TEST_F(LanguageViewTest, TheGutterIsAsWideAsTheDigitsOfTheLineCount)
{
    ASSERT_EQ(start({script("a.kez")}), CKEZEditorApp::StartResult::Started);
    ASSERT_NE(gutter(), nullptr);
    const int cell = view().cellWidth();
    // Each row: the line count and the digits its gutter holds.
    const struct {
        int lines;
        int digits;
    } cases[] = {{1, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {1000, 4}, {10'000, 5}, {99'999, 5}, {100'000, 6},
                 {1'000'000, 7}, {9'999'999, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(LineNumberGutter::digitCount(c.lines), c.digits);
        if (c.lines > 1'000'000)
            continue;
        std::string text;
        for (int i = 1; i < c.lines; ++i)
            text += "\r\n";
        view().setBytes(std::move(text));
        flush();
        ASSERT_EQ(view().lineCount(), c.lines);
        EXPECT_EQ(gutter()->width(), LineNumberGutter::widthFor(c.digits, cell));
        // The text starts right of it (the fault marks' margin beside it).
        EXPECT_GE(view().viewport()->x(), gutter()->geometry().right());
    }
    // Typing past a power of ten widens it at once.
    view().setBytes(std::string(8, '\n').insert(0, "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
    view().setSel(0, 0);
    view().replaceSel("\r\n", true);
    flush();
    EXPECT_EQ(view().lineCount(), 10);
    EXPECT_EQ(gutter()->width(), LineNumberGutter::widthFor(2, cell));
}

TEST_F(LanguageViewTest, ViewLineNumbersHidesTheGutterAndTheProfileKeepsIt)
{
    ASSERT_EQ(start({script("a.kez")}), CKEZEditorApp::StartResult::Started);
    EXPECT_TRUE(lineNumbersChecked());
    EXPECT_TRUE(gutter()->isVisible());
    const int withNumbers = view().viewport()->x();

    frame().GetRouter().dispatch(cmd::ViewLineNumbers);
    flush();
    EXPECT_FALSE(lineNumbersChecked());
    EXPECT_FALSE(gutter()->isVisible());
    EXPECT_EQ(view().viewport()->x(), withNumbers - gutter()->sizeHint().width());
    EXPECT_EQ(store().readInt(ProfileEntry::LineNumbers), 0);

    // The next start reads it: the gutter stays hidden, in a new script too.
    app.reset();
    flush();
    ASSERT_EQ(start({script("b.kez")}), CKEZEditorApp::StartResult::Started);
    EXPECT_FALSE(gutter()->isVisible());
    EXPECT_FALSE(lineNumbersChecked());
    frame().GetRouter().dispatch(cmd::ViewLineNumbers);
    flush();
    EXPECT_TRUE(gutter()->isVisible());
    EXPECT_EQ(store().readInt(ProfileEntry::LineNumbers), 1);
}

TEST_F(LanguageViewTest, OnADarkPaletteKeywordAndCommentAreDistinctAndReadableAndTheSwitchPaintsPlainText)
{
    const QPalette light = QApplication::palette();
    QApplication::setPalette(darkPalette());
    const QByteArray text = "; a comment here\r\n(int count 0)\r\n(message \"Done\")\r\n(= count 5)\r\n";
    ASSERT_EQ(start({script("a.kez", text)}), CKEZEditorApp::StartResult::Started);
    ASSERT_TRUE(waitAnalysed());
    view().setSel(view().textLength(), view().textLength());
    const QPalette& pal = view().palette();
    const QColor ground = pal.color(QPalette::Base);
    ASSERT_LT(ground.lightness(), 80);
    const auto expected = tokenColours(pal, view().hasFocus() ? QPalette::Active : QPalette::Inactive);

    const QImage picture = view().viewport()->grab().toImage();
    const QColor comment = ink(picture, 0, 2, 9);    // "a comment"
    const QColor function = ink(picture, 2, 1, 8);   // "message"
    const QColor declared = ink(picture, 3, 3, 8);   // "count"
    for (const QColor& c : {comment, function, declared})
        EXPECT_GE(contrastRatio(c, ground), 4.0) << c.name().toStdString();
    EXPECT_GE(difference(comment, function), 48);
    EXPECT_GE(difference(function, declared), 48);
    EXPECT_LE(difference(function, expected[static_cast<int>(TokenClass::Function)]), 40);
    EXPECT_LE(difference(declared, expected[static_cast<int>(TokenClass::Declared)]), 40);

    // Switched off: every word in the text colour.
    app->GetServices().options.setColouring(false);
    const QImage plain = view().viewport()->grab().toImage();
    const QColor textColour = pal.color(view().hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Text);
    for (const QColor& c : {ink(plain, 0, 2, 9), ink(plain, 2, 1, 8), ink(plain, 3, 3, 8)})
        EXPECT_LE(difference(c, textColour), 24) << c.name().toStdString();
    app->GetServices().options.setColouring(true);
    QApplication::setPalette(light);
}

TEST_F(LanguageViewTest, ALineChangedOrMovedBetweenPaintsIsColouredAfresh)
{
    const QByteArray text = "(message \"Done\")\r\n; a comment\r\n";
    ASSERT_EQ(start({script("a.kez", text)}), CKEZEditorApp::StartResult::Started);
    ASSERT_TRUE(waitAnalysed());
    const auto colours = tokenColours(view().palette(), view().hasFocus() ? QPalette::Active : QPalette::Inactive);
    const QColor comment = colours[static_cast<int>(TokenClass::Comment)];
    const QColor function = colours[static_cast<int>(TokenClass::Function)];
    ASSERT_GE(difference(comment, function), 48);
    EXPECT_LE(difference(ink(view().viewport()->grab().toImage(), 0, 1, 8), function), 40);

    // The first line becomes a comment: its words take the comment's colour
    // at the next paint, without waiting for a new analysis.
    view().setSel(0, 0);
    view().replaceSel(";", true);
    EXPECT_LE(difference(ink(view().viewport()->grab().toImage(), 0, 2, 9), comment), 40);

    // A line break above moves both lines down; each keeps its own colours.
    view().undoEdit();
    view().setSel(0, 0);
    view().replaceSel("\r\n", true);
    const QImage moved = view().viewport()->grab().toImage();
    EXPECT_LE(difference(ink(moved, 1, 1, 8), function), 40);
    EXPECT_LE(difference(ink(moved, 2, 2, 9), comment), 40);
}

// The editor with a coloured script, in a light and a dark palette.
TEST_F(LanguageViewTest, GrabForReview)
{
    const QString dir = qEnvironmentVariable("KEZ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set KEZ_GRAB_DIR to grab the editor";
    const QByteArray text = "; transpose the notes of the track\r\n(int count 0)\r\n(int step 12)\r\n"
                            "(forEachEvent\r\n\t(if (== Event.Kind NOTE)\r\n\t\t(do\r\n"
                            "\t\t\t(= Note.Key (+ Note.Key step))\r\n\t\t\t(++ count)\r\n"
                            "\t\t\t(transpose 2)\t; no such function\r\n\t\t)\r\n\t)\r\n)\r\n"
                            "(message \"Done\" count)\r\n";
    const QPalette light = QApplication::palette();
    const struct {
        const char* name;
        QPalette palette;
    } looks[] = {{"colour_light.png", light}, {"colour_dark.png", darkPalette()}};
    for (const auto& look : looks) {
        QApplication::setPalette(look.palette);
        ASSERT_EQ(start({script("transpose.kez", text)}), CKEZEditorApp::StartResult::Started);
        frame().resize(760, 420);
        ASSERT_TRUE(waitAnalysed());
        view().setFocus();
        // The caret after the ")" that closes "(= Note.Key ...".
        const int line = 6;
        view().setSel(view().lineIndex(line) + view().lineLength(view().lineIndex(line)),
                      view().lineIndex(line) + view().lineLength(view().lineIndex(line)));
        flush();
        EXPECT_TRUE(frame().grab().save(dir + u'/' + QLatin1String(look.name)));
        app.reset();
        flush();
    }
    QApplication::setPalette(light);
}

TEST(ParenthesisMatch, PairsSkipStringsAndCommentsAndStopAtTheBound)
{
    TextDocument doc;
    // Offsets: "(" 0, "(" 3, ")" 7 in a string, ")" 11, ")" 15 in a comment, ")" 20.
    ASSERT_TRUE(doc.setBytes(std::string_view("(a (b \")\" c) ; )\r\n d)")));
    const TextSnapshot& text = doc.text();
    // Each row: the caret, the parenthesis it stands by and its pair.
    const struct {
        int caret;
        int at;
        int pair;
    } cases[] = {
        {0, 0, 20},   // before the first "(": the one after the caret, its pair on the next line
        {1, 0, 20},   // after it: the one before the caret
        {3, 3, 11},   // the inner pair, the ")" in the string skipped
        {12, 11, 3},  // after the inner ")"
        {7, -1, -1},  // the ")" in the string is not counted
        {15, -1, -1}, // nor the one in the comment
        {21, 20, 0},   // back over the line break and the comment
        {5, -1, -1},  // no parenthesis by the caret
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caret);
        const int at = parenthesisAtCaret(text, c.caret);
        EXPECT_EQ(at, c.at);
        if (at >= 0) {
            EXPECT_EQ(matchingParenthesis(text, at), c.pair);
        }
    }
    // A pair further away than the bound is not looked for.
    EXPECT_EQ(matchingParenthesis(text, 0, 10), -1);
}

}  // namespace
