#pragma once
// The recent-file list: up to cmd::RecentFileCount full paths, the most
// recent first, kept in "Recent File List" / "File1", "File2" and so on, read
// at start-up and written at exit. Its menu items are the commands from
// cmd::RecentFileFirst on.

#include <QString>
#include <QStringList>

namespace kez {

class ProfileStore;

class RecentFileList {
public:
    void readList(const ProfileStore& store);
    void writeList(ProfileStore& store) const;

    // Puts path (made absolute) at the top; an entry for the same file moves up.
    void add(const QString& path);
    void remove(int index);
    QStringList files() const { return m_files; }
    int size() const { return int(m_files.size()); }
    QString at(int index) const { return m_files.value(index); }

    // The menu text of entry index: "&1 " and the path, shortened in the
    // middle when long, "&" doubled.
    QString menuText(int index) const;

private:
    QStringList m_files;
};

}  // namespace kez
