/*
 * Works on archive names and folder paths as plain strings, without touching the disk or any
 * window.
 */
#include "filesets/core/unzip_rules.h"

#include <QDir>

namespace filesets {

bool IsListedArchive(const QString& name) {
    // The length test keeps out a file named just ".zip", which would leave no name for a folder.
    return name.size() > 4 && name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

bool IsAcceptedArchive(const QString& name) {
    return name.endsWith(QLatin1String(".zip")) || name.endsWith(QLatin1String(".ZIP"));
}

QString ArchiveFolderName(const QString& archive) {
    const QString folder = archive.left(archive.size() - 4);
    if (folder.isEmpty() || folder == QLatin1String(".") || folder == QLatin1String("..") ||
        folder.contains(QLatin1Char('/')) || folder.contains(QChar(0)))
        return {};
    return folder;
}

QString FitCurDirLabel(const QString& path) {
    constexpr int kBytes = 33;
    if (path.toUtf8().size() <= kBytes) return path;
    int head = 3;
    // Three UTF-16 units may end inside a surrogate pair; the fourth then goes along.
    if (head < path.size() && path.at(head).isLowSurrogate()) ++head;
    const QString rest = path.mid(head);
    QString tail;
    // A tail of k units takes at least k bytes, so nothing longer than 33 units can fit and the
    // first tail that fits is the longest.
    for (int k = kBytes; k >= 1; --k) {
        if (k > rest.size()) continue;
        tail = rest.right(k);
        if (tail.at(0).isLowSurrogate()) continue;
        if (tail.toUtf8().size() <= kBytes) break;
        tail.clear();
    }
    return path.left(head) + QStringLiteral("...") + tail;
}

QString UpOneLevel(const QString& folder, const QString& volume) {
    const QString f = QDir::cleanPath(folder);
    if (f == QDir::cleanPath(volume) || f == QLatin1String("/")) return f;
    const int slash = f.lastIndexOf(QLatin1Char('/'));
    // A slash at 0, as in "/media", leads to the root; "/media/usb" gives "/media".
    return slash <= 0 ? QStringLiteral("/") : f.left(slash);
}

}  // namespace filesets
