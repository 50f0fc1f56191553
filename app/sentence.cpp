#include "app/sentence.h"

namespace kez {

QString asSentence(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString sentence = text;
    // The first letter may lie outside the 16-bit range (a surrogate pair).
    const bool pair = sentence.size() > 1 && sentence.at(0).isHighSurrogate() && sentence.at(1).isLowSurrogate();
    const char32_t first = pair ? QChar::surrogateToUcs4(sentence.at(0), sentence.at(1)) : sentence.at(0).unicode();
    const char32_t capital = QChar::toTitleCase(first);
    sentence.replace(0, pair ? 2 : 1, QString::fromUcs4(&capital, 1));
    static const QString kEnds = QStringLiteral(".!?\u2026");
    if (!kEnds.contains(sentence.back()))
        sentence += u'.';
    return sentence;
}

}  // namespace kez
