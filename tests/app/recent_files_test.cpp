// The recent-file list: order, duplicates, its size and its menu texts.

#include "tests/app/app_fixture.h"

#include "app/recent_file_list.h"

using namespace kez;
using namespace kez::test;

namespace {

TEST(RecentFileList, MostRecentFirstWithoutDuplicatesAndAtMostEight)
{
    RecentFileList mru;
    for (int i = 1; i <= 10; ++i)
        mru.add(QStringLiteral("/s/%1.kez").arg(i));
    mru.add(QStringLiteral("/s/../s/5.kez"));  // the same file as /s/5.kez
    const QStringList expected{"/s/5.kez", "/s/10.kez", "/s/9.kez", "/s/8.kez",
                               "/s/7.kez", "/s/6.kez",  "/s/4.kez", "/s/3.kez"};
    EXPECT_EQ(mru.files(), expected);
    mru.remove(1);
    EXPECT_EQ(mru.at(1), "/s/9.kez");
    EXPECT_EQ(mru.size(), 7);
}

TEST(RecentFileList, MenuTexts)
{
    RecentFileList mru;
    mru.add(QStringLiteral("/home/ann/Rock & Roll.kez"));
    EXPECT_EQ(mru.menuText(0), "&1 /home/ann/Rock && Roll.kez");
    const QString deep = QStringLiteral("/home/ann/music/projects/2026/a-very-long-folder-name/scripts/song.kez");
    mru.add(deep);
    const QString text = mru.menuText(0);
    EXPECT_TRUE(text.startsWith("&1 /home/.../")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("/scripts/song.kez")) << text.toStdString();
    EXPECT_LE(text.size(), 3 + 60);
}

}  // namespace
