// Replace All of 100,000 occurrences in a 40 MB, 1,000,000-line script:
// the script view's Replace All side by side with a bare QPlainTextEdit
// making the same replacements inside one edit block.

#include "find_replace.h"
#include "kezeditorview.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLines = 1'000'000;
constexpr const char* kFind = "tally";
constexpr const char* kReplace = "total";

// 40-byte lines (CR LF included); every tenth holds the search word once.
std::string benchScript()
{
    std::string text;
    text.reserve(static_cast<std::size_t>(kLines) * 40);
    for (int i = 0; i < kLines; ++i) {
        if (i % 10 == 0)
            text += "\t(++ tally) ; counts the notes seen\r\n";
        else
            text += "\t(insert 0 1 NOTE 60 100 96 ) ; a note\r\n";
    }
    return text;
}

QString benchScriptForQt()
{
    static const QString text = QString::fromLatin1(benchScript());
    return text;
}

// Puts the script back into the bare widget outside the timed part.
void reloadUntimed(benchmark::State& state, QPlainTextEdit& edit)
{
    state.PauseTiming();
    edit.setPlainText(benchScriptForQt());
    QApplication::processEvents();
    state.ResumeTiming();
}

// The bare widget: QTextDocument::find from each hit on, one edit block.
void BareWidget_FindLoop(benchmark::State& state)
{
    QPlainTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    for (auto _ : state) {
        reloadUntimed(state, edit);
        QTextDocument* doc = edit.document();
        QTextCursor block(doc);
        block.beginEditBlock();
        const QString what = QString::fromLatin1(kFind);
        const QString with = QString::fromLatin1(kReplace);
        int count = 0;
        for (QTextCursor hit = doc->find(what, 0, QTextDocument::FindCaseSensitively); !hit.isNull();
             hit = doc->find(what, hit, QTextDocument::FindCaseSensitively)) {
            hit.insertText(with);
            ++count;
        }
        block.endEditBlock();
        QApplication::processEvents();
        state.counters["replaced"] = count;
    }
}

// The bare widget at its best: the text read once, the hits replaced from
// the last back, one edit block.
void BareWidget_OneRead(benchmark::State& state)
{
    QPlainTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    for (auto _ : state) {
        reloadUntimed(state, edit);
        QTextDocument* doc = edit.document();
        const QString text = doc->toRawText();
        const QString what = QString::fromLatin1(kFind);
        const QString with = QString::fromLatin1(kReplace);
        QList<qsizetype> hits;
        for (qsizetype at = text.indexOf(what); at >= 0; at = text.indexOf(what, at + what.size()))
            hits.push_back(at);
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        for (auto it = hits.crbegin(); it != hits.crend(); ++it) {
            cursor.setPosition(static_cast<int>(*it));
            cursor.setPosition(static_cast<int>(*it + what.size()), QTextCursor::KeepAnchor);
            cursor.insertText(with);
        }
        cursor.endEditBlock();
        QApplication::processEvents();
        state.counters["replaced"] = static_cast<double>(hits.size());
    }
}

// The script view's Replace All, as the Replace dialog's button runs it.
void ScriptView_ReplaceAll(benchmark::State& state)
{
    CKEZEditorView view;
    view.resize(800, 600);
    view.show();
    const std::string script = benchScript();
    for (auto _ : state) {
        state.PauseTiming();
        view.setBytes(script);
        QApplication::processEvents();
        state.ResumeTiming();
        const int count = kez::replaceAll(view, kFind, kReplace, true);
        QApplication::processEvents();
        state.counters["replaced"] = count;
    }
}

}  // namespace

BENCHMARK(ScriptView_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareWidget_FindLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareWidget_OneRead)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
