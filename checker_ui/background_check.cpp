#include "checker_ui/background_check.h"

#include "checker/analysis.h"
#include "checker_ui/check_options.h"
#include "textcore/document_editor.h"
#include "textcore/text_snapshot.h"
#include "view/edit_control.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <QTimerEvent>

#include <algorithm>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

namespace kez {

namespace {

// The runs of every view; two at once at most, so that a second script is
// not held up behind a large one and the machine keeps its other cores.
QThreadPool& checkPool()
{
    static QThreadPool pool;
    static const bool once = [] {
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 2));
        pool.setObjectName(QStringLiteral("kez background check"));
        return true;
    }();
    (void)once;
    return pool;
}

}  // namespace

// Where a worker hands its result: the receiver is cleared when the
// BackgroundCheck goes, under the lock the worker posts under.
struct BackgroundCheck::Channel {
    std::mutex mutex;
    BackgroundCheck* receiver = nullptr;
};

struct BackgroundCheck::Result {
    long long revision = 0;
    bool ok = true;  // false: the memory for the run could not be had
    std::vector<FaultMark> marks;
    std::shared_ptr<const Analysis> analysis;
};

BackgroundCheck::BackgroundCheck(EditControl& control, const CheckOptions& options)
    : QObject(&control), m_control(control), m_options(options), m_channel(std::make_shared<Channel>())
{
    setObjectName(QStringLiteral("backgroundCheck"));
    m_channel->receiver = this;
    m_marks = new FaultMarks(control);
    m_marks->setShown(options.checkAsYouType());
    connect(&control, &EditControl::textChanged, this, &BackgroundCheck::textChanged);
    connect(&options, &CheckOptions::checkAsYouTypeChanged, this, &BackgroundCheck::checkingSwitched);
    connect(&options, &CheckOptions::analysisResumed, this, &BackgroundCheck::checkNow);
    if (options.runsWanted())
        m_pause.start(m_pauseMs, this);
}

BackgroundCheck::~BackgroundCheck()
{
    const std::lock_guard lock(m_channel->mutex);
    m_channel->receiver = nullptr;
}

BackgroundCheck* BackgroundCheck::of(const EditControl& control)
{
    return control.findChild<BackgroundCheck*>(QString(), Qt::FindDirectChildrenOnly);
}

void BackgroundCheck::checkingSwitched(bool on)
{
    if (m_marks->isShown() == on)
        return;
    m_marks->setShown(on);
    m_pending = false;
    if (m_options.runsWanted())
        checkNow();
    else
        m_pause.stop();
}

bool BackgroundCheck::isIdle() const
{
    return !m_running && !m_pending && !m_pause.isActive();
}

void BackgroundCheck::textChanged()
{
    if (!m_options.runsWanted())
        return;
    // Every keystroke moves the end of the pause; the timer is not started
    // again each time but, when it fires, waits on for what is left.
    m_lastEdit.start();
    if (!m_pause.isActive())
        m_pause.start(m_pauseMs, this);
}

void BackgroundCheck::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_pause.timerId()) {
        QObject::timerEvent(e);
        return;
    }
    const qint64 left = m_lastEdit.isValid() ? m_pauseMs - m_lastEdit.elapsed() : 0;
    if (left > 0) {
        m_pause.start(static_cast<int>(left), this);
        return;
    }
    m_pause.stop();
    startRun();
}

void BackgroundCheck::checkNow()
{
    m_pause.stop();
    startRun();
}

void BackgroundCheck::startRun()
{
    if (!m_options.runsWanted())
        return;
    if (m_running) {
        m_pending = true;
        return;
    }
    m_running = true;
    ++m_runsStarted;
    const TextDocument& doc = m_control.editor().document();
    TextSnapshot text = doc.snapshot();
    const long long revision = doc.revision();
    checkPool().start([channel = m_channel, text = std::move(text), revision] {
        auto result = std::make_shared<Result>();
        result->revision = revision;
        try {
            // A text read from a file is one piece and is checked where it
            // is; an edited one is put together once.
            std::string_view bytes;
            int pieces = 0;
            text.forEachChunk(0, text.size(), [&](std::string_view piece) {
                bytes = piece;
                return ++pieces < 2;
            });
            std::string joined;
            if (pieces > 1) {
                joined.reserve(static_cast<std::size_t>(text.size()));
                text.appendTo(joined, 0, text.size());
                bytes = joined;
            }
            auto analysis = std::make_shared<Analysis>(analyse(bytes));
            result->marks = faultMarksOf(analysis->faults, text);
            // The colours want the names alone: the report and the faults
            // (large on a faulty script) are let go here, off the GUI thread.
            std::vector<Fault>().swap(analysis->faults);
            std::string().swap(analysis->scriptReport);
            result->analysis = std::move(analysis);
        } catch (const std::bad_alloc&) {
            result->ok = false;
            result->marks.clear();
        }
        const std::lock_guard lock(channel->mutex);
        if (BackgroundCheck* receiver = channel->receiver)
            QMetaObject::invokeMethod(receiver, [receiver, result] { receiver->runFinished(*result); },
                                      Qt::QueuedConnection);
    });
}

void BackgroundCheck::runFinished(Result& result)
{
    m_running = false;
    // Too late: the text has changed and that change asked for a newer run.
    // Without the memory for a run the marks stay as they are; the next
    // pause tries again.
    if (m_options.runsWanted() && result.ok && result.revision == m_control.editor().document().revision()) {
        if (m_options.checkAsYouType()) {
            QElapsedTimer handOver;
            handOver.start();
            m_shownRevision = result.revision;
            m_marks->setFaults(std::move(result.marks));
            m_lastHandOverUs = static_cast<double>(handOver.nsecsElapsed()) / 1e3;
            emit checked();
        }
        emit analysed(std::move(result.analysis));
    } else {
        ++m_runsDropped;
    }
    if (m_pending) {
        m_pending = false;
        startRun();
    }
}

}  // namespace kez
