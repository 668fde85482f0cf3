/*
 * Decides what a typed path means and how paths are joined and shortened, without touching a
 * window. ResolveTypedPath makes a relative text absolute with JoinPath, then tries its cases in a
 * fixed order: pattern, existing folder, plain name. Its answer is a TypedPath for the caller to
 * apply, and a non-zero Message from FolderFailure ends the search early. FitPathToLabel is
 * independent of this and measures text through the callback it is given.
 */
#include "filesets/core/save_paths.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "platform/folder_scan.h"

namespace filesets {

// Slashes are cut on both sides of the joint, so "/a//" and "/b" give "/a/b". An empty name leaves
// the folder with a final "/" ("/a" gives "/a/"), the form SetSaver stores in a record.
QString JoinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
    QString n = name;
    while (n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
    return f == QLatin1String("/") ? f + n : f + QLatin1Char('/') + n;
}

namespace {

bool HasWildcard(const QString& s) { return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')); }

// 0 for an existing, readable folder; else the failure as a message.
TypedPath FolderFailure(const QString& folder) {
    TypedPath r;
    const int err = platform::FolderError(folder);
    if (err == 0) return r;
    if (err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG)
        r.Message = 8025;
    else if (platform::IsNotReadyError(err))
        r.Message = 8018;
    else {
        // The message for causes with no text of their own, so the error number goes along with
        // it.
        r.Message = 8023;
        r.Errno = err;
    }
    return r;
}

}  // namespace

TypedPath ResolveTypedPath(const QString& destination, const QString& typed) {
    TypedPath r;
    if (typed.isEmpty()) return r;
    const QString path = typed.startsWith(QLatin1Char('/')) ? typed : JoinPath(destination, typed);
    const bool folderMeant = typed.endsWith(QLatin1Char('/'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString last = path.mid(slash + 1);
    const QString before = slash <= 0 ? QStringLiteral("/") : path.left(slash);

    if (HasWildcard(last)) {
        const QString folder = QDir::cleanPath(before);
        if (TypedPath f = FolderFailure(folder); f.Message != 0) return f;
        r.Folder = folder;
        r.Pattern = last;
        r.Text = last;
        return r;
    }
    if (HasWildcard(before)) {
        r.Message = 8025;
        return r;
    }
    const QString full = QDir::cleanPath(path);
    const QFileInfo info(full);
    if (info.isDir()) {
        if (TypedPath f = FolderFailure(full); f.Message != 0) return f;
        r.Folder = full;
        return r;
    }
    // Without this, "a.sor/" would pass as the file "a.sor", since full has lost its final slash.
    if (folderMeant || last == QLatin1String("..") || last == QLatin1String(".")) {
        r.Message = 8025;
        return r;
    }
    // A plain file name: its folder must exist; nothing changes.
    if (TypedPath f = FolderFailure(QDir::cleanPath(before)); f.Message != 0) return f;
    r.Result = info.exists() ? -1 : 0;
    return r;
}

QString FitPathToLabel(const QString& path, double width, const std::function<double(const QString&)>& textWidth) {
    const double w = std::nearbyint(width);
    if (textWidth(path) <= w) return path;
    int l = static_cast<int>(path.lastIndexOf(QLatin1Char('/')));
    if (l < 1) l = 1;  // no "/" after the first character: the tail starts there
    const QString tail = QStringLiteral(".../") + path.mid(l + 1);
    // Room left for the start. With 10 units a character and a width of 150,
    // "/home/user/data/a.sor" (210) has the tail ".../a.sor" (90), so a is 60; k falls from 14 to
    // 5, and "/home.../a.sor" takes 140.
    const double a = std::nearbyint(w - textWidth(tail));
    int k = l - 1;
    while (k >= 5 && textWidth(path.left(k)) >= a) --k;
    if (k < 0) k = 0;
    return path.left(k) + tail;
}

}  // namespace filesets
