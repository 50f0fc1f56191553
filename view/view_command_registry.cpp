#include "view/view_command_registry.h"

#include "view/find_replace.h"
#include "view/go_to_line.h"
#include "view/writing_help.h"

namespace kez {

void ViewCommandRegistry::add(int id, CommandHandler run, UpdateHandler update)
{
    addRange(id, id, std::move(run), std::move(update));
}

void ViewCommandRegistry::addRange(int first, int last, CommandHandler run, UpdateHandler update)
{
    m_entries.push_back({first, last, std::move(run), std::move(update)});
}

const ViewCommandRegistry::Entry* ViewCommandRegistry::find(int id) const
{
    // The newest registration of an id wins.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (id >= it->first && id <= it->last)
            return &*it;
    return nullptr;
}

bool ViewCommandRegistry::run(CKEZEditorView& view, int id) const
{
    const Entry* entry = find(id);
    if (!entry || !entry->run)
        return false;
    entry->run(view, id);
    return true;
}

bool ViewCommandRegistry::update(CKEZEditorView& view, int id, CommandState& state) const
{
    const Entry* entry = find(id);
    if (!entry)
        return false;
    state.enabled = true;
    if (entry->update)
        entry->update(view, id, state);
    return true;
}

void addViewCommands(ViewCommandRegistry& registry)
{
    addFindReplaceCommands(registry);
    addGoToLineCommand(registry);
    addWritingHelpCommands(registry);
}

}  // namespace kez
