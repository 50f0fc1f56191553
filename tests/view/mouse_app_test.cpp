// The right-button menu and the search commands of a script view inside the
// whole editor: the view's menu built by the main window, routed and updated
// like the menu bar.

#include "tests/app/app_fixture.h"

#include "resources/command_ids.h"
#include "tests/view/search_test_support.h"
#include "tests/view/view_test_support.h"

#include <QAction>
#include <QMenu>

namespace kez {
namespace {

struct ShownMenu {
    QStringList texts;
    QHash<QString, bool> enabled;
    QHash<QString, bool> hasIcon;
    QString submenu;  // the first item's popup title
};

class ViewInEditor : public test::AppFixture {
protected:
    void answer(AppServices& services) override
    {
        AppFixture::answer(services);
        services.menuPopup = [this](QMenu& menu, const QPoint& at) {
            menu.popup(at);  // as exec would: the update handlers run on showing
            ShownMenu shown;
            for (QAction* a : menu.actions()) {
                shown.texts << a->text();
                shown.enabled.insert(a->text(), a->isEnabled());
                shown.hasIcon.insert(a->text(), !a->icon().isNull());
                if (a->menu() && shown.submenu.isEmpty())
                    shown.submenu = a->menu()->title();
            }
            menus.push_back(shown);
            menu.hide();
        };
    }

    void rightClick(CKEZEditorView& view, int at)
    {
        const QPoint p = test::pointAt(view, at);
        test::sendMouse(view, QEvent::MouseButtonPress, p, Qt::RightButton);
        test::sendMouse(view, QEvent::MouseButtonRelease, p, Qt::RightButton);
    }

    std::vector<ShownMenu> menus;
};

TEST_F(ViewInEditor, RightButtonMenuIsUpdatedLikeTheMenuBar)
{
    ASSERT_EQ(start({script("a.kez", "(insert 0 1 NOTE 60 100 96 )\r\n")}), CKEZEditorApp::StartResult::Started);
    CKEZEditorView* view = frame().GetActiveView();
    ASSERT_NE(view, nullptr);
    view->setSel(8, 9);
    rightClick(*view, 20);
    ASSERT_EQ(menus.size(), 1u);
    const ShownMenu& first = menus.front();
    EXPECT_EQ(first.submenu, "&Insert");
    EXPECT_TRUE(first.texts.contains("&Find"));
    EXPECT_TRUE(first.enabled.value("&Find"));
    EXPECT_TRUE(first.hasIcon.value("&Find"));
    EXPECT_FALSE(first.enabled.value("Find &Next"));  // no search text yet
    EXPECT_TRUE(first.enabled.value("R&eplace"));
    EXPECT_TRUE(first.enabled.value("&Copy"));         // the selection is there
    EXPECT_EQ(view->getSel(), (Selection{8, 9}));

    // Find through the main window's command routing stores a search text;
    // Find Next follows in the menu and on the main window's F3.
    test::ScriptedDialogs dialogs;
    app->GetServices().searchDialogs = &dialogs;
    dialogs.then(test::press(search_result::Ok, {"NOTE", "", true, false}));
    frame().GetRouter().dispatch(cmd::Find);
    EXPECT_EQ(view->getSel(), (Selection{12, 16}));
    flush();
    EXPECT_TRUE(frame().GetCommandAction(cmd::FindNext)->isEnabled());
    rightClick(*view, 2);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_TRUE(menus.back().enabled.value("Find &Next"));
    EXPECT_EQ(view->getSel(), (Selection{12, 16}));
}

}  // namespace
}  // namespace kez
