// The Find and Replace dialogs as widgets: layout, enablement, results.

#include "tests/support/standalone_view.h"
#include "view/dialog_runner.h"
#include "view/dialog_units.h"
#include "view/find_dialog.h"
#include "view/find_replace.h"
#include "view/replace_dialog.h"
#include "view/view_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace kez {
namespace {

namespace id = search_control;

std::unique_ptr<SearchDialogBase> makeDialog(bool replace)
{
    if (replace)
        return std::make_unique<ReplaceDialog>();
    return std::make_unique<FindDialog>();
}

QLineEdit* edit(SearchDialogBase& d, int which)
{
    return qobject_cast<QLineEdit*>(d.control(which));
}

bool enabled(SearchDialogBase& d, int which)
{
    return d.control(which)->isEnabled();
}

class BothDialogs : public ::testing::TestWithParam<bool> {};

TEST_P(BothDialogs, LaidOutFromTheirDialogUnitsInTemplateOrder)
{
    auto dialog = makeDialog(GetParam());
    const auto layout = GetParam() ? ReplaceDialog::layout() : FindDialog::layout();
    const DialogUnits units(dialog->font());
    EXPECT_EQ(dialog->size(), GetParam() ? units.size(267, 92) : units.size(267, 74));
    EXPECT_EQ(dialog->windowTitle(), GetParam() ? "Replace" : "Find");
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowSystemMenuHint);

    // Each control where its units put it; the focusable ones chained in
    // template order.
    QList<QWidget*> tabOrder;
    for (const DialogControl& c : layout) {
        if (c.id == id::None)
            continue;
        QWidget* w = dialog->control(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->geometry(), units.rect(c.x, c.y, c.width, c.height)) << c.id;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(b->text(), QString::fromLatin1(c.text));
        }
        tabOrder.push_back(w);
    }
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        EXPECT_EQ(tabOrder[i]->nextInFocusChain(), tabOrder[i + 1]) << i;
}

TEST_P(BothDialogs, ShowTheStoredValues)
{
    auto dialog = makeDialog(GetParam());
    EXPECT_EQ(dialog->values({"x", "y", false, true}).find, "");  // before any values: the initial data
    EXPECT_EQ(dialog->values({"x", "y", false, true}).searchDown, true);
    EXPECT_EQ(dialog->values({"x", "y", false, true}).matchCase, false);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog->control(id::Down))->isChecked());
    dialog->setValues({"needle\x80", "thread", false, true});
    EXPECT_EQ(edit(*dialog, id::FindText)->text(), QStringLiteral("needle\u20AC"));  // the code page's euro sign
    if (GetParam()) {
        EXPECT_EQ(edit(*dialog, id::ReplaceText)->text(), "thread");
    }
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog->control(id::Up))->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(dialog->control(id::Down))->isChecked());
    EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog->control(id::MatchCase))->isChecked());

    // The user's changes come back; a field the dialog lacks is left as it was.
    edit(*dialog, id::FindText)->setText(QStringLiteral("pin\u00E9\u4E00"));
    qobject_cast<QRadioButton*>(dialog->control(id::Down))->click();
    qobject_cast<QCheckBox*>(dialog->control(id::MatchCase))->click();
    const SearchState back = dialog->values({"", "kept", true, true});
    EXPECT_EQ(back.find, "pin\xE9?");  // what the code page cannot hold is "?"
    EXPECT_EQ(back.replace, GetParam() ? "thread" : "kept");
    EXPECT_TRUE(back.searchDown);
    EXPECT_FALSE(back.matchCase);
}

TEST_P(BothDialogs, CloseAndEscapeEndWithCancel)
{
    auto dialog = makeDialog(GetParam());
    dialog->setValues({"x", "y", true, false});
    dialog->show();
    qobject_cast<QPushButton*>(dialog->control(id::Close))->click();
    EXPECT_EQ(dialog->result(), search_result::Cancel);

    dialog->show();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), search_result::Cancel);
    EXPECT_FALSE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, BothDialogs, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Replace" : "Find"; });

TEST_P(BothDialogs, SelectedTextSurvivesTheEditBoxes)
{
    // Whatever the script holds comes back unchanged while the box is not
    // edited: line breaks, and lone CRs and LFs too.
    for (const char* text : {"(do\r\n\t(", "a\nb", "a\rb", "\n", "x\r\r\ny"}) {
        auto dialog = makeDialog(GetParam());
        dialog->setValues({text, text, true, false});
        const SearchState values = dialog->values({});
        EXPECT_EQ(values.find, text);
        if (GetParam()) {
            EXPECT_EQ(values.replace, text);
        }
    }
}

TEST(FindDialog, TypedLineFeedBecomesALineBreak)
{
    FindDialog dialog;
    dialog.setValues({"a\nb", "", true, false});
    edit(dialog, id::FindText)->setText("c\nd");
    EXPECT_EQ(dialog.values({}).find, "c\r\nd");
}

TEST(FindDialog, FindNextEnabledWhileThereIsASearchText)
{
    FindDialog dialog;
    EXPECT_FALSE(enabled(dialog, id::FindNextOk));
    dialog.setValues({});
    EXPECT_FALSE(enabled(dialog, id::FindNextOk));
    dialog.show();
    QTest::keyClicks(edit(dialog, id::FindText), "ab");
    EXPECT_TRUE(enabled(dialog, id::FindNextOk));
    QTest::keyClick(edit(dialog, id::FindText), Qt::Key_Backspace);
    QTest::keyClick(edit(dialog, id::FindText), Qt::Key_Backspace);
    EXPECT_FALSE(enabled(dialog, id::FindNextOk));
    dialog.setValues({"stored", "", true, false});
    EXPECT_TRUE(enabled(dialog, id::FindNextOk));

    qobject_cast<QPushButton*>(dialog.control(id::FindNextOk))->click();
    EXPECT_EQ(dialog.result(), search_result::Ok);
}

TEST(ReplaceDialog, ReplaceButtonsNeedBothTexts)
{
    ReplaceDialog dialog;
    dialog.setValues({});
    dialog.show();
    auto state = [&] {
        return std::array{enabled(dialog, id::FindNext), enabled(dialog, id::Replace),
                          enabled(dialog, id::ReplaceAll)};
    };
    EXPECT_EQ(state(), (std::array{false, false, false}));
    QTest::keyClicks(edit(dialog, id::ReplaceText), "r");
    EXPECT_EQ(state(), (std::array{false, false, false}));
    QTest::keyClicks(edit(dialog, id::FindText), "f");
    EXPECT_EQ(state(), (std::array{true, true, true}));
    edit(dialog, id::ReplaceText)->clear();
    EXPECT_EQ(state(), (std::array{true, false, false}));
}

TEST(ReplaceDialog, EachCommandButtonClosesWithItsId)
{
    for (int button : {id::FindNext, id::Replace, id::ReplaceAll}) {
        ReplaceDialog dialog;
        dialog.setValues({"f", "r", true, false});
        dialog.show();
        qobject_cast<QPushButton*>(dialog.control(button))->click();
        EXPECT_EQ(dialog.result(), button);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The real dialogs through their seam, answered while modal.
void whenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

TEST(SearchDialogsSeam, RealFindDialogTakesValuesOnlyOnFindNext)
{
    ViewServices services;  // the real dialogs in a real modal loop
    SearchState values{"old", "", true, false};
    whenModal([](QWidget* w) {
        auto* d = static_cast<SearchDialogBase*>(w);
        edit(*d, id::FindText)->setText("new");
        qobject_cast<QRadioButton*>(d->control(id::Up))->click();
        QTest::keyClick(edit(*d, id::FindText), Qt::Key_Return);  // the default button
    });
    EXPECT_EQ(services.searchDialogs->runFind(values, nullptr), search_result::Ok);
    EXPECT_EQ(values.find, "new");
    EXPECT_FALSE(values.searchDown);

    whenModal([](QWidget* w) {
        auto* d = static_cast<SearchDialogBase*>(w);
        edit(*d, id::FindText)->setText("typed");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(services.searchDialogs->runReplace(values, nullptr), search_result::Cancel);
    EXPECT_EQ(values.find, "new");
}

// The Replace dialog is shown again after each of its buttons; every showing
// belongs to the window of the view searched, also while no window is active
// between two showings.
TEST(SearchDialogsSeam, EveryShowingBelongsToTheWindowOfTheViewSearched)
{
    struct Owners final : DialogRunner {
        std::vector<QWidget*> parents;
        int run(QDialog& dialog) override
        {
            parents.push_back(dialog.parentWidget());
            return parents.size() == 1 ? search_result::FindNext : int(QDialog::Rejected);
        }
    } owners;
    QWidget window;
    auto* view = new test::StandaloneView(&window);
    view->services().dialogs = &owners;
    view->setBytes("one two one");
    SearchState state{"one", "", true, false};
    onEditReplace(*view, view->services(), state);
    EXPECT_EQ(owners.parents, (std::vector<QWidget*>{&window, &window}));
    EXPECT_EQ(view->getSel(), (Selection{0, 3}));  // Find Next from the caret
}

}  // namespace
}  // namespace kez
