// The text as a check run sees it: the temporary CR LF held beside the view's
// text answers every question as a real CR LF at the end would; the view's
// text is never touched, and its selection follows the run's only on flush.

#include "checker_ui/check_run_text.h"
#include "textcore/text_buffer.h"

#include <gtest/gtest.h>

using namespace kez;

namespace {

TEST(CheckRunText, ReadsAsTheTextWithTheBreakAdded)
{
    for (const bool withReader : {false, true}) {
        for (const std::string text : {"", "a", "(int n)\r\nx", "x\r\n", "a\r", "\n", "\r\n\r\n"}) {
            SCOPED_TRACE(::testing::PrintToString(text) + (withReader ? " read by range" : " read by selecting"));
            TextBuffer own(text);
            CheckRunText::RangeReader reader;
            if (withReader)
                reader = [&own](int s, int e) { return own.text().substr(s, e - s); };
            CheckRunText run(own, reader);
            TextBuffer real(text + "\r\n");

            run.setSel(0, -1);
            const int end = run.getSel().end;
            run.setSel(end, end);
            run.replaceSel("\r\n", false);
            ASSERT_TRUE(run.breakAdded());
            EXPECT_EQ(own.text(), text);
            EXPECT_EQ(run.getSel(), (Selection{end + 2, end + 2}));

            ASSERT_EQ(run.lineCount(), real.lineCount());
            EXPECT_EQ(run.textLength(), real.textLength());
            for (int line = 0; line <= real.lineCount(); ++line)
                EXPECT_EQ(run.lineIndex(line), real.lineIndex(line)) << line;
            for (int pos = 0; pos <= real.textLength(); ++pos) {
                EXPECT_EQ(run.lineFromChar(pos), real.lineFromChar(pos)) << pos;
                EXPECT_EQ(run.lineLength(pos), real.lineLength(pos)) << pos;
            }
            for (int line = 0; line < real.lineCount(); ++line) {
                const int next = real.lineIndex(line + 1);
                for (EditOperations* t : {static_cast<EditOperations*>(&run), static_cast<EditOperations*>(&real)})
                    t->setSel(real.lineIndex(line), next < 0 ? -1 : next);
                EXPECT_EQ(run.getSel(), real.getSel()) << line;
                EXPECT_EQ(run.selectedText(), real.selectedText()) << line;
                EXPECT_EQ(run.lineFromChar(-1), real.lineFromChar(-1)) << line;
                run.flush();
                const Selection cut{std::min(real.getSel().start, own.textLength()),
                                    std::min(real.getSel().end, own.textLength())};
                EXPECT_EQ(own.getSel(), cut) << "the view's selection, cut at its own text end";
            }

            run.setSel(end, end + 2);
            run.replaceSel({}, false);
            EXPECT_FALSE(run.breakAdded());
            EXPECT_EQ(own.text(), text);
            EXPECT_EQ(run.getSel(), (Selection{end, end}));
            EXPECT_EQ(run.lineCount(), own.lineCount());
        }
    }
}

TEST(CheckRunText, TheViewFollowsOnFlush)
{
    TextBuffer own("aa\r\nbb\r\ncc");
    own.setSel(1, 1);
    CheckRunText run(own);
    EXPECT_EQ(run.getSel(), (Selection{1, 1})) << "starts from the view's selection";
    EXPECT_EQ(run.lineFromChar(-1), 0);
    run.setSel(4, 8);
    run.scrollCaret();
    run.setSel(8, 10);
    EXPECT_EQ(own.getSel(), (Selection{1, 1}));
    EXPECT_EQ(own.scrollCount(), 0);
    run.flush();
    EXPECT_EQ(own.scrollCount(), 1);
    EXPECT_EQ(own.getSel(), (Selection{8, 10}));
    run.flush();
    EXPECT_EQ(own.scrollCount(), 1) << "nothing new to show";
}

TEST(CheckRunText, OtherChangesGoToTheText)
{
    TextBuffer own("ab");
    CheckRunText run(own);
    run.setSel(1, 1);
    run.replaceSel("\r\n", false);  // not at the text end: a real change
    EXPECT_FALSE(run.breakAdded());
    EXPECT_EQ(own.text(), "a\r\nb");
    EXPECT_EQ(run.getSel(), (Selection{3, 3}));
    run.setSel(4, 4);
    run.replaceSel("x", true);
    EXPECT_EQ(own.text(), "a\r\nbx");
}

}  // namespace
