#include "batch/core/file_selection.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "platform/folder_scan.h"

namespace batch {

namespace {

bool HasWildcard(const QString& s) { return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')); }

}  // namespace

// The message of a failed look-up: a volume that cannot be read, a name
// that is not there or not valid, anything else with its number.
int TypedNameMessage(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return 8025;
    case EACCES:
    case EPERM: return 8023;
    default: return platform::IsNotReadyError(error) ? 8018 : 8023;
    }
}

QString WithSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString BatchFileEntry(const QString& name, const QString& folder) {
    return name.leftJustified(kBatchNameField, QLatin1Char(' '), true) + WithSlash(folder);
}

QString EntryName(const QString& entry) { return entry.left(kBatchNameField).trimmed(); }
QString EntryFolder(const QString& entry) { return entry.mid(kBatchNameField); }

bool QualifiesForBatch(const QString& name) {
    const QString ext = name.right(3).toLower();
    return ext == QLatin1String("dat") || ext == QLatin1String("sor");
}

AddOutcome AddEntry(QStringList& list, const QString& name, const QString& folder) {
    // Linux names are case-sensitive: only equal texts are the same file.
    const QString entry = BatchFileEntry(name, folder);
    if (list.contains(entry)) return AddOutcome::Listed;
    if (list.size() >= kMaxBatchFiles) return AddOutcome::Full;
    list << entry;
    return AddOutcome::Added;
}

int FilterIndexOf(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t.contains(QLatin1String(".dat"))) return 0;
    if (t.contains(QLatin1String(".sor"))) return 1;
    if (t == QLatin1String("*.*")) return 2;
    return -1;
}

QString FilterBoxText(int index) { return index == 1 ? QStringLiteral("*.sor") : QStringLiteral("*.dat"); }

QString FilterPattern(int index) {
    switch (index) {
    case 1: return QStringLiteral("*.sor");
    case 2: return QStringLiteral("*.dat;*.sor");
    default: return QStringLiteral("*.dat");
    }
}

int LookUpInFolder(const QString& folder, const QString& name, bool withFolders, bool& found) {
    found = false;
    const QString dir = folder.isEmpty() ? QStringLiteral("/") : folder;
    if (!HasWildcard(name)) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(WithSlash(dir) + name);
        if (::stat(path.constData(), &st) != 0) {
            // A name that is not there is no error of the look-up; a folder
            // that is not there is.
            if (errno != ENOENT) return errno;
            struct stat d {};
            return ::stat(QFile::encodeName(dir).constData(), &d) != 0 ? errno : 0;
        }
        found = S_ISREG(st.st_mode) || (withFolders && S_ISDIR(st.st_mode));
        return 0;
    }
    platform::FolderEntries entries;
    if (const int error = platform::ScanFolder(dir, entries, false)) return error;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(name),
                                QRegularExpression::CaseInsensitiveOption);
    for (const platform::FolderFile& f : entries.Files)
        if (re.match(f.Name).hasMatch()) found = true;
    if (withFolders)
        for (const QString& f : entries.Folders)
            if (re.match(f).hasMatch()) found = true;
    return 0;
}

TypedName ParseTypedName(QString& text, const QString& openFolder, const FolderLookup& lookup) {
    TypedName out;
    if (text.endsWith(QLatin1String(".."))) text += QLatin1Char('/');
    while (text.contains(QLatin1String("//"))) text.replace(QLatin1String("//"), QLatin1String("/"));
    // Each "../" removes itself and the folder name before it.
    for (qsizetype p = text.indexOf(QLatin1String("../")); p >= 0; p = text.indexOf(QLatin1String("../"))) {
        qsizetype q = p >= 2 ? text.lastIndexOf(QLatin1Char('/'), p - 2) + 1 : 0;
        if (q == 0 && text.startsWith(QLatin1Char('/'))) q = 1;  // the root stays
        text = text.left(q) + text.mid(p + 3);
    }
    // "./" stands for the open folder: what comes before it is dropped.
    const qsizetype dot = text.lastIndexOf(QLatin1String("./"));
    if (dot >= 0) text = WithSlash(openFolder) + text.mid(dot + 2);

    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    QString name = text.mid(slash + 1);
    QString folder = slash >= 0 ? text.left(slash + 1) : QString();
    if (name.endsWith(QLatin1Char('.'))) {
        name += QLatin1Char('*');
        text += QLatin1Char('*');
    }

    bool fileFound = false, anyFound = false, failed = false;
    auto look = [&](bool withFolders, bool& found) {
        const int error = name.isEmpty() && !withFolders ? 0 : lookup(folder, name, withFolders, found);
        if (error != 0 && !failed) {
            failed = true;
            out.Message = TypedNameMessage(error);
            out.Error = error;
            found = false;
        }
        return error;
    };
    if (!name.isEmpty() && look(false, fileFound) == 0) look(true, anyFound);
    if (name.isEmpty()) anyFound = false;

    if (!fileFound && anyFound && !name.isEmpty() && !HasWildcard(name)) {
        folder += name + QLatin1Char('/');
        name.clear();
    }
    if (!fileFound && failed) return out;
    if (name.isEmpty() || HasWildcard(name)) {
        out.Navigate = true;
        out.Name = name;
        out.Folder = folder;
        return out;
    }
    if (fileFound || anyFound) {
        out.Result = -1;
        out.Name = name;
        out.Folder = folder;
        return out;
    }
    out.Message = 8025;
    return out;
}

namespace {

// Lines of at most maxWidth, each as long as fits and broken before the
// last "/" that leaves something on the line; a name too wide alone is
// broken where the width ends.
QStringList WrapFolder(const QString& text, const std::function<int(const QString&)>& measure, int maxWidth) {
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start + 1;
        while (end < text.size() && measure(text.mid(start, end + 1 - start)) <= maxWidth) ++end;
        if (end < text.size()) {
            const qsizetype slash = text.lastIndexOf(QLatin1Char('/'), end);
            if (slash > start) end = slash;
        }
        lines << text.mid(start, end - start);
        start = end;
    }
    return lines;
}

// The path with all but `kept` characters of its middle replaced by an
// ellipsis.
QString ElideMiddle(const QString& path, qsizetype kept) {
    return path.left(kept - kept / 2) + QChar(0x2026) + path.right(kept / 2);
}

}  // namespace

QString FitFolderLabel(const QString& path, const std::function<int(const QString&)>& measure, int maxWidth,
                       int maxLines) {
    if (!path.contains(QLatin1Char('/')) || measure(path) <= maxWidth) return path;
    QStringList lines = WrapFolder(path, measure, maxWidth);
    if (lines.size() <= std::max(maxLines, 1)) return lines.join(QLatin1Char('\n'));
    // The most characters whose elided text still fits the lines.
    qsizetype lo = 0, hi = path.size() - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (WrapFolder(ElideMiddle(path, mid), measure, maxWidth).size() <= std::max(maxLines, 1))
            lo = mid;
        else
            hi = mid - 1;
    }
    return WrapFolder(ElideMiddle(path, lo), measure, maxWidth).join(QLatin1Char('\n'));
}

}  // namespace batch
