// The file list: the visible ordinary files of one folder whose names match
// a pattern, in file-name order (bytes).
#pragma once

#include <QListWidget>
#include <QStringList>

namespace platform {

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    QString Path() const { return path_; }
    // Lists the folder's files: 0, or the error number and an empty list.
    int SetPath(const QString& folder);
    // Patterns separated by ";" ("*.sor;*.dat"), letter case ignored; "*"
    // lists every file. The list is read again.
    int SetPattern(const QString& pattern);
    QString Pattern() const { return pattern_; }
    int Refresh();

    // The highlighted file's name; empty when none.
    QString FileName() const;

private:
    QString path_;
    QString pattern_ = QStringLiteral("*");
};

}  // namespace platform
