#include "app/recent_file_list.h"

#include "app/kez_editor_doc_template.h"
#include "app/profile_store.h"
#include "resources/command_ids.h"

#include <QDir>
#include <QFileInfo>

namespace kez {

namespace {

constexpr int kMenuPathLength = 60;

// "/home/ann/very/long/folder/song.kez" -> "/home/.../folder/song.kez": the
// first folder and as many of the last as fit.
QString shortened(const QString& path)
{
    if (path.size() <= kMenuPathLength)
        return path;
    const QStringList parts = path.split(u'/');
    if (parts.size() < 4)
        return path;
    QString tail = parts.last();
    for (qsizetype i = parts.size() - 2; i > 1; --i) {
        const QString longer = parts.at(i) + u'/' + tail;
        if (parts.at(0).size() + parts.at(1).size() + 6 + longer.size() > kMenuPathLength)
            break;
        tail = longer;
    }
    return parts.at(0) + u'/' + parts.at(1) + QStringLiteral("/.../") + tail;
}

}  // namespace

void RecentFileList::readList(const ProfileStore& store)
{
    m_files = store.recentFiles().mid(0, cmd::RecentFileCount);
}

void RecentFileList::writeList(ProfileStore& store) const
{
    store.writeRecentFiles(m_files);
}

void RecentFileList::add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (samePath(m_files.at(i), full)) {
            m_files.removeAt(i);
            break;
        }
    }
    m_files.prepend(full);
    while (m_files.size() > cmd::RecentFileCount)
        m_files.removeLast();
}

void RecentFileList::remove(int index)
{
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

QString RecentFileList::menuText(int index) const
{
    QString text = QDir::toNativeSeparators(shortened(m_files.value(index)));
    text.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(text);
}

}  // namespace kez
