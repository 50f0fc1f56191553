// The Preferences dialog as a user sees it: places from the dialog units,
// group boxes around their controls, texts that fit, tab order and read-only
// edits.

#include "tests/app/preferences_test_support.h"

#include "view/dialog_units.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>

namespace kez::test {
namespace {

const QString kExeForKeys = QStringLiteral("/usr/bin/kez-editor");

QGroupBox* groupBox(const CPreferencesDlg& d, const char* title)
{
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        if (g->title() == QLatin1String(title))
            return g;
    return nullptr;
}

TEST(PreferencesLayout, PlacesFollowTheDialogUnits)
{
    AppServices services;
    CPreferencesDlg d(services);
    const DialogUnits units(d.font());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("KEZ Editor Preferences"));
    // The template's 146 units, a row below for the modified-marker check
    // box and the script font's group below it.
    EXPECT_EQ(d.size(), units.size(291, 200));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());  // not resizable

    const struct {
        int id;
        QRect dlu;
    } places[] = {
        {pc::Ok, {234, 106, 50, 14}},           {pc::Cancel, {234, 124, 50, 14}},
        {pc::BrowseFolder, {225, 15, 50, 14}},  {pc::BrowseExe, {225, 55, 50, 14}},
        {pc::StartNew, {15, 93, 94, 10}},       {pc::StartLastFile, {15, 107, 107, 10}},
        {pc::StartOpenDialog, {15, 121, 98, 10}}, {pc::ExeLocation, {15, 55, 206, 14}},
        {pc::ScriptFolder, {15, 15, 206, 14}},   {pc::ModifiedMarker, {7, 145, 217, 10}},
        {pc::EditorOptions, {234, 88, 50, 14}},
        {pc::ScriptFont, {15, 171, 206, 14}},    {pc::ChooseFont, {225, 171, 50, 14}},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.id);
        ASSERT_NE(d.control(p.id), nullptr);
        const QRect want = units.rect(p.dlu.x(), p.dlu.y(), p.dlu.width(), p.dlu.height());
        const QRect got = d.control(p.id)->geometry();
        if (qobject_cast<QRadioButton*>(d.control(p.id))) {
            // A radio button may grow to the right to show its whole text.
            EXPECT_EQ(got.topLeft(), want.topLeft());
            EXPECT_EQ(got.height(), want.height());
            EXPECT_GE(got.width(), want.width());
        } else {
            EXPECT_EQ(got, want);
        }
    }
}

TEST(PreferencesLayout, GroupBoxesFrameTheirControlsAndTextsFit)
{
    AppServices services;
    CPreferencesDlg d(services);
    d.m_strScriptFolder = QStringLiteral("/home/ann/Scripts/");
    d.m_strExeLocation = kExeForKeys;
    d.m_nStartupOption = 1;
    d.UpdateData(false);
    d.show();
    const struct {
        const char* title;
        std::vector<int> framed;
    } groups[] = {
        {"KEZ Editor default Open/Save folder", {pc::ScriptFolder, pc::BrowseFolder}},
        {"Add to Quavermill Tools Menu (Browse for KEZ Editor program file location)",
         {pc::ExeLocation, pc::BrowseExe}},
        {"KEZ Editor Startup Options", {pc::StartNew, pc::StartLastFile, pc::StartOpenDialog}},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.title);
        QGroupBox* box = groupBox(d, g.title);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(d.rect().contains(box->geometry()));
        // The frame's inside: below the title line, within the border.
        const QFontMetrics fm = box->fontMetrics();
        const QRect inside = box->geometry().adjusted(2, fm.height(), -2, -2);
        EXPECT_LE(fm.horizontalAdvance(box->title()) + 2 * fm.averageCharWidth(), box->width()) << "title clipped";
        for (int id : g.framed) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(inside.contains(d.control(id)->geometry()));
            // Stacked above the frame, so they take the clicks.
            EXPECT_GT(d.children().indexOf(d.control(id)), d.children().indexOf(box));
        }
    }
    // OK and Cancel stand outside every frame.
    for (QGroupBox* box : d.findChildren<QGroupBox*>())
        for (int id : {pc::Ok, pc::Cancel})
            EXPECT_FALSE(box->geometry().intersects(d.control(id)->geometry()));

    for (int id : {pc::Ok, pc::Cancel, pc::BrowseFolder, pc::BrowseExe, pc::StartNew, pc::StartLastFile,
                   pc::StartOpenDialog, pc::ModifiedMarker, pc::EditorOptions}) {
        auto* b = static_cast<QAbstractButton*>(d.control(id));
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_LE(b->sizeHint().width(), b->width()) << "text clipped";
        EXPECT_LE(b->fontMetrics().height(), b->height()) << "text clipped";
    }
    // The dialog's grab, for a look: KEZ_GRAB_DIR=<folder> ctest ...
    const QImage picture = d.grab().toImage();
    EXPECT_EQ(picture.size(), d.size() * d.devicePixelRatio());
    if (const QByteArray dir = qgetenv("KEZ_GRAB_DIR"); !dir.isEmpty())
        picture.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("preferences.png")));
}

using PreferencesKeyboard = PreferencesFixture;

QWidget* pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus)
        QTest::keyClick(focus, key, modifiers);
    return QApplication::focusWidget();
}

TEST_F(PreferencesKeyboard, TabOrderFollowsTheTemplateAndSkipsTheNonTabStops)
{
    PreferencesFields app = startFields(QStringLiteral("*.kez"), kExeForKeys, 0);
    std::vector<QWidget*> forward, backward;
    std::vector<QWidget*> expected;
    m_dialog.script = [&](CPreferencesDlg& d) {
        QApplication::setActiveWindow(&d);
        expected = {d.control(pc::Ok), d.control(pc::Cancel), d.control(pc::BrowseFolder), d.control(pc::BrowseExe),
                    d.control(pc::StartNew), d.control(pc::ExeLocation), d.control(pc::ModifiedMarker),
                    d.control(pc::EditorOptions), d.control(pc::ChooseFont),
                    d.control(pc::Ok)};
        forward.push_back(QApplication::focusWidget());
        for (int i = 1; i < int(expected.size()); ++i)
            forward.push_back(pressKey(Qt::Key_Tab));
        for (int i = 1; i < int(expected.size()); ++i)
            backward.push_back(pressKey(Qt::Key_Backtab, Qt::ShiftModifier));
        click(d, pc::Cancel);
    };
    runPreferencesCommand(m_services, app);
    EXPECT_EQ(forward, expected);
    std::vector<QWidget*> reversed(expected.rbegin() + 1, expected.rend());
    EXPECT_EQ(backward, reversed);
}

TEST_F(PreferencesKeyboard, ArrowKeysMoveThroughTheRadioGroup)
{
    PreferencesFields app = startFields(QStringLiteral("*.kez"), QString(), 0);
    std::vector<QWidget*> focus;
    std::vector<QWidget*> expected;
    m_dialog.script = [&](CPreferencesDlg& d) {
        QApplication::setActiveWindow(&d);
        d.control(pc::StartNew)->setFocus();
        expected = {d.control(pc::StartLastFile), d.control(pc::StartOpenDialog)};
        focus.push_back(pressKey(Qt::Key_Down));
        focus.push_back(pressKey(Qt::Key_Down));
        click(d, pc::Ok);
    };
    runPreferencesCommand(m_services, app);
    EXPECT_EQ(focus, expected);
    EXPECT_EQ(app.m_nStartupOption, 2);
}

TEST_F(PreferencesKeyboard, EditsAreReadOnlyAndEnterPressesOk)
{
    PreferencesFields app = startFields(QStringLiteral("/home/ann/Scripts/"), kExeForKeys, 1);
    m_dialog.script = [&](CPreferencesDlg& d) {
        QApplication::setActiveWindow(&d);
        for (int id : {pc::ScriptFolder, pc::ExeLocation}) {
            QWidget* edit = d.control(id);
            edit->setFocus();
            QTest::keyClicks(edit, QStringLiteral("typed"));
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Delete);
        }
        EXPECT_EQ(text(d, pc::ScriptFolder), QStringLiteral("/home/ann/Scripts/"));
        EXPECT_EQ(text(d, pc::ExeLocation), kExeForKeys);
        pressKey(Qt::Key_Return);
    };
    runPreferencesCommand(m_services, app);
    EXPECT_EQ(app.m_strScriptFolder, QStringLiteral("/home/ann/Scripts/"));
    EXPECT_EQ(stored(ProfileEntry::StartupOption).toInt(), 1);
}

}  // namespace
}  // namespace kez::test
