// The save loop of a multi-fibre set: every fibre written into one folder
// through the work slot 203, with the current display and analysis state,
// asking before a file is replaced. The windows around it (progress,
// overwrite question, messages) are handed in as SaveSetIo.
#pragma once

#include <QString>

#include "model/model_fwd.h"

namespace mainwindow {
class DialogHost;
}

namespace filesets {

class FiberSet;

// Answers of the overwrite question.
inline constexpr int kOverwriteYes = 6;
inline constexpr int kOverwriteAll = 1;
inline constexpr int kOverwriteNo = 7;

// OverwriteAll: ask, Yes answered at least once, All answered.
inline constexpr int kAskBeforeOverwrite = 0;
inline constexpr int kOverwriteAsked = 1;
inline constexpr int kOverwriteWithoutAsking = 2;

class SaveSetIo {
public:
    virtual ~SaveSetIo() = default;
    // The question before an existing file is replaced: kOverwriteYes,
    // kOverwriteAll or kOverwriteNo (anything else: the file is skipped).
    virtual int AskOverwrite(const QString& path) = 0;
    // The progress text "( i/ n)".
    virtual void ShowProgress(const QString& text) = 0;
    // The file in progress: its source ("folder/name  -") and its target.
    virtual void ShowFile(const QString& source, const QString& target) = 0;
    // Pending window events are processed; true when the run is to stop.
    virtual bool ProcessEvents() = 0;
    // Whether the path names an existing file (ui::FileExistCheck's codes:
    // 1 exists, 4 the user cancelled a retry on a medium that is not there).
    virtual int FileExist(const QString& path) = 0;
    // Writes the record with the kind, asking again on a write-protected
    // medium and showing any other failure: 0 written.
    virtual int Write(model::TraceRecord& rec, int kind) = 0;
    // Shown for an answer of the question that is none of the three.
    virtual void Message(const QString& text) = 0;
};

class SetSaver {
public:
    SetSaver(model::Workspace& ws, FiberSet& fibers, mainwindow::DialogHost& dialogs)
        : ws_(ws), fibers_(fibers), dialogs_(dialogs) {}

    // Writes every fibre into the folder. overwriteAll kOverwriteWithoutAsking
    // replaces existing files without a question (File > Save). printMode
    // writes kinds 2 and 3 as kind 1. A folder over the record's 255 bytes
    // stops the run before anything is written (8109); a name over 47 bytes
    // skips that fibre (8110). Returns the number of files written.
    int SaveFiberSet(const QString& folder, bool printMode, int overwriteAll, SaveSetIo& io);

    // Writes fibre i as folder/name; 0 written.
    int SaveFiberFile(int i, const QString& folder, const QString& name, bool printMode, SaveSetIo& io);

private:
    model::Workspace& ws_;
    FiberSet& fibers_;
    mainwindow::DialogHost& dialogs_;
};

}  // namespace filesets
