#pragma once
// The picture of a script's bytes on screen, and their conversions to and
// from Unicode.
//
// A script is 8-bit text in the Windows-1252 code page. The script view
// draws every byte as one character: printable bytes as their Windows-1252
// character, tab as a tab, the other C0 controls (a lone CR or LF among
// them) as the control pictures U+2400 + byte, DEL as U+2421, NBSP as U+2423,
// the soft hyphen as U+2010 (drawn as nothing otherwise) and the five bytes
// Windows-1252 leaves undefined as the unused control pictures U+2420,
// U+2422, U+2424-U+2426, so that what is shown is what is saved.
//
// toDisplay and fromDisplay make whole texts of that picture (CR LF pairs as
// line breaks) for the report boxes of the check dialogs.

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace kez::codepage {

// The control's character for a byte that is not part of a CR LF pair.
QChar displayChar(unsigned char byte);

// The byte for a character, or -1 when the code page cannot hold it. Accepts
// the canonical pictures and the plain forms (U+0001, U+00A0, "\t", ...).
int byteFor(QChar ch);

// Bytes to the control's text: CR LF pairs become '\n' (one block break),
// every other byte its display character.
QString toDisplay(std::string_view bytes);

// The control's text back to bytes: block breaks ('\n', U+2029) become CR LF,
// characters the code page cannot hold become '?'.
std::string fromDisplay(QStringView text);

// Bytes as ordinary Unicode text for other programs (Windows-1252 decoding,
// controls as themselves, CR LF kept).
QString toUnicode(std::string_view bytes);

// Unicode text from other programs to bytes: bare LF line ends become CR LF,
// characters the code page cannot hold become '?'.
std::string fromUnicode(QStringView text);

}  // namespace kez::codepage
