#include "app/app_services.h"

#include "app/profile_store.h"
#include "app/tools_menu_entry.h"

namespace kez {

AppServices::AppServices() = default;

AppServices::~AppServices() = default;

ProfileStore& AppServices::profile()
{
    if (!m_profile) {
        m_userProfile = std::make_unique<ProfileStore>();
        m_profile = m_userProfile.get();
    }
    return *m_profile;
}

ToolsMenuEntry& AppServices::toolsMenuEntry()
{
    if (!m_toolsMenuEntry) {
        m_systemToolsMenuEntry = std::make_unique<ToolsMenuEntry>();
        m_toolsMenuEntry = m_systemToolsMenuEntry.get();
    }
    return *m_toolsMenuEntry;
}

}  // namespace kez
