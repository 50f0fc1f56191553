#include "view/find_dialog.h"

#include "view/code_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kez {

namespace {

using Kind = DialogControl::Kind;
namespace id = search_control;

constexpr unsigned kDisabled = DialogControl::Disabled;

// "Find", 267 x 74 dialog units. Its "Find Next" is OK, "Close"
// Cancel.
constexpr DialogControl kFindLayout[] = {
    {id::FindNextOk, Kind::DefaultButton, "Find Next", 210, 7, 50, 14, kDisabled},
    {id::FindText, Kind::Edit, "", 49, 7, 152, 14},
    {id::Up, Kind::Radio, "Up", 150, 38, 25, 10},
    {id::Down, Kind::Radio, "Down", 150, 52, 35, 10},
    {id::MatchCase, Kind::CheckBox, "Match case", 14, 52, 53, 10},
    {id::Close, Kind::Button, "Close", 210, 24, 50, 14},
    {id::None, Kind::GroupBox, "Search Direction", 136, 26, 65, 41},
    {id::None, Kind::Label, "Text to find :", 7, 8, 40, 8},
};

constexpr DialogTemplate kFindTemplate{152, "Find", 267, 74, kFindLayout};

}  // namespace

QString toDialogText(const std::string& text)
{
    return codepage::toUnicode(text);
}

std::string fromDialogText(const QString& text)
{
    return codepage::fromUnicode(text);
}

SearchDialogBase::SearchDialogBase(QWidget* parent, const DialogTemplate& layout)
    : TemplateDialog(layout, parent)
{
    m_direction = new QButtonGroup(this);
    for (int radio : {id::Up, id::Down})
        m_direction->addButton(static_cast<QRadioButton*>(control(radio)), radio);
    for (int box : {id::FindText, id::ReplaceText})
        if (auto* edit = qobject_cast<QLineEdit*>(control(box)))
            connect(edit, &QLineEdit::textChanged, this, [this] { updateButtons(); });
}

void SearchDialogBase::bindCommand(int id, int result)
{
    connect(static_cast<QPushButton*>(control(id)), &QPushButton::clicked, this, [this, result] { done(result); });
}

void SearchDialogBase::reject()
{
    done(search_result::Cancel);
}

void SearchDialogBase::setValues(const SearchState& values)
{
    m_shownFind = values.find;
    m_shownReplace = values.replace;
    if (auto* edit = qobject_cast<QLineEdit*>(control(id::FindText)))
        edit->setText(toDialogText(values.find));
    if (auto* edit = qobject_cast<QLineEdit*>(control(id::ReplaceText)))
        edit->setText(toDialogText(values.replace));
    static_cast<QCheckBox*>(control(id::MatchCase))->setChecked(values.matchCase);
    static_cast<QRadioButton*>(control(values.searchDown ? id::Down : id::Up))->setChecked(true);
    updateButtons();
    auto* findEdit = static_cast<QLineEdit*>(control(id::FindText));
    findEdit->selectAll();
    findEdit->setFocus();
}

SearchState SearchDialogBase::values(SearchState values) const
{
    values.find = textOf(id::FindText, m_shownFind);
    if (control(id::ReplaceText))
        values.replace = textOf(id::ReplaceText, m_shownReplace);
    values.matchCase = static_cast<QCheckBox*>(control(id::MatchCase))->isChecked();
    values.searchDown = m_direction->checkedId() != id::Up;
    return values;
}

std::string SearchDialogBase::textOf(int box, const std::string& shown) const
{
    // A lone LF of the script shows as a line feed, and a line feed typed or
    // pasted into the box stands for a line break, which the script writes as
    // CR LF. So only an edited box goes through that conversion, and a search
    // text taken from the selection comes back as it was.
    const QString text = static_cast<QLineEdit*>(control(box))->text();
    return text == toDialogText(shown) ? shown : fromDialogText(text);
}

QString SearchDialogBase::findText() const
{
    return static_cast<QLineEdit*>(control(id::FindText))->text();
}

QString SearchDialogBase::replaceText() const
{
    auto* edit = qobject_cast<QLineEdit*>(control(id::ReplaceText));
    return edit ? edit->text() : QString();
}

void SearchDialogBase::enable(int id, bool enabled)
{
    control(id)->setEnabled(enabled);
}

FindDialog::FindDialog(QWidget* parent) : SearchDialogBase(parent, kFindTemplate)
{
    setValues({});  // the dialog's initial data: empty texts, down, without case
}

std::span<const DialogControl> FindDialog::layout()
{
    return kFindLayout;
}

void FindDialog::updateButtons()
{
    enable(id::FindNextOk, !findText().isEmpty());
}

}  // namespace kez
