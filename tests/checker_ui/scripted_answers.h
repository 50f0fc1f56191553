#pragma once
// Scripted answers for the check dialogs and the start-line question: the
// dialogs are shown without a modal loop, looked at, and answered with a key
// press or a button click as a user would. Each answers in the services it
// was given while it lives, and then puts back what it replaced there.

#include "checker_ui/check_dialogs.h"
#include "view/dialog_runner.h"
#include "view/report_edit.h"
#include "view/user_prompts.h"
#include "view/view_services.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kez::test {

enum class Press { Enter, Esc, NextLine, ExitDebug };

struct ShownDialog {
    QString title;
    std::string text;         // m_strText as the dialog received it
    QString boxText;          // what its text box showed
    QWidget* parent = nullptr;
};

// A Service that stands in the services' slot while it lives, and then puts
// back what the slot held.
template <class Service, Service* ViewServices::*Slot>
class StandIn : public Service {
public:
    explicit StandIn(ViewServices& services) : m_services(services), m_before(services.*Slot)
    {
        services.*Slot = this;
    }
    ~StandIn() override { m_services.*Slot = m_before; }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

private:
    ViewServices& m_services;
    Service* m_before;
};

class ScriptedDialogs final : public StandIn<DialogRunner, &ViewServices::dialogs> {
public:
    using StandIn::StandIn;

    std::deque<Press> answers;  // Debug dialogs' answers in order; Enter when used up
    std::function<void(CheckTextDialog&)> whileShown;  // runs while each dialog is up
    std::vector<ShownDialog> shown;

    std::vector<std::string> texts(const QString& title) const
    {
        std::vector<std::string> out;
        for (const ShownDialog& d : shown)
            if (d.title == title)
                out.push_back(d.text);
        return out;
    }

    int run(QDialog& dialog) override
    {
        auto& d = static_cast<CheckTextDialog&>(dialog);
        d.setResult(-1);
        d.show();
        shown.push_back({d.windowTitle(), d.m_strText, d.GetTextBox()->toPlainText(), d.parentWidget()});
        if (whileShown)
            whileShown(d);
        Press press = Press::Enter;
        if (d.windowTitle() == QLatin1String("Debug KEZ Script") && !answers.empty()) {
            press = answers.front();
            answers.pop_front();
        }
        answer(d, press);
        if (d.isVisible()) {
            ADD_FAILURE() << "the dialog did not end on its answer";
            d.hide();
        }
        return d.result();
    }

    static void answer(CheckTextDialog& d, Press press)
    {
        QWidget* focus = d.focusWidget() ? d.focusWidget() : &d;
        switch (press) {
        case Press::Enter: QTest::keyClick(focus, Qt::Key_Return); break;
        case Press::Esc: QTest::keyClick(focus, Qt::Key_Escape); break;
        case Press::NextLine: QTest::mouseClick(d.control(dlg::NextLine), Qt::LeftButton); break;
        case Press::ExitDebug: QTest::mouseClick(d.control(dlg::ExitDebug), Qt::LeftButton); break;
        }
    }
};

struct AskedQuestion {
    QString text;
    UserPrompts::Buttons buttons;
    UserPrompts::Icon icon;
};

class ScriptedPrompts final : public StandIn<UserPrompts, &ViewServices::prompts> {
public:
    using StandIn::StandIn;

    Answer reply = Answer::No;
    std::vector<AskedQuestion> asked;

    Answer messageBox(const QString& text, Buttons buttons, Icon icon) override
    {
        asked.push_back({text, buttons, icon});
        return reply;
    }
    QString saveFileName(const FileDialog&) override { return {}; }
    QStringList openFileNames(const FileDialog&, bool) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override {}
};

}  // namespace kez::test
