#include "app/script_font.h"

#include "app/app_services.h"
#include "app/profile_store.h"
#include "view/kez_editor_view.h"

namespace kez {

QFont scriptFontFromProfile(const ProfileStore& store)
{
    QFont font = CKEZEditorView::GetDefaultScriptFont();
    const QString family = store.readString(ProfileEntry::ScriptFont).trimmed();
    if (!family.isEmpty())
        font.setFamily(family);
    const int size = store.readInt(ProfileEntry::ScriptFontSize);
    if (size >= 4 && size <= 72)
        font.setPointSize(size);
    return font;
}

void applyScriptFont(CKEZEditorView& view, const ProfileStore& store)
{
    view.setBaseFont(scriptFontFromProfile(store));
    view.setZoomSteps(store.readInt(ProfileEntry::ScriptZoom));
}

void keepZoomInProfile(CKEZEditorView& view, AppServices& services)
{
    QObject::connect(&view, &kez::EditControl::zoomChanged, &view, [&services](int steps) {
        services.profile().write(ProfileEntry::ScriptZoom, steps);
        services.profile().sync();
    });
}

}  // namespace kez
