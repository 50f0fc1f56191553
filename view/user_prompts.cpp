#include "view/user_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMainWindow>
#include <QMessageBox>

namespace kez {

namespace {

QWidget* dialogParent()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    // Just after a file dialog closes no window is active yet (the window
    // manager has not handed the focus back): the program's main window owns
    // the box, which then stands over it rather than in the screen's middle.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

}  // namespace

bool UserPrompts::chooseFont(QFont& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, dialogParent(), QString(), QFontDialog::MonospacedFonts);
    if (ok)
        font = chosen;
    return ok;
}

UserPrompts::Answer QtUserPrompts::messageBox(const QString& text, Buttons buttons, Icon icon)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(QString::fromLatin1(kProgramTitle));
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

QString QtUserPrompts::saveFileName(const FileDialog& dialog)
{
    QFileDialog d(dialogParent(), dialog.title, QString(), dialog.filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite);
    d.setDefaultSuffix(dialog.defaultSuffix);
    d.selectFile(dialog.initialName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

QStringList QtUserPrompts::openFileNames(const FileDialog& dialog, bool multiple)
{
    QFileDialog d(dialogParent(), dialog.title, QString(), dialog.filter);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    d.setDefaultSuffix(dialog.defaultSuffix);
    d.selectFile(dialog.initialName);
    if (d.exec() != QDialog::Accepted)
        return {};
    return d.selectedFiles();
}

QString QtUserPrompts::existingFolder(const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(dialogParent(), title, startFolder);
}

void QtUserPrompts::beep()
{
    QApplication::beep();
}

}  // namespace kez
