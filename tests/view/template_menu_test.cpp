// The Insert popups built as QMenus: the entries the user sees, their status
// tips, and the command each one sends.

#include "view/insert_menu.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>

namespace kez {
namespace {

// The tree as the menus show it: "title >" for a submenu, "---", or
// "id text | status tip", nested entries indented.
void describe(const QMenu& menu, int depth, std::string& out)
{
    for (QAction* action : menu.actions()) {
        out += std::string(2 * static_cast<std::size_t>(depth), ' ');
        if (action->isSeparator()) {
            out += "---\n";
        } else if (action->menu()) {
            out += action->text().toStdString() + " >\n";
            describe(*action->menu(), depth + 1, out);
        } else {
            out += std::to_string(action->data().toInt()) + " " + action->text().toStdString() + " | " +
                   action->statusTip().toStdString() + "\n";
        }
    }
}

void describe(const InsertMenuItem& popup, int depth, PromptLanguage language, std::string& out)
{
    for (const InsertMenuItem& item : popup.items) {
        out += std::string(2 * static_cast<std::size_t>(depth), ' ');
        if (item.kind == InsertMenuItem::Separator) {
            out += "---\n";
        } else if (item.kind == InsertMenuItem::Popup) {
            out += std::string(item.label) + " >\n";
            describe(item, depth + 1, language, out);
        } else {
            out += std::to_string(item.id) + " " + std::string(item.label) + " | " +
                   std::string(templatePrompt(item.id, language)) + "\n";
        }
    }
}

TEST(TemplateQMenu, ShowsTheTableEntriesInOrder)
{
    for (auto variant : {InsertMenuVariant::MainMenu, InsertMenuVariant::ContextMenu}) {
        for (auto language : {PromptLanguage::UsEnglish, PromptLanguage::UkEnglish}) {
            QMenu menu;
            fillInsertMenu(menu, insertMenu(variant), language, [](int) {});
            std::string shown, table;
            describe(menu, 0, shown);
            describe(insertMenu(variant), 0, language, table);
            EXPECT_EQ(shown, table);
        }
    }
}

TEST(TemplateQMenu, AmpersandsAndTipsAsTheUserSeesThem)
{
    QMenu menu;
    fillInsertMenu(menu, insertMenu(InsertMenuVariant::MainMenu), PromptLanguage::UkEnglish, [](int) {});
    QMenu* edit = nullptr;
    QAction* noteVelocity = nullptr;
    for (QAction* action : menu.findChildren<QAction*>()) {
        if (action->menu() && action->text().startsWith(QLatin1String("Edit")))
            edit = action->menu();
        if (action->data().toInt() == 32990)
            noteVelocity = action;
    }
    ASSERT_NE(edit, nullptr);
    // Qt shows "&&" as one "&", as the resources mean it.
    EXPECT_EQ(edit->title(), QStringLiteral("Edit && Process Menu Functions"));
    ASSERT_NE(noteVelocity, nullptr);
    EXPECT_TRUE(noteVelocity->statusTip().isEmpty());  // the UK table has no prompt for it
}

TEST(TemplateQMenu, TriggeringAnEntrySendsItsCommand)
{
    QMenu menu;
    std::vector<int> sent;
    fillInsertMenu(menu, insertMenu(InsertMenuVariant::ContextMenu), PromptLanguage::UsEnglish,
                   [&sent](int id) { sent.push_back(id); });
    for (QAction* action : menu.findChildren<QAction*>())
        if (action->data().toInt() == 32870 || action->data().toInt() == 32874)
            action->trigger();
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_NE(std::find(sent.begin(), sent.end(), 32870), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), 32874), sent.end());
}

}  // namespace
}  // namespace kez
