#pragma once
// One running editor per user: a second start hands its files to the running
// one and ends. The channel is a local socket in a folder that only the user
// can enter (mode 0700 under XDG_RUNTIME_DIR, or Qt's private runtime folder),
// so no other user can open files in someone's editor. A socket left behind
// by a crashed run answers no connection and is replaced.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace kez {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        Primary,     // this process is the running editor and now listens
        HandedOver,  // a running editor took the files; this process ends
        Alone,       // no private channel could be made; runs on its own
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

signals:
    // A later start asked this editor to open files (possibly none: come to
    // the front).
    void openRequested(const QStringList& files);

private:
    bool handOver(const QString& path, const QStringList& files);
    void onNewConnection();
    void readRequest(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> m_server;
};

}  // namespace kez
