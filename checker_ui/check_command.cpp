#include "checker_ui/check_command.h"

#include "checker/checker.h"
#include "checker_ui/check_run_text.h"
#include "checker_ui/check_stepping.h"
#include "checker_ui/dialog_check_ui.h"
#include "resources/command_ids.h"
#include "textcore/edit_operations.h"
#include "textcore/text_snapshot.h"
#include "view/edit_control.h"
#include "view/go_to_line.h"
#include "view/kez_editor_view.h"
#include "view/view_command_registry.h"

#include <QApplication>


namespace kez {

namespace {

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Before the user is asked or shown anything, the view shows where the run stands.
class ShowingRunUi final : public CheckUi {
public:
    ShowingRunUi(CheckUi& ui, CheckRunText& text) : m_ui(ui), m_text(text) {}

    bool askStartAtCaretLine() override
    {
        m_text.flush();
        return m_ui.askStartAtCaretLine();
    }
    LineAnswer showLineReport(const std::string& lineReport) override
    {
        m_text.flush();
        return m_ui.showLineReport(lineReport);
    }
    void showScriptReport(const std::string& scriptReport) override
    {
        m_text.flush();
        m_ui.showScriptReport(scriptReport);
    }

private:
    CheckUi& m_ui;
    CheckRunText& m_text;
};

CheckRunText::RangeReader rangeReader(EditOperations& view)
{
    auto* control = dynamic_cast<EditControl*>(&view);
    if (!control)
        return {};
    // The text cannot change while a run is under way (its dialogs are
    // modal): one snapshot of it serves every line, each read straight from
    // the document's pieces.
    const TextSnapshot text = control->snapshot();
    return [text](int start, int end) { return text.text(start, end); };
}

}  // namespace

void runSyntaxCheckCommand(EditOperations& view, ViewServices& services, bool debug)
{
    DialogCheckUi dialogs(services, dynamic_cast<QWidget*>(&view));
    auto* control = dynamic_cast<EditControl*>(&view);
    CheckRunText text(view, rangeReader(view),
                      control ? std::optional<TextSnapshot>(control->snapshot()) : std::nullopt);
    ShowingRunUi ui(dialogs, text);
    BusyCursor busy;
    CheckSyntax(text, ui, debug);
    text.flush();
    // A double click on a fault's line in the report: the run has put the
    // caret at the start; the chosen line is selected instead.
    if (const long long line = dialogs.chosenLine(); line > 0 && line <= view.lineCount())
        selectLine(view, static_cast<int>(line - 1));
}

void OnSyntaxCheck(CKEZEditorView& view)
{
    runSyntaxCheckCommand(view, view.services(), false);
}

void OnSyntaxDebug(CKEZEditorView& view)
{
    runSyntaxCheckCommand(view, view.services(), true);
}

void addCheckCommands(ViewCommandRegistry& registry)
{
    registry.add(cmd::SyntaxCheck, [](CKEZEditorView& v, int) { OnSyntaxCheck(v); });
    registry.add(cmd::SyntaxDebug, [](CKEZEditorView& v, int) { OnSyntaxDebug(v); });
}

}  // namespace kez
