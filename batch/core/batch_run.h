// The batch runs without windows: the split of a list entry, the path check
// of a listed file, the names of the text files, and the batch text output
// loop, which reads each listed trace into the work slot and writes it as a
// trace text file. The runs reach the file library, the runner's window and
// the main window through RunHost and the window's TraceDisplay role.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "batch/core/file_selection.h"
#include "model/model_fwd.h"
#include "platform/msg_result.h"

namespace mainwindow {
class TraceDisplay;
}

namespace batch {

// What a run asks outside the workspace: the file library's read into the
// record (0 = read), the runner's labels (the file at hand and the place in
// the run) and its pending events, and the main window's "No Wave Data"
// label hidden. The batch runner implements it; tests record.
class RunHost {
public:
    virtual ~RunHost() = default;
    virtual int Read(model::TraceRecord& rec) = 0;
    virtual void ShowFile(const QString& file, const QString& place) = 0;
    virtual void ProcessEvents() = 0;
    virtual void HideNoWaveLabel() = 0;
};

// A list entry split: the name (the first 260 characters without their
// padding blanks), the folder after them (ending in "/") and the full path.
struct BatchEntryParts {
    QString Name;
    QString Folder;
    QString Path;
};
BatchEntryParts SplitBatchEntry(const QString& entry);

// "(k/n)": the place in the run.
QString RunPlaceText(int k, int n);

// 0 when folder and name fit the trace record's fields, else the message
// of the one that does not: 8109 a folder over 255 bytes, 8110 a name over
// 47 characters.
int RecordFieldMessage(const QString& folder, const QString& name);

// Removes every "x/../" of the path (a "../" with no folder before it is
// dropped).
QString DropParentSteps(const QString& path);

// The path check of a listed file: "x/../" steps are removed from path; the
// path is looked up as a file and, when that raised no error, as a folder.
// A look-up error gives the message to show (8018, 8025, or 8023 with the
// error number) in message and error; both stay 0 without one. -1 with name
// set, or 0 with name empty when no file was found and a look-up failed. A
// path that can be looked up passes even when no such file exists.
std::int16_t CheckBatchFilePath(QString& path, QString& name, int& message, int& error,
                                const FolderLookup& lookup = LookUpInFolder);

// The text file names of one run: the entry's name with "csv" after its
// first "."; a name already written in this run gets "_2", "_3", ... before
// ".csv".
class TextFileNames {
public:
    QString Next(const QString& entryName) const;
    void Taken(const QString& fileName) { taken_.insert(fileName); }

private:
    QSet<QString> taken_;
};

// The error number of a failed text file write: 61 a full medium, 70 a
// refused one, else the errno itself.
int TextWriteErrorNumber(int error);

// The text run's question after a failed file: a message box with the
// exclamation icon, Retry/Cancel (retryCancel) or Abort/Retry/Ignore; the
// answer's result code (platform::MsgResult). Tell: a message box with the
// exclamation icon and OK, for a failure nothing can be retried for.
class TextRunHost : public RunHost {
public:
    virtual int Ask(const QString& text, bool retryCancel) = 0;
    virtual void Tell(const QString& text) = 0;
};

// Writes the text file of the work slot's trace: 0 or the errno. The run
// writes with print::WriteTraceText when it is given none; tests give one
// that fails. Finish flushes the files the writer created to disk at the
// run's end: 0 or the first errno.
class TextFileWriter {
public:
    virtual ~TextFileWriter() = default;
    virtual int Write(const QString& file, const QString& tracePath) = 0;
    virtual int Finish() { return 0; }
};

// The batch text output: what it reads and what it asks of the windows.
struct TextRun {
    model::Workspace* Ws = nullptr;
    QStringList Entries;
    QString Folder;  // ending in "/"
    bool Header = false;
    bool Events = false;
    bool Points = false;
    std::int16_t* CancelFlag = nullptr;
    const model::UnitFormatState* Units = nullptr;
    const model::SettingsBlock* Ini = nullptr;
    int DateFormat = 0;

    // The runner and the main window (its menu state at the end).
    TextRunHost* Host = nullptr;
    mainwindow::TraceDisplay* Display = nullptr;
    // The writer of the text files; null: the run's own.
    TextFileWriter* Writer = nullptr;

    // The error state of the run.
    std::int16_t ErrNo = 0;
    std::int16_t ErrFlag = 0;
    std::int16_t Answer = 0;
    // The files written, in order.
    QStringList Written;
};

// Runs the batch text output over the entries; CurWaveRec is as before
// afterwards.
void BatchOutputText(TextRun& run);

// The message of the text run's error routine for error number errNo and
// the source file's full path.
QString TextRunMessage(int errNo, const QString& path, int langOffset);

// The message of a failed flush of the files a run created in folder, for
// error number errNo (as TextWriteErrorNumber gives it): the folder, the
// cause and that the new files may be incomplete.
QString FlushFailedMessage(int errNo, const QString& folder, int langOffset);

}  // namespace batch
