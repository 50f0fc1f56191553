#include "app/editor_options.h"

#include "app/child_frame.h"
#include "app/kez_editor_doc.h"
#include "checker_ui/background_check.h"
#include "view/token_painter.h"
#include "view/writing_help.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace kez {

namespace {

bool& completeAfterParenthesis()
{
    return writingHelpOptions().completeAfterParenthesis;
}

bool& callHintNearCaret()
{
    return writingHelpOptions().callHintNearCaret;
}

constexpr EditorSwitch kSwitches[] = {
    {ProfileEntry::AutoCompletion, "Open the completion list after \"(\"", &completeAfterParenthesis},
    {ProfileEntry::CallHint, "Show the form of the call near the caret", &callHintNearCaret},
    {ProfileEntry::CheckAsYouType, "Check the script for faults as you type", &BackgroundCheck::enabledSwitch},
    {ProfileEntry::WatchFiles, "Tell me when another program changes an open script's file",
     &CKEZEditorDoc::WatchFilesSwitch},
    {ProfileEntry::SyntaxColouring, "Colour the words of the script by their kind", &TokenPainter::enabledSwitch},
    {ProfileEntry::LineEndNotice, "Offer to convert a script's LF line ends to CR LF",
     &CChildFrame::LineEndNoticeSwitch},
};

}  // namespace

std::span<const EditorSwitch> editorSwitches()
{
    return kSwitches;
}

std::vector<bool> currentEditorSwitches()
{
    std::vector<bool> values;
    for (const EditorSwitch& s : kSwitches)
        values.push_back(s.flag());
    return values;
}

void applyEditorSwitches(const std::vector<bool>& values)
{
    for (std::size_t i = 0; i < std::size(kSwitches) && i < values.size(); ++i)
        kSwitches[i].flag() = values[i];
}

void readEditorSwitches(const ProfileStore& store)
{
    for (const EditorSwitch& s : kSwitches)
        s.flag() = store.readInt(s.entry) != 0;
}

void writeEditorSwitches(ProfileStore& store, const std::vector<bool>& values)
{
    for (std::size_t i = 0; i < std::size(kSwitches) && i < values.size(); ++i)
        store.write(kSwitches[i].entry, values[i] ? 1 : 0);
}

EditorOptionsDialog::EditorOptionsDialog(const std::vector<bool>& values, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Editor Options"));
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(kSwitches[i].label), this);
        box->setChecked(i < values.size() && values[i]);
        layout->addWidget(box);
        m_boxes.push_back(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::vector<bool> EditorOptionsDialog::values() const
{
    std::vector<bool> out;
    for (const QCheckBox* box : m_boxes)
        out.push_back(box->isChecked());
    return out;
}

}  // namespace kez
