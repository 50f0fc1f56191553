// The help commands find their files only in the program's own folders.

#include "tests/app/app_fixture.h"

#include "app/help_files.h"
#include "resources/command_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

using namespace kez;
using namespace kez::test;

namespace {

class HelpTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_savedCwd = QDir::currentPath();
        ASSERT_EQ(start(), CKEZEditorApp::StartResult::Started);
    }
    void TearDown() override
    {
        QDir::setCurrent(m_savedCwd);
        for (const QString& f : m_planted)
            QFile::remove(f);
        AppFixture::TearDown();
    }
    void answer(AppServices& services) override
    {
        AppFixture::answer(services);
        services.helpViewer = [this](const QString& path) {
            opened << path;
            return true;
        };
    }
    QString plant(const QString& folder, const char* name)
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        m_planted << path;
        return path;
    }

    QStringList opened;

private:
    QString m_savedCwd;
    QStringList m_planted;
};

TEST_F(HelpTest, AFileInTheCurrentFolderIsNeverOpened)
{
    const QString here = dirPath("cwd");
    plant(here, kEditorHelpFile);
    plant(here, kReferenceHelpFile);
    QDir::setCurrent(here);
    for (const QString& folder : helpFolders())
        EXPECT_NE(QDir::cleanPath(folder), QDir::cleanPath(here));
    for (int id : {cmd::HelpContents, cmd::HelpIndex, cmd::HelpReference})
        EXPECT_TRUE(frame().GetRouter().dispatch(id));
    // (Another test may have put a help file beside the program meanwhile.)
    for (const QString& path : opened)
        EXPECT_FALSE(path.startsWith(here)) << path.toStdString();
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(HelpTest, AMissingFileDoesNothingVisible)
{
    EXPECT_FALSE(openHelpFile(QStringLiteral("No Such Help 7f3a.chm"), app->GetServices().helpViewer));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(HelpTest, FilesBesideTheProgramOrInItsDataFolderOpenWithTheViewer)
{
    const QString program = QCoreApplication::applicationDirPath();
    const QString data = QDir::cleanPath(program + "/../share/kez-editor");
    EXPECT_EQ(helpFolders().mid(0, 2), (QStringList{program, data}));
    const QString guide = plant(program, kEditorHelpFile);
    frame().GetRouter().dispatch(cmd::HelpContents);
    frame().GetRouter().dispatch(cmd::HelpIndex);
    EXPECT_EQ(opened, (QStringList{guide, guide}));
    opened.clear();
    const QString appData = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
    ASSERT_FALSE(appData.isEmpty());
    const QString reference = plant(appData, kReferenceHelpFile);
    frame().GetRouter().dispatch(cmd::HelpReference);
    EXPECT_EQ(opened, QStringList{reference});
}

}  // namespace
