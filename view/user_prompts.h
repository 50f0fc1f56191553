#pragma once
// Message boxes and file dialogs, reached through one interface so that tests
// can answer them. The program's ViewServices hold QtUserPrompts; tests put
// their own in theirs.

#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace kez {

class UserPrompts {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Icon { None, Information, Warning, Question, Error };
    enum class Answer { Ok, Cancel, Yes, No };

    struct FileDialog {
        QString title;         // empty: the platform's own
        QString initialName;   // folder and/or file name the dialog starts with
        QString filter;        // Qt filter text, e.g. "KEZ Scripts (*.kez)"
        QString defaultSuffix; // without the dot; empty for none
    };

    virtual ~UserPrompts() = default;

    // A message box titled "KEZ Editor".
    virtual Answer messageBox(const QString& text, Buttons buttons, Icon icon) = 0;
    // Save dialog; no overwrite question. Empty on cancel.
    virtual QString saveFileName(const FileDialog& dialog) = 0;
    // Open dialog for existing files; several when multiple. Empty on cancel.
    virtual QStringList openFileNames(const FileDialog& dialog, bool multiple) = 0;
    // Folder chooser. Empty on cancel.
    virtual QString existingFolder(const QString& title, const QString& startFolder) = 0;
    // The platform's not-found reaction.
    virtual void beep() = 0;
    // A font chooser showing fixed-pitch fonts, starting at font; false on cancel.
    virtual bool chooseFont(QFont& font);
};

// The real dialogs, modal to the active window.
class QtUserPrompts final : public UserPrompts {
public:
    Answer messageBox(const QString& text, Buttons buttons, Icon icon) override;
    QString saveFileName(const FileDialog& dialog) override;
    QStringList openFileNames(const FileDialog& dialog, bool multiple) override;
    QString existingFolder(const QString& title, const QString& startFolder) override;
    void beep() override;
};

// The program's title, shown on every message box.
inline const char* const kProgramTitle = "KEZ Editor";

}  // namespace kez
