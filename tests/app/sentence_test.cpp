// The system's text made a sentence for a message.

#include "app/sentence.h"

#include <gtest/gtest.h>

using namespace kez;

namespace {

TEST(AsSentence, CapitalFirstLetterAndFullStopUnlessThereAlready)
{
    struct Case {
        QString text;
        QString sentence;
    };
    const Case cases[] = {
        {"", ""},
        {"file to open is a directory", "File to open is a directory."},
        {"Permission denied", "Permission denied."},
        {"No such file or directory.", "No such file or directory."},
        {"disk full!", "Disk full!"},
        {"is it there?", "Is it there?"},
        {"wait\u2026", "Wait\u2026"},
        {"42 files are open", "42 files are open."},
        {"x", "X."},
        {"\u00e9l\u00e9ment introuvable", "\u00c9l\u00e9ment introuvable."},
        {"\u0434\u043e\u0441\u0442\u0443\u043f \u0437\u0430\u043f\u0440\u0435\u0449\u0451\u043d",
         "\u0414\u043e\u0441\u0442\u0443\u043f \u0437\u0430\u043f\u0440\u0435\u0449\u0451\u043d."},
        // A letter outside the 16-bit range, and one whose capital is its
        // title-case form.
        {QString::fromUcs4(U"\U00010428bc", 3), QString::fromUcs4(U"\U00010400bc.", 4)},
        {"\u01c6emal", "\u01c5emal."},
        {"/tmp/a.kez: no", "/tmp/a.kez: no."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asSentence(c.text), c.sentence) << c.text.toStdString();
}

}  // namespace
