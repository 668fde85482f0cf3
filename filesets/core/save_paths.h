// Path rules of the file-set destination window: joining a folder and a
// name, what a typed path in its name box asks for, and fitting a long path
// into a label by dropping its middle.
#pragma once

#include <QString>
#include <functional>

namespace filesets {

// folder + "/" + name with exactly one "/" between them (also at "/").
QString JoinPath(const QString& folder, const QString& name);

// What a typed path asks of the window.
struct TypedPath {
    // -1 when the text names an existing file, else 0 (ResolveTypedPath's result).
    int Result = 0;
    // Open this folder ("/" separated, clean); empty: the folder stays.
    QString Folder;
    // Set the file list's pattern to this; empty: the pattern stays.
    QString Pattern;
    // The name box's new text; only when Folder or Pattern is set.
    QString Text;
    // A message string number (8018, 8023, 8025) when the text cannot be
    // followed; then nothing on the window changes. 8023 comes with Errno.
    int Message = 0;
    int Errno = 0;
    bool Navigates() const { return !Folder.isEmpty() || !Pattern.isEmpty(); }
};

// Resolves the text typed into the name box against the destination folder.
// Relative texts are below the destination, "/..." is absolute. A last
// component with "*" or "?" is a file pattern for the (existing) folder
// before it; a text naming an existing folder opens it (".." included); a
// plain file name, existing or not, changes nothing; a folder that does not
// exist (before a pattern, before a name, or typed with a final "/") gives
// 8025. Names are taken whole.
TypedPath ResolveTypedPath(const QString& destination, const QString& typed);

// The path as it fits a label `width` wide, measured by textWidth: the path
// itself when it fits, else its start, ".../" and its last component, the
// start cut back until it fits (at least 4 characters are kept).
QString FitPathToLabel(const QString& path, double width, const std::function<double(const QString&)>& textWidth);

}  // namespace filesets
