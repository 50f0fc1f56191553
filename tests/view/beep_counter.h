#pragma once
// Prompts that count the beeps and answer every message box Cancel, every
// file dialog with nothing.

#include "view/user_prompts.h"

namespace kez::test {

class BeepCounter final : public UserPrompts {
public:
    Answer messageBox(const QString&, Buttons, Icon) override { return Answer::Cancel; }
    QString saveFileName(const FileDialog&) override { return {}; }
    QStringList openFileNames(const FileDialog&, bool) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override { ++beeps; }

    int beeps = 0;
};

}  // namespace kez::test
