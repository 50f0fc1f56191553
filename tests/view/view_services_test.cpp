// Services reach only the views they were handed: two sets of services in
// one process, as two tests or two editors would have, never meet.

#include "tests/view/search_test_support.h"
#include "view/find_replace.h"
#include "view/kez_editor_view.h"
#include "view/line_number_gutter.h"
#include "view/view_services.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace kez {
namespace {

TEST(ViewServices, ASwitchReachesOnlyTheViewsOfItsServices)
{
    ViewServices first;
    ViewServices second;
    CKEZEditorView one(first);
    CKEZEditorView other(second);
    auto* oneGutter = new LineNumberGutter(one);
    auto* otherGutter = new LineNumberGutter(other);
    EXPECT_FALSE(oneGutter->isHidden());

    first.options.setLineNumbers(false);
    EXPECT_TRUE(oneGutter->isHidden());
    EXPECT_FALSE(otherGutter->isHidden());
    EXPECT_TRUE(second.options.lineNumbers());

    // A gutter made later follows its services as they are now.
    CKEZEditorView late(first);
    EXPECT_TRUE((new LineNumberGutter(late))->isHidden());
    first.options.setLineNumbers(true);
    EXPECT_FALSE(oneGutter->isHidden());
}

TEST(ViewServices, EachViewBeepsThroughItsOwnPrompts)
{
    test::SearchServices first;
    test::SearchServices second;
    CKEZEditorView one(first.services);
    CKEZEditorView other(second.services);
    one.setBytes("abc");
    other.setBytes("abc");
    EXPECT_FALSE(findNext(one, one.services(), "zz", true, true));
    EXPECT_TRUE(findNext(other, other.services(), "b", true, true));
    EXPECT_EQ(first.beeps.beeps, 1);
    EXPECT_EQ(second.beeps.beeps, 0);
}

}  // namespace
}  // namespace kez
