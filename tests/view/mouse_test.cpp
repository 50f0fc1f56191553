// Double clicks and the right button on a shown script view.

#include "resources/command_ids.h"
#include "resources/menu_table.h"
#include "tests/view/view_test_support.h"
#include "view/view_services.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace kez {
namespace {

using test::doubleClick;
using test::pointAt;
using test::sendMouse;
using test::shownView;

TEST(DoubleClick, WordThenLineThenCaret)
{
    auto view = shownView("(insert 0 1 NOTE 60 100 96 )\r\n(message \"done\")");
    const QPoint onNote = pointAt(*view, 13);  // inside "NOTE"
    doubleClick(*view, onNote);
    EXPECT_EQ(view->getSel(), (Selection{12, 16}));  // the word, as the control selects it
    doubleClick(*view, onNote);
    EXPECT_EQ(view->getSel(), (Selection{0, 28}));   // the line without its break
    doubleClick(*view, onNote);
    EXPECT_EQ(view->getSel(), (Selection{13, 13}));  // a caret at the pointer
}

TEST(DoubleClick, SelectionReachingBeyondTheLineBecomesACaret)
{
    auto view = shownView("first line\r\nsecond line");
    view->setSel(2, 15);
    doubleClick(*view, pointAt(*view, 4));
    EXPECT_EQ(view->getSel(), (Selection{4, 4}));
}

TEST(DoubleClick, AtTheSelectionEdgeSelectsTheWordAsUsual)
{
    auto view = shownView("alpha beta gamma");
    view->setSel(6, 8);
    doubleClick(*view, pointAt(*view, 8));
    // Not strictly inside: the control's own word selection.
    EXPECT_EQ(view->getSel(), (Selection{6, 10}));
}

class ContextMenu : public ::testing::Test {
protected:
    ContextMenu()
    {
        services.popupMenus = [this](int menuId, QWidget* parent) {
            ++built;
            builtId = menuId;
            auto menu = std::make_unique<QMenu>(parent);
            QObject::connect(menu.get(), &QObject::destroyed, [this] { ++destroyed; });
            menu->addAction(QStringLiteral("Find &Next"));
            seenContextMenu = qobject_cast<CKEZEditorView*>(parent);
            return menu;
        };
        services.menuPopup = [this](QMenu& menu, const QPoint& at) {
            shownAt = at;
            shownItems = menu.actions().size();
            duringPopup = seenContextMenu ? seenContextMenu->GetContextMenu() == &menu : false;
        };
    }

    ViewServices services;
    int built = 0;
    int builtId = 0;
    int destroyed = 0;
    int shownItems = 0;
    bool duringPopup = false;
    QPoint shownAt;
    CKEZEditorView* seenContextMenu = nullptr;
};

TEST_F(ContextMenu, RightButtonOpensAtThePointerAndKeepsTheCaret)
{
    auto view = shownView(services, "one two three\r\nfour");
    view->setSel(4, 7);
    const QPoint at = pointAt(*view, 16);
    sendMouse(*view, QEvent::MouseButtonPress, at, Qt::RightButton);
    // The platform's context-menu request that follows the press adds nothing.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &request);
    sendMouse(*view, QEvent::MouseButtonRelease, at, Qt::RightButton);

    EXPECT_EQ(built, 1);
    EXPECT_EQ(builtId, menu::Context);
    EXPECT_EQ(seenContextMenu, view.get());
    EXPECT_EQ(shownAt, view->viewport()->mapToGlobal(at));
    EXPECT_EQ(shownItems, 1);
    EXPECT_TRUE(duringPopup);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(view->GetContextMenu(), nullptr);
    EXPECT_EQ(view->getSel(), (Selection{4, 7}));
}

TEST_F(ContextMenu, MenuKeyOpensAtTheCaret)
{
    auto view = shownView(services, "one two");
    view->setSel(3, 3);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(view.get(), &key);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(shownAt, view->viewport()->mapToGlobal(view->cursorRect().bottomLeft()));
    EXPECT_EQ(view->getSel(), (Selection{3, 3}));
}

}  // namespace
}  // namespace kez
