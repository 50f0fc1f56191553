#pragma once
// BackgroundCheck: the faults of a script view as you type. Once typing
// pauses (about 300 ms) the checker runs on a snapshot of the text in a
// worker thread, and the view's FaultMarks take over its faults. Typing is
// never held up: the snapshot costs O(1) on the GUI thread, the text is read
// on the worker, and a run whose text has been edited since it started hands
// nothing over (the edit asked for a newer run). A view has at most one run
// under way; a pause during a run asks for another as soon as it ends.
//
// Checking as you type is one switch for every view that shares the
// CheckOptions (checkAsYouType): while it is off no run starts and every
// view's marks are hidden.

#include "view/fault_marks.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>

#include <memory>
#include <vector>

namespace kez {

struct Analysis;
class CheckOptions;
class EditControl;

class BackgroundCheck : public QObject {
    Q_OBJECT

public:
    static constexpr int kPauseMs = 300;

    // Checks control's text from now on, the first time after a pause, as
    // options say; a child of control. options must outlive it.
    BackgroundCheck(EditControl& control, const CheckOptions& options);
    ~BackgroundCheck() override;

    // The one of a control, or nullptr.
    static BackgroundCheck* of(const EditControl& control);

    FaultMarks& marks() { return *m_marks; }
    const FaultMarks& marks() const { return *m_marks; }
    EditControl& control() const { return m_control; }

    // How long typing must pause before a run (tests shorten it).
    void setPause(int ms) { m_pauseMs = ms; }
    // Starts a run now (or as soon as the one under way ends).
    void checkNow();
    // No run under way, none waiting, no pause being waited for.
    bool isIdle() const;

    // Runs started and runs whose result came too late to be used.
    int runsStarted() const { return m_runsStarted; }
    int runsDropped() const { return m_runsDropped; }
    // How long the last hand-over of a run's faults held this thread (the
    // marks and everything that follows them, as the Faults list), in µs.
    double lastHandOverUs() const { return m_lastHandOverUs; }
    // The document revision of the faults shown; -1 before the first run.
    long long shownRevision() const { return m_shownRevision; }

signals:
    // The marks were replaced by a run's faults.
    void checked();
    // A run ended on the current text: its analysis, without the faults
    // and the report (the marks have those).
    void analysed(std::shared_ptr<const kez::Analysis> analysis);

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    struct Channel;
    struct Result;

    void textChanged();
    // Checking as you type was switched on or off.
    void checkingSwitched(bool on);
    void startRun();
    void runFinished(Result& result);

    EditControl& m_control;
    const CheckOptions& m_options;
    FaultMarks* m_marks = nullptr;
    std::shared_ptr<Channel> m_channel;
    QBasicTimer m_pause;
    QElapsedTimer m_lastEdit;  // since the last edit, while a pause is waited for
    int m_pauseMs = kPauseMs;
    bool m_running = false;
    bool m_pending = false;
    int m_runsStarted = 0;
    int m_runsDropped = 0;
    long long m_shownRevision = -1;
    double m_lastHandOverUs = 0;
};

}  // namespace kez
