// The rules of the batch file selection without widgets: the list entries,
// which files qualify, the type filter's index of a text, the parse of a
// typed name and the line breaks of the folder label.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace batch {

inline constexpr int kMaxBatchFiles = 1000;
inline constexpr int kBatchNameField = 260;

// A folder as the entries and the typed paths use it: ending in "/" (the
// root stays "/").
QString WithSlash(const QString& folder);

// The list entry of a file: the name padded with blanks to 260 characters,
// then the folder ending in "/".
QString BatchFileEntry(const QString& name, const QString& folder);
// The name and the folder of an entry.
QString EntryName(const QString& entry);
QString EntryFolder(const QString& entry);

// A file qualifies when the last three characters of its name, lower-cased,
// are "dat" or "sor".
bool QualifiesForBatch(const QString& name);

// AddEntry's outcome: appended, already listed (equal texts), or the list
// holds 1000 entries already.
enum class AddOutcome { Added, Listed, Full };
AddOutcome AddEntry(QStringList& list, const QString& name, const QString& folder);

// The type filter's item for a text: ".dat" in it 0, else ".sor" 1, else
// "*.*" 2, else -1 (trimmed and lower-cased first).
int FilterIndexOf(const QString& text);
// The file-name box's text and the file list's pattern of a filter item.
QString FilterBoxText(int index);
QString FilterPattern(int index);

// Looks into a folder for entries matching a name or a wildcard pattern
// ("*" and "?"): files only, or files and folders. 0 and whether any
// matched, or the errno of the look-up.
using FolderLookup = std::function<int(const QString& folder, const QString& name, bool withFolders, bool& found)>;
int LookUpInFolder(const QString& folder, const QString& name, bool withFolders, bool& found);

// What a typed full path came to.
struct TypedName {
    // -1 an existing file (Name its name, Folder its folder); 0 otherwise.
    int Result = 0;
    QString Name;
    QString Folder;  // ending in "/", or empty
    // Open Folder (when not empty), make Name the list's pattern (when not
    // empty) and show Name in the name box.
    bool Navigate = false;
    // The message to show: 8018, 8025 or 8023 (with Error), 0 none.
    int Message = 0;
    int Error = 0;
};
// The message of a failed look-up of a typed name or folder: 8018 a volume
// that cannot be read, 8025 a name not there or not valid, 8023 any other.
int TypedNameMessage(int error);

// The parse of a typed full path ("/" separated): "x/../" climbs, a
// trailing ".." counts as "../", "./" stands for the open folder, a doubled
// "/" is one. The text is left normalised.
TypedName ParseTypedName(QString& text, const QString& openFolder, const FolderLookup& lookup = LookUpInFolder);

// The folder label's text: line feeds before "/" (inside a name only where
// the name alone is too wide) so that every line measures at most maxWidth
// (widths by measure). A folder that needs more than maxLines lines loses
// characters from its middle for an ellipsis ("\u2026"), so that its start
// and its end show.
QString FitFolderLabel(const QString& path, const std::function<int(const QString&)>& measure, int maxWidth,
                       int maxLines);

}  // namespace batch
