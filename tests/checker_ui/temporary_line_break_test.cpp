// The run's temporary CR LF held beside the text answers every question as
// the text with a real CR LF at its end would, and never touches the text.

#include "temporary_line_break.h"
#include "text_buffer.h"

#include <gtest/gtest.h>

using namespace kez;

namespace {

TEST(TemporaryLineBreak, ReadsAsTheTextWithTheBreakAdded)
{
    for (const std::string text : {"", "a", "(int n)\r\nx", "x\r\n", "a\r", "\n", "\r\n\r\n"}) {
        SCOPED_TRACE(::testing::PrintToString(text));
        TextBuffer own(text);
        TemporaryLineBreak withBreak(own);
        TextBuffer real(text + "\r\n");

        withBreak.setSel(0, -1);
        const int end = withBreak.getSel().end;
        withBreak.setSel(end, end);
        withBreak.replaceSel("\r\n", false);
        ASSERT_TRUE(withBreak.added());
        EXPECT_EQ(own.text(), text);
        EXPECT_EQ(withBreak.getSel(), (Selection{end + 2, end + 2}));

        ASSERT_EQ(withBreak.lineCount(), real.lineCount());
        EXPECT_EQ(withBreak.textLength(), real.textLength());
        for (int line = 0; line <= real.lineCount(); ++line)
            EXPECT_EQ(withBreak.lineIndex(line), real.lineIndex(line)) << line;
        for (int pos = 0; pos <= real.textLength(); ++pos) {
            EXPECT_EQ(withBreak.lineFromChar(pos), real.lineFromChar(pos)) << pos;
            EXPECT_EQ(withBreak.lineLength(pos), real.lineLength(pos)) << pos;
        }
        for (int line = 0; line < real.lineCount(); ++line) {
            const int next = real.lineIndex(line + 1);
            for (EditOperations* t : {static_cast<EditOperations*>(&withBreak), static_cast<EditOperations*>(&real)})
                t->setSel(real.lineIndex(line), next < 0 ? -1 : next);
            EXPECT_EQ(withBreak.getSel(), real.getSel()) << line;
            EXPECT_EQ(withBreak.selectedText(), real.selectedText()) << line;
            EXPECT_EQ(withBreak.lineFromChar(-1), real.lineFromChar(-1)) << line;
            EXPECT_LE(own.getSel().end, own.textLength()) << "the text's own selection stays inside it";
        }

        withBreak.setSel(end, end + 2);
        withBreak.replaceSel({}, false);
        EXPECT_FALSE(withBreak.added());
        EXPECT_EQ(own.text(), text);
        EXPECT_EQ(withBreak.getSel(), (Selection{end, end}));
        EXPECT_EQ(withBreak.lineCount(), own.lineCount());
    }
}

TEST(TemporaryLineBreak, OtherChangesGoToTheText)
{
    TextBuffer own("ab");
    TemporaryLineBreak t(own);
    t.setSel(1, 1);
    t.replaceSel("\r\n", false);  // not at the text end: a real change
    EXPECT_FALSE(t.added());
    EXPECT_EQ(own.text(), "a\r\nb");
    t.setSel(4, 4);
    t.replaceSel("x", true);
    EXPECT_EQ(own.text(), "a\r\nbx");
}

}  // namespace
