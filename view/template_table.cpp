#include "view/template_table.h"

#include <QLocale>

namespace kez {

PromptLanguage systemPromptLanguage()
{
    return promptLanguageForLocale(QLocale::system().name().toStdString());
}

}  // namespace kez
