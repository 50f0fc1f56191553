#pragma once
// Crash recovery: the unsaved text of every modified script is kept in the
// user's state folder ($XDG_STATE_HOME/kez-editor/recovery, 0700, entries
// 0600: they hold the user's text), written atomically on a worker thread
// once typing pauses, and removed when the script is saved, undone back to
// its saved state or closed. At the next start the entries of an editor that
// ended without removing them (a crash, a kill, a power loss) are offered
// back.
//
// An entry's file name carries its owner: "<pid>.<start time>.<serial>.kezr"
// (the start time tells a reused process id apart). Entries of an editor
// that still runs are never offered, so two editors running at once keep
// their own. An entry is claimed (renamed to the claiming editor's name)
// before it is offered, so that two editors starting at once cannot both
// take it.

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <string>
#include <vector>

class CKEZEditorDoc;
class QTimer;

namespace kez {

class CrashRecovery : public QObject {
    Q_OBJECT

public:
    struct Entry {
        QString file;       // the entry's own file
        QString path;       // the script's path; empty for an untitled script
        QString title;      // the script's title when it was written
        QDateTime time;     // when it was written
        std::string bytes;  // the unsaved text
    };

    explicit CrashRecovery(QObject* parent = nullptr);
    ~CrashRecovery() override;  // waits for writes under way

    // $XDG_STATE_HOME/kez-editor/recovery.
    static QString folder();

    // Keeps doc's unsaved text from now on, until doc goes.
    void watch(CKEZEditorDoc* doc);

    // The entries of editors that have ended, each claimed by this one (so
    // no other editor offers it too), oldest first.
    std::vector<Entry> claimOrphans();
    // Deletes an entry (Discard, or once recovered).
    void discard(const Entry& entry);

    // How long typing pauses before the text is written (about 2 s), and
    // the longest it waits while typing goes on.
    void setDelays(int pauseMs, int longestMs);
    // Waits until every write and removal asked for so far is done (tests).
    void waitForWrites();

private:
    struct Watched;

    void schedule(CKEZEditorDoc* doc);
    void writeNow(CKEZEditorDoc* doc);
    void remove(CKEZEditorDoc* doc);
    QString newEntryName();

    QThreadPool m_writer;  // one thread: writes and removals keep their order
    QString m_owner;       // "<pid>.<start time>"
    int m_serial = 0;
    int m_pauseMs = 1500;
    int m_longestMs = 10000;
    QHash<CKEZEditorDoc*, std::shared_ptr<Watched>> m_watched;
};

}  // namespace kez
