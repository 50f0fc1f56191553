#pragma once
// Between the checker's 8-bit report texts and the text shown in a dialog's
// edit box. The reports are bytes in the scripts' code page (Windows-1252)
// with CR LF line breaks; a report quotes script text, so any byte can stand
// in it. CR LF shows as a line break; a lone CR, a lone LF and the other
// control bytes show as their control pictures, so nothing is hidden or
// breaks a line that the report does not break.

#include <QString>
#include <string>
#include <string_view>

namespace kez {

QString reportToDisplay(std::string_view report);
// The reverse: line breaks become CR LF; characters the code page cannot
// hold become "?".
std::string displayToReport(const QString& text);

}  // namespace kez
