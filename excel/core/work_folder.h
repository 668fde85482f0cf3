// The job's private work folder: the work workbook names, the copy of the
// result workbooks into the user's folder and the removal of work folders
// (the job's own at its end, those of jobs killed midway at a job's start,
// those earlier runs left at start-up). A job holds its folder locked while
// it runs, so no other process removes it.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

#include "excel/core/link_services.h"

namespace excel {

class WorkFolder {
public:
    // The services and messages outlive the folder.
    WorkFolder(const ExcelServices& services, LinkMessages& messages);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // The number of the next work workbook of the kinds that count them.
    std::int16_t WorkFileNo = 1;
    QString TempFolder;
    QString WorkFolderName;

    // A fresh work folder for a job, the file count back to 1; false when
    // it cannot be made. The folders of jobs killed midway go first.
    bool Begin();
    // The folder with everything in it gone, when one was made.
    void Remove();

    // The work folder with its trailing "/"; makes the folder on first use;
    // empty when it cannot be made.
    QString GetWorkFolder();
    // Work workbook `number` of report wavelength fiber (1..3).
    QString GetWorkFileName(std::int16_t fiber, std::int16_t number);
    std::int16_t DeleteFiles(const QString& folder, const QString& extension) const;
    // Copies the result workbooks of the work folder into the folder of
    // outFile (the output workbook the user chose).
    std::int16_t CopyResultFiles(const QString& outFile);
    // Whether the work folder holds a result workbook to copy.
    bool HasResultFiles() const;
    // With KeepResultBooks set (as the program runs its jobs), a result
    // workbook of the work folder may be kept in memory in place of its file,
    // up to KeptResultLimit bytes in all: it counts and is copied out as the
    // folder's file would. True when the bytes are kept, false when the
    // caller is to write the file.
    bool KeepResultBooks = false;
    qsizetype KeptResultLimit = qsizetype{64} << 20;
    bool KeepResultBook(const QString& path, const QByteArray& bytes);
    // Removes this user's work folders in the temporary root, but those of
    // jobs still running.
    std::int16_t DeleteOldWorkFolders(bool showMessage);
    // Removes the folder with everything below it, never following a link.
    std::int16_t DeleteFolderTree(const QString& folder, bool showMessage);
    // Copies a file over the target whole, through a temporary file renamed
    // at the end, offering Retry as the result copy does; -1 copied.
    std::int16_t CopyOutFile(const QString& source, const QString& target) { return CopyFileWithRetry(source, target); }

private:
    QString TempRootFolder() const;
    std::vector<QByteArray> ResultBooks(const QString& source) const;
    QString MakeWorkFolderName();
    std::int16_t CopyFileWithRetry(const QString& source, const QString& target);
    int ShowCopyError(int error, const QString& target);
    std::int16_t DeleteTree(const QString& folder, const QString& shown, bool showMessage, bool& warned);
    void SweepDeadJobFolders();
    void Unlock();

    const ExcelServices& services_;
    LinkMessages& messages_;
    int lock_ = -1;                              // the work folder's lock file, held while its job runs
    std::map<QString, QByteArray> keptResults_;  // by path
    qsizetype keptBytes_ = 0;
    bool resultFileWritten_ = false;  // a result not kept was written as a file
};

}  // namespace excel
