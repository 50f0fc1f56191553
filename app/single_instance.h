#pragma once
// One running editor per user: a second start hands its files to the running
// one and ends. The channel is a Unix socket in a folder that only the user
// can enter (mode 0700 under XDG_RUNTIME_DIR, or Qt's private runtime folder),
// so no other user can open files in someone's editor. A socket left behind
// by a crashed run answers no connection and is replaced; the lock that keeps
// two starting editors from both listening is a file lock, which the system
// drops with the process, so it can never be left stale.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;
class QWidget;

namespace kez {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        Primary,     // this process is the running editor and now listens
        HandedOver,  // a running editor took the files; this process ends
        Alone,       // no private channel could be made, or the running editor
                     // did not answer in time; runs on its own
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The private folder (created 0700 when missing), or empty when there is
    // none that belongs to the user alone.
    static QString channelFolder();
    static QString socketPath();

    // Hands files (made absolute) to a running editor, or becomes the running
    // editor.
    Role start(const QStringList& files);

    // While the editor is closing it takes no hand-over: the channel goes, so
    // that a start meanwhile opens its files itself, and comes back (unless
    // another editor listens by then) when the closing is cancelled.
    void stopListening();
    void resumeListening();
    bool isListening() const { return m_listenFd >= 0; }

    // How long a hand-over waits for the running editor, and the running
    // editor for a request to arrive whole (5 seconds unless set).
    void setTimeout(int ms) { m_timeoutMs = ms; }

signals:
    // A later start asked this editor to open files (possibly none: come to
    // the front). While a modal dialog is up the window behind it takes no
    // commands, so a request waits until the last modal dialog has closed.
    void openRequested(const QStringList& files);

private:
    struct Client;

    bool listen(const QString& path);
    void acceptClients();
    void readClient(int fd);
    void dropClient(int fd);
    void deliver(const QStringList& files);
    void deliverWhenNoModalDialog();
    void stopWatchingModal();
    void lookAgainLater();
    bool eventFilter(QObject* watched, QEvent* event) override;

    int m_timeoutMs = 5000;
    int m_listenFd = -1;
    bool m_wasListening = false;
    QString m_socketPath;
    std::unique_ptr<QSocketNotifier> m_listenNotifier;
    std::map<int, std::unique_ptr<Client>> m_clients;
    std::vector<QStringList> m_waiting;  // requests that came while a modal dialog was up
    QPointer<QWidget> m_modalWatched;
};

}  // namespace kez
