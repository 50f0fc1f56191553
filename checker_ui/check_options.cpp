#include "checker_ui/check_options.h"

namespace kez {

void CheckOptions::setCheckAsYouType(bool on)
{
    if (on == m_checkAsYouType)
        return;
    m_checkAsYouType = on;
    emit checkAsYouTypeChanged(on);
}

void CheckOptions::setAnalysisWanted(bool wanted)
{
    const bool before = runsWanted();
    m_analysisWanted = wanted;
    if (runsWanted() && !before)
        emit analysisResumed();
}

}  // namespace kez
