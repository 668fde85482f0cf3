/*
 * Fills the list with one folder's files, filtered by wildcard patterns. SetPath and SetPattern
 * each store their value and then call Refresh, which does all the reading, so a folder that fails
 * to read still stays in path_.
 */
#include "platform/widgets/file_list.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

#include "platform/folder_scan.h"

namespace platform {

FileList::FileList(QWidget* parent) : QListWidget(parent) { setSelectionMode(QAbstractItemView::SingleSelection); }

int FileList::SetPath(const QString& folder) {
    path_ = CleanFolderPath(folder);
    return Refresh();
}

int FileList::SetPattern(const QString& pattern) {
    pattern_ = pattern;
    return Refresh();
}

int FileList::Refresh() {
    // Emptied before the scan, so a failed read leaves no names from an earlier one.
    clear();
    if (path_.isEmpty()) return 0;
    FolderEntries entries;
    const int r = ScanFolder(path_, entries, false);
    if (r != 0) return r;
    std::vector<QRegularExpression> patterns;
    for (const QString& p : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.emplace_back(QRegularExpression::wildcardToRegularExpression(p.trimmed()),
                              QRegularExpression::CaseInsensitiveOption);
    for (const FolderFile& f : entries.Files) {
        // A name that matches several patterns is added once; an empty pattern text yields no
        // patterns and so an empty list.
        const bool match = std::any_of(patterns.begin(), patterns.end(),
                                       [&](const QRegularExpression& re) { return re.match(f.Name).hasMatch(); });
        if (match) addItem(f.Name);
    }
    return 0;
}

QString FileList::FileName() const {
    const QListWidgetItem* item = currentItem();
    return item ? item->text() : QString();
}

}  // namespace platform
