#include "view/view_options.h"

namespace kez {

void ViewOptions::setLineNumbers(bool shown)
{
    if (shown == m_lineNumbers)
        return;
    m_lineNumbers = shown;
    emit lineNumbersChanged(shown);
}

void ViewOptions::setColouring(bool on)
{
    if (on == m_colouring)
        return;
    m_colouring = on;
    emit colouringChanged(on);
}

}  // namespace kez
