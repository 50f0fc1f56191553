#include "app/editor_options.h"

#include "app/app_services.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace kez {

namespace {

constexpr EditorSwitch kSwitches[] = {
    {ProfileEntry::AutoCompletion, "Open the completion list after \"(\"",
     [](const AppServices& s) { return s.options.completeAfterParenthesis(); },
     [](AppServices& s, bool on) { s.options.setCompleteAfterParenthesis(on); }},
    {ProfileEntry::CallHint, "Show the form of the call near the caret",
     [](const AppServices& s) { return s.options.callHintNearCaret(); },
     [](AppServices& s, bool on) { s.options.setCallHintNearCaret(on); }},
    {ProfileEntry::CheckAsYouType, "Check the script for faults as you type",
     [](const AppServices& s) { return s.checking.checkAsYouType(); },
     [](AppServices& s, bool on) { s.checking.setCheckAsYouType(on); }},
    {ProfileEntry::WatchFiles, "Tell me when another program changes an open script's file",
     [](const AppServices& s) { return s.watchFiles; }, [](AppServices& s, bool on) { s.watchFiles = on; }},
    {ProfileEntry::SyntaxColouring, "Colour the words of the script by their kind",
     [](const AppServices& s) { return s.options.colouring(); },
     [](AppServices& s, bool on) { s.options.setColouring(on); }},
    {ProfileEntry::LineEndNotice, "Offer to convert a script's LF line ends to CR LF",
     [](const AppServices& s) { return s.lineEndNotice; }, [](AppServices& s, bool on) { s.lineEndNotice = on; }},
};

}  // namespace

std::span<const EditorSwitch> editorSwitches()
{
    return kSwitches;
}

std::vector<bool> currentEditorSwitches(const AppServices& services)
{
    std::vector<bool> values;
    for (const EditorSwitch& s : kSwitches)
        values.push_back(s.get(services));
    return values;
}

void applyEditorSwitches(AppServices& services, const std::vector<bool>& values)
{
    for (std::size_t i = 0; i < std::size(kSwitches) && i < values.size(); ++i)
        kSwitches[i].set(services, values[i]);
}

void readEditorSwitches(AppServices& services, const ProfileStore& store)
{
    for (const EditorSwitch& s : kSwitches)
        s.set(services, store.readInt(s.entry) != 0);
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
