// The two check dialogs as built from their templates: places and sizes,
// texts, buttons and keys, the text box and the pictures.

#include "checker_ui/check_dialogs.h"
#include "tests/checker_ui/scripted_answers.h"
#include "tests/support/case_name.h"
#include "view/dialog_units.h"
#include "view/report_edit.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace kez;
using kez::test::Press;
using kez::test::ScriptedDialogs;

namespace {

std::unique_ptr<CheckTextDialog> make(int id)
{
    if (id == dlg::DebugDialog)
        return std::make_unique<CDebugDialog>();
    return std::make_unique<CCheckReportDialog>();
}

struct Layout {
    int dialogId;
    const char* title;
    int textId;
    int pictureId;
    const char* picture;
    std::vector<std::pair<int, const char*>> buttons;  // in template order; the first is default
};

const Layout kLayouts[] = {
    {dlg::DebugDialog, "Debug KEZ Script", dlg::DebugText, dlg::DebugPicture, ":/kez/pictures/debug_picture.png",
     {{dlg::NextLine, "Next Line"}, {dlg::ExitDebug, "Exit Debug"}}},
    {dlg::CheckReportDialog, "Syntax Check Report", dlg::ReportText, dlg::ReportPicture,
     ":/kez/pictures/report_picture.png", {{dlg::NextLine, "Close"}}},
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.title; }

class DialogLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(DialogLayout, BuiltFromItsTemplate)
{
    const Layout& l = GetParam();
    auto d = make(l.dialogId);
    d->show();
    const DialogUnits du(d->font());
    ASSERT_GT(du.baseWidth(), 0);
    ASSERT_GT(du.baseHeight(), 0);
    EXPECT_EQ(d->font().pointSize(), 8);
    const auto px = [&du](const QRect& r) { return du.rect(r.x(), r.y(), r.width(), r.height()); };
    EXPECT_EQ(d->windowTitle(), QString::fromLatin1(l.title));
    EXPECT_EQ(d->size(), du.size(282, 116));
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint) << "no system menu";
    EXPECT_FALSE(d->windowFlags() & Qt::WindowContextHelpButtonHint);

    const QRect buttonPlaces[] = {{225, 7, 50, 14}, {225, 24, 50, 14}};
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        auto* b = qobject_cast<QPushButton*>(d->control(l.buttons[i].first));
        ASSERT_NE(b, nullptr) << l.buttons[i].second;
        EXPECT_EQ(b->text(), QString::fromLatin1(l.buttons[i].second));
        EXPECT_EQ(b->geometry(), px(buttonPlaces[i]));
        EXPECT_EQ(b->isDefault(), i == 0);
        EXPECT_TRUE(b->isVisible());
    }
    EXPECT_EQ(d->focusWidget(), d->control(l.buttons[0].first)) << "the default button starts with the focus";

    ReportEdit* box = d->GetTextBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box, d->control(l.textId));
    EXPECT_EQ(box->geometry(), px(QRect(7, 7, 211, 102)));
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_FALSE(box->focusPolicy() & Qt::TabFocus) << "no tab stop";
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(box->verticalScrollBar()->isVisible());
    EXPECT_GT(box->frameWidth(), 0) << "border";

    auto* pic = qobject_cast<QLabel*>(d->control(l.pictureId));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->pixmap().size(), QSize(32, 30));
    EXPECT_EQ(pic->geometry().topLeft(), px(QRect(236, 75, 24, 21)).topLeft());
    EXPECT_EQ(pic->frameShadow(), QFrame::Sunken);
    EXPECT_GT(pic->frameWidth(), 0);
    EXPECT_LE(pic->geometry().right(), d->width()) << "picture inside the dialog";
    EXPECT_LE(pic->geometry().bottom(), d->height());
    EXPECT_GT(pic->geometry().top(), d->control(l.buttons.back().first)->geometry().bottom())
        << "picture below the buttons";
}

// The picture's pixels as numbers of the classic 16-colour palette, one hex
// digit a pixel, one line a row; '?' for a colour not in the palette.
std::string paletteDigits(const QImage& image)
{
    static const QRgb palette[16] = {
        qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
        qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xc0, 0xc0, 0xc0),
        qRgb(0x80, 0x80, 0x80), qRgb(0xff, 0x00, 0x00), qRgb(0x00, 0xff, 0x00), qRgb(0xff, 0xff, 0x00),
        qRgb(0x00, 0x00, 0xff), qRgb(0xff, 0x00, 0xff), qRgb(0x00, 0xff, 0xff), qRgb(0xff, 0xff, 0xff),
    };
    std::string digits;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb* found = std::find(std::begin(palette), std::end(palette), image.pixel(x, y));
            digits += found == std::end(palette) ? '?' : "0123456789ABCDEF"[found - palette];
        }
        digits += '\n';
    }
    return digits;
}

TEST_P(DialogLayout, PictureIsA16Colour32By30Bitmap)
{
    const QString path = QString::fromLatin1(GetParam().picture);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 30));
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);  // how Qt holds a 4-bit palette picture
    EXPECT_LE(image.colorCount(), 16);

    // Pixel for pixel the picture in golden/, where it can be read.
    QFile golden(QStringLiteral(KEZ_CHECK_GOLDEN_DIR "/") + QFileInfo(path).completeBaseName() +
                 QStringLiteral(".txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    EXPECT_EQ(paletteDigits(image), golden.readAll().toStdString());
}

TEST_P(DialogLayout, TextBoxShowsTheFieldAndGivesItBack)
{
    auto d = make(GetParam().dialogId);
    d->m_strText = "Line 2\r\n\r\n!!! WARNING !!!\r\n\r\nUnrecognised function (f\xE9\x80\r\n) on this line!\r\n\r\n";
    d->show();
    EXPECT_EQ(d->GetTextBox()->toPlainText(),
              QString::fromUtf8("Line 2\n\n!!! WARNING !!!\n\nUnrecognised function (fé€\n) on this line!\n\n"));
    const std::string before = d->m_strText;
    d->DoDataExchange(true);
    EXPECT_EQ(d->m_strText, before);
}

// A long report (a fault on each of many lines) shows every line, and gives
// back the same bytes.
TEST_P(DialogLayout, LongReportShowsEveryLine)
{
    auto d = make(GetParam().dialogId);
    std::string report;
    QString expected;
    for (int line = 1; line <= 1000; ++line) {
        const std::string entry = "!!! WARNING !!!\r\n\r\nUnrecognised function (f) on line " + std::to_string(line) + "\r\n\r\n";
        report += entry;
        expected += QString::fromStdString(entry).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    d->m_strText = report;
    d->show();
    EXPECT_EQ(d->GetTextBox()->toPlainText(), expected);
    EXPECT_LT(d->GetTextBox()->blockCount(), 4000 / 16) << "lines go into the box by groups";
    d->DoDataExchange(true);
    EXPECT_EQ(d->m_strText, report);
}

INSTANTIATE_TEST_SUITE_P(CheckDialogs, DialogLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return info.param.dialogId == dlg::DebugDialog ? "Debug" : "Report"; });

struct KeyCase {
    const char* name;
    int dialogId;
    Press press;
    bool focusInBox;
    int result;
};

const KeyCase kKeys[] = {
    {"DebugEnterIsNextLine", dlg::DebugDialog, Press::Enter, false, QDialog::Accepted},
    {"DebugEscIsExitDebug", dlg::DebugDialog, Press::Esc, false, QDialog::Rejected},
    {"DebugEnterInTextBoxIsNextLine", dlg::DebugDialog, Press::Enter, true, QDialog::Accepted},
    {"DebugEscInTextBoxIsExitDebug", dlg::DebugDialog, Press::Esc, true, QDialog::Rejected},
    {"DebugNextLineButton", dlg::DebugDialog, Press::NextLine, false, QDialog::Accepted},
    {"DebugExitDebugButton", dlg::DebugDialog, Press::ExitDebug, false, QDialog::Rejected},
    {"ReportEnterCloses", dlg::CheckReportDialog, Press::Enter, false, QDialog::Accepted},
    {"ReportEscCloses", dlg::CheckReportDialog, Press::Esc, false, QDialog::Rejected},
    {"ReportCloseButton", dlg::CheckReportDialog, Press::NextLine, false, QDialog::Accepted},
};

void PrintTo(const KeyCase& k, std::ostream* os) { *os << k.name; }

class DialogKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DialogKeys, EndTheDialog)
{
    const KeyCase& k = GetParam();
    auto d = make(k.dialogId);
    d->m_strText = "Line 1\r\n\r\nNo errors on this line.\r\n\r\n";
    d->setResult(-1);
    d->show();
    if (k.focusInBox)
        d->GetTextBox()->setFocus();
    const QString before = d->GetTextBox()->toPlainText();
    ScriptedDialogs::answer(*d, k.press);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), k.result);
    EXPECT_EQ(d->GetTextBox()->toPlainText(), before) << "Enter never reaches the text box";
}

INSTANTIATE_TEST_SUITE_P(CheckDialogs, DialogKeys, ::testing::ValuesIn(kKeys),
                         kez::test::CaseName());

// Grabs both dialogs to PNG files for a look, when KEZ_GRAB_DIR names a folder.
TEST(CheckDialogs, GrabForReview)
{
    const QString dir = qEnvironmentVariable("KEZ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set KEZ_GRAB_DIR to grab the dialogs";
    CDebugDialog debug;
    debug.m_strText = "Line 2\r\n\r\n!!! WARNING !!!\r\n\r\nUndefined variable k in (=) function on this line!\r\n\r\n";
    CCheckReportDialog report;
    report.m_strText = "!!! WARNING !!!\r\n\r\nUndefined variable k in (=) function on line 2\r\n\r\n"
                       "!!! WARNING !!!\r\n\r\nUnrecognised function (foo) on line 3\r\n\r\n";
    for (CheckTextDialog* d : {static_cast<CheckTextDialog*>(&debug), static_cast<CheckTextDialog*>(&report)}) {
        d->show();
        QTest::qWait(20);
        EXPECT_TRUE(d->grab().save(dir + QLatin1Char('/') + QString::number(d == &debug ? dlg::DebugDialog : dlg::CheckReportDialog) + QStringLiteral(".png")));
    }
}

}  // namespace
