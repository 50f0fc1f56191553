#include "app/script_font.h"

#include "app/profile_store.h"
#include "view/kez_editor_view.h"

namespace kez {

QFont scriptFontFromProfile()
{
    const ProfileStore& store = profile();
    QFont font = CKEZEditorView::defaultScriptFont();
    const QString family = store.readString(ProfileEntry::ScriptFont).trimmed();
    if (!family.isEmpty())
        font.setFamily(family);
    const int size = store.readInt(ProfileEntry::ScriptFontSize);
    if (size >= 4 && size <= 72)
        font.setPointSize(size);
    return font;
}

void applyScriptFont(CKEZEditorView& view)
{
    view.setBaseFont(scriptFontFromProfile());
    view.setZoomSteps(profile().readInt(ProfileEntry::ScriptZoom));
}

void keepZoomInProfile(CKEZEditorView& view)
{
    QObject::connect(&view, &kez::EditControl::zoomChanged, &view, [](int steps) {
        profile().write(ProfileEntry::ScriptZoom, steps);
        profile().sync();
    });
}

}  // namespace kez
