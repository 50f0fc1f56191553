#pragma once
// The system's own text (strerror, QFile::errorString) in a message that is
// written in sentences: some of it is lower case and none of it ends in a
// full stop.

#include <QString>

namespace kez {

// text with a capital first letter and a full stop at its end, unless it
// already ends in one (or in '!', '?' or an ellipsis); empty stays empty.
QString asSentence(const QString& text);

}  // namespace kez
