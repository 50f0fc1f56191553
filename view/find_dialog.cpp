#include "find_dialog.h"

#include "code_page.h"
#include "dialog_units.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kez {

namespace {

using Kind = DialogControl::Kind;
namespace id = search_control;

// Resource 152, "Find", 267 x 74 dialog units.
constexpr DialogControl kFindLayout[] = {
    {id::FindNextOk, Kind::DefaultButton, "Find Next", 210, 7, 50, 14, true},
    {id::FindText, Kind::Edit, "", 49, 7, 152, 14},
    {id::Up, Kind::Radio, "Up", 150, 38, 25, 10},
    {id::Down, Kind::Radio, "Down", 150, 52, 35, 10},
    {id::MatchCase, Kind::CheckBox, "Match case", 14, 52, 53, 10},
    {id::Close, Kind::Button, "Close", 210, 24, 50, 14},
    {id::None, Kind::GroupBox, "Search Direction", 136, 26, 65, 41},
    {id::None, Kind::Label, "Text to find :", 7, 8, 40, 8},
};

}  // namespace

QString toDialogText(const std::string& text)
{
    return codepage::toUnicode(text);
}

std::string fromDialogText(const QString& text)
{
    return codepage::fromUnicode(text);
}

SearchDialogBase::SearchDialogBase(QWidget* parent, const char* title, int width, int height,
                                   std::span<const DialogControl> layout)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QString::fromLatin1(title));
    setFont(dialogFont());
    const DialogUnits units(font());
    setFixedSize(units.size(width, height));

    m_direction = new QButtonGroup(this);
    QWidget* previous = nullptr;
    QList<QWidget*> frames;
    for (const DialogControl& c : layout) {
        const QString text = QString::fromLatin1(c.text);
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::DefaultButton:
        case Kind::Button: {
            auto* b = new QPushButton(text, this);
            b->setDefault(c.kind == Kind::DefaultButton);
            w = b;
            break;
        }
        case Kind::Edit:
            w = new QLineEdit(this);
            connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, this, [this] { updateButtons(); });
            break;
        case Kind::Radio: {
            auto* r = new QRadioButton(text, this);
            m_direction->addButton(r, c.id);
            w = r;
            break;
        }
        case Kind::CheckBox:
            w = new QCheckBox(text, this);
            break;
        case Kind::GroupBox:
            w = new QGroupBox(text, this);
            frames.push_back(w);
            break;
        case Kind::Label:
            w = new QLabel(text, this);
            break;
        }
        w->setGeometry(units.rect(c.x, c.y, c.width, c.height));
        w->setEnabled(!c.initiallyDisabled);
        if (c.id != id::None)
            m_controls.insert(c.id, w);
        if (w->focusPolicy() != Qt::NoFocus) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    // A group box only frames the controls placed over it; it must not take
    // their clicks.
    for (QWidget* frame : frames)
        frame->lower();
    if (auto* close = control(id::Close))
        connect(static_cast<QPushButton*>(close), &QPushButton::clicked, this, &QDialog::reject);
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
    values.find = fromDialogText(findText());
    if (control(id::ReplaceText))
        values.replace = fromDialogText(replaceText());
    values.matchCase = static_cast<QCheckBox*>(control(id::MatchCase))->isChecked();
    values.searchDown = m_direction->checkedId() != id::Up;
    return values;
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

FindDialog::FindDialog(QWidget* parent) : SearchDialogBase(parent, "Find", 267, 74, layout())
{
    bindCommand(id::FindNextOk, search_result::Ok);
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
