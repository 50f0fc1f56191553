#pragma once
// CKEZEditorView: the view of one script. It is the script's edit control
// (kez::EditControl, so the checker and every editing command run on it) and
// adds the indent level that drives automatic indentation on Enter, manual
// indenting and outdenting of lines, the status panes "Line" and
// "Auto Indent", and the per-view state that template insertion, find and
// replace, and drag and drop keep.
//
// Commands reach it through kez::CommandTarget. It takes the indent commands,
// the Edit menu's Undo/Redo/Cut/Copy/Paste/Delete/Select All, the update of
// Save (enabled only while modified) and the two panes. Further commands
// (find and replace, the checks, ...) are added without touching this class:
// they come from the kez::ViewCommandRegistry the view is handed.
//
// Keys: Enter and Ctrl+Enter are the view's own (automatic indentation).
// Tab, Shift+Tab and Shift+Enter are the window's accelerators; when no
// window shortcut takes them (no main window, as in tests) the view runs
// their commands itself unless SetCommandKeysRunCommands(false).
//
// Its own methods are PascalCase; what it has of kez::EditControl, Qt's
// virtuals, its signals and the kez::CommandTarget overrides keep their
// camelCase names.

#include "view/command_target.h"
#include "view/edit_control.h"

#include <QDrag>
#include <QPointer>

#include <functional>
#include <string>
#include <string_view>

class CKEZEditorDoc;
class QMenu;

namespace kez {
class ViewCommandRegistry;
class ViewServices;
}

class CKEZEditorView : public kez::EditControl, public kez::CommandTarget {
    Q_OBJECT

public:
    explicit CKEZEditorView(kez::ViewServices& services, QWidget* parent = nullptr);
    ~CKEZEditorView() override;

    // The script font unless the preferences name another.
    static constexpr const char* kDefaultFontFamily = "DejaVu Sans Mono";
    static constexpr int kDefaultFontSize = 10;
    static QFont GetDefaultScriptFont();

    // --- Command routing (kez::CommandTarget).
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, kez::CommandState& state) override;

    // The commands the view takes beyond its own; the registry outlives the
    // view (the application owns it). nullptr: only the view's own.
    void SetCommandRegistry(const kez::ViewCommandRegistry* registry) { m_pCommands = registry; }
    const kez::ViewCommandRegistry* GetCommandRegistry() const { return m_pCommands; }

    // --- The document this view shows (set by CKEZEditorDoc::AttachView).
    CKEZEditorDoc* GetDocument() const { return m_pDocument; }

    // --- Command handlers.
    void OnDecreaseIndent();
    void OnIncreaseIndent();
    void OnReset();
    void OnAutoIndent();
    // A typed character: '\r' (Enter) and '\n' (Ctrl+Enter) are the view's own;
    // everything else goes to the control's default processing.
    void OnChar(char ch);

    // --- Template insertion (the Insert menu). Each pastes its template in
    // place of the selection as one undo step and selects the placeholder;
    // the block forms indent by and deepen the indent level.
    void InsertTemplate(std::string_view text, bool selectPlaceholder, std::string_view placeholder);
    void InsertBlockTemplate(std::string_view opening, std::string_view body, std::string_view closing,
                             std::string_view placeholder);
    void InsertTwoBodyTemplate(std::string_view opening, std::string_view firstBody, std::string_view secondBody,
                               std::string_view closing, std::string_view placeholder);
    // The handler of all the Insert commands, driven by the template table;
    // false for an id that is no Insert command.
    bool OnInsertTemplate(int id);

    // The status panes' texts.
    QString GetLineIndicator() const;        // "Line %d"
    QString GetAutoIndentIndicator() const;  // "Auto Indent %d" / "Auto Indent Off"

    // --- Per-view state.
    int GetIndentLevel() const { return m_nIndentLevel; }
    void SetIndentLevel(int level);
    bool GetAutoIndent() const { return m_bAutoIndent; }
    void SetAutoIndent(bool on);

    const std::string& GetFindText() const { return m_strFind; }
    void SetFindText(const std::string& s)
    {
        if (s == m_strFind)
            return;
        m_strFind = s;
        emit findTextChanged();
    }
    const std::string& GetReplaceText() const { return m_strReplace; }
    void SetReplaceText(const std::string& s) { m_strReplace = s; }
    bool GetSearchDown() const { return m_bSearchDown; }
    void SetSearchDown(bool b) { m_bSearchDown = b; }
    bool GetMatchCase() const { return m_bMatchCase; }
    void SetMatchCase(bool b) { m_bMatchCase = b; }

    bool GetDragFromHere() const { return m_bDragFromHere; }
    void SetDragFromHere(bool b) { m_bDragFromHere = b; }
    int GetDragStart() const { return m_nDragStart; }
    int GetDragEnd() const { return m_nDragEnd; }
    void SetDragRange(int start, int end) { m_nDragStart = start; m_nDragEnd = end; }

    QMenu* GetContextMenu() const { return m_contextMenu; }
    void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }
    QDrag* GetDragSource() const { return m_dragSource; }
    void SetDragSource(QDrag* drag) { m_dragSource = drag; }

    // Whether Tab, Shift+Tab and Shift+Enter arriving as key presses run their
    // commands (default true); false swallows them.
    void SetCommandKeysRunCommands(bool run) { m_bKeysRunCommands = run; }

signals:
    // The indent level or the Auto Indent switch changed (its pane, its check mark).
    void indentStateChanged();
    // The text to find again (Find Next) changed.
    void findTextChanged();
    // OnInsertTemplate pasted the template of command id at [begin, end).
    void templateInserted(int id, int begin, int end);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void commandKeyPressed(int commandId) override;

private:
    friend class CKEZEditorDoc;

    // Reads the selected lines as both indent commands do, writes them back
    // through transform and reselects them.
    template <class Transform> void ReindentSelectedLines(Transform transform);

    // Fields in the order of the view's field table. The context menu and the
    // drag source are Qt objects made when needed; the drop target is the
    // viewport itself (acceptDrops).
    QMenu* m_contextMenu = nullptr;
    int m_nIndentLevel = 0;
    std::string m_strFind;
    std::string m_strReplace;
    bool m_bAutoIndent = true;
    bool m_bSearchDown = true;
    bool m_bMatchCase = false;
    QPointer<QDrag> m_dragSource;
    bool m_bDragFromHere = false;
    int m_nDragEnd = 0;
    int m_nDragStart = 0;

    CKEZEditorDoc* m_pDocument = nullptr;
    const kez::ViewCommandRegistry* m_pCommands = nullptr;
    bool m_bKeysRunCommands = true;
};
