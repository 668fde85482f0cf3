/*
 * Lists a folder in two passes: the visible names are read and sorted first, then each is looked
 * up with stat and filed as a folder or a file. Failures come back as errno values, which
 * IsNotReadyError sorts into "not ready" and the rest. No state is kept between calls.
 */
#include "platform/folder_scan.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace platform {

namespace {

struct DirCloser {
    DIR* d;
    ~DirCloser() {
        if (d) closedir(d);
    }
};

bool ByBytes(const std::string& a, const std::string& b) { return a < b; }

}  // namespace

int ScanFolder(const QString& folder, FolderEntries& out, bool withDates) {
    out = FolderEntries{};
    const std::string dir = WithSlash(folder).toStdString();
    DirCloser d{opendir(dir.c_str())};
    if (!d.d) return errno ? errno : EIO;
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        const dirent* e = readdir(d.d);
        if (!e) {
            if (errno != 0) return errno;
            break;
        }
        if (e->d_name[0] == '.') continue;  // hidden, "." and ".."
        names.emplace_back(e->d_name);
    }
    std::sort(names.begin(), names.end(), ByBytes);
    // Filled apart from `out`, so a stat error halfway leaves `out` empty.
    FolderEntries found;
    for (const std::string& n : names) {
        const QString name = QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
        // A bad byte decodes to U+FFFD, so a lone 0xE9 comes back as EF BF BD and differs from the
        // name read.
        if (name.toUtf8().toStdString() != n) continue;
        struct stat st {};
        // stat follows links, so a link to a folder is listed as a folder; sockets, pipes and
        // devices enter neither list.
        if (stat((dir + n).c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ELOOP) continue;  // vanished, or a link to nothing
            return errno;
        }
        if (S_ISDIR(st.st_mode)) {
            found.Folders.push_back(name);
        } else if (S_ISREG(st.st_mode)) {
            FolderFile f{name, {}};
            if (withDates) f.Modified = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(st.st_mtime));
            found.Files.push_back(std::move(f));
        }
    }
    out = std::move(found);
    return 0;
}

int FolderError(const QString& folder) {
    DirCloser d{opendir(WithSlash(folder).toStdString().c_str())};
    if (!d.d) return errno ? errno : EIO;
    errno = 0;
    // Reads to the end because a folder that opens may still fail while being read.
    while (readdir(d.d)) {}
    return errno;
}

bool IsNotReadyError(int error) {
    switch (error) {
    case ENOENT:
    case EACCES:
    case EPERM:
    case EIO:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ESTALE:
    case ENOTCONN: return true;
    default: return false;
    }
}

QString CleanFolderPath(const QString& path) {
    // A relative path is taken from the home folder, not the working directory: "a/../b/" gives
    // "b" under home.
    QString p = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::home().absoluteFilePath(path));
    if (p.isEmpty()) p = QStringLiteral("/");
    return p;
}

QString WithSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace platform
