/*
 * Saves the fibres of a set one by one, each from a copy in the work slot, so that the target
 * folder, name and summed offset do not end up in the set's own entries. SaveFiberSet checks the
 * folder, puts the current working record back into its entry, then decides for each fibre whether
 * to skip it, ask, write or stop. SaveFiberFile builds the copy and hands it to SaveSetIo. The
 * put-back has to come before the loop, because the copies are taken from the entries.
 */
#include "filesets/core/set_saver.h"

#include <algorithm>

#include "slots/slot_ops.h"
#include "filesets/core/fiber_set.h"
#include "filesets/core/save_paths.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/trace_file_rules.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"

namespace filesets {

namespace {

constexpr int kPrintKind = 1;
constexpr std::int32_t kLevelSpan = 60000;

// Padded with blanks to three places, so fibre 7 of 12 shows as "(  7/ 12)".
QString Digits3(int n) { return QStringLiteral("%1").arg(n, 3); }

}  // namespace

int SetSaver::SaveFiberSet(const QString& folder, bool printMode, int overwriteAll, SaveSetIo& io) {
    int written = 0;
    // The set can hold more entries than accepted fibres, so the smaller count bounds the loop.
    const int n = std::min<int>(ws_.FiberNum, ws_.FiberCount());
    if (n <= 0) return written;
    // The whole folder must fit the record's field: nothing is written under
    // a cut path.
    if (dialogs_.CheckPathLength(JoinPath(folder, QString()), QString(), kPrintKind) != 0) return written;

    // The current fibre's working record goes back into its entry (keeping
    // the entry's slot words); the others keep offsets relative to it.
    const int cur = fibers_.CurFiber;
    if (cur >= 0 && cur < n) {
        model::CopyWaveInfo(ws_.FiberWaveRec(cur), ws_.CurWaveRec());
        // SaveFiberFile adds the current offset to each entry's own. Left at 300, the current
        // fibre would be written with 600.
        ws_.FiberWaveRec(cur).VOffset = 0;
    }

    for (int i = 0; i < n; ++i) {
        const QString name = fibers_.FiberFileName[static_cast<std::size_t>(i)];
        const QString target = JoinPath(folder, name);
        io.ShowProgress(QStringLiteral("(") + Digits3(i + 1) + QLatin1Char('/') + Digits3(n) + QLatin1Char(')'));
        // A name that fails the check skips this fibre but still reaches ProcessEvents, so the run
        // can be stopped there too.
        if (dialogs_.CheckPathLength(JoinPath(folder, QString()), name, ws_.FiberWaveRec(i).FileKind) == 0) {
            bool write = overwriteAll == kOverwriteWithoutAsking;
            if (!write) {
                const int exists = io.FileExist(target);
                // A medium the user gave up on stops the run: nothing is
                // written without the question.
                if (exists == 4) break;
                write = exists != 1;
            }
            if (!write) {
                const int answer = io.AskOverwrite(target);
                // No ends the whole run, not just this file; files written before it stay and are
                // counted.
                if (answer == kOverwriteNo) break;
                if (answer == kOverwriteYes) {
                    write = true;
                    // This value still leads to the question at the next existing file; the other
                    // one, set by All, ends the asking for this run.
                    overwriteAll = kOverwriteAsked;
                } else if (answer == kOverwriteAll) {
                    write = true;
                    overwriteAll = kOverwriteWithoutAsking;
                } else {
                    io.Message(QStringLiteral("Error: SaveAs100"));
                }
            }
            // A failed write is left out of the count and the loop goes on.
            if (write && SaveFiberFile(i, folder, name, printMode, io) == 0) ++written;
        }
        if (io.ProcessEvents()) break;
    }
    return written;
}

int SetSaver::SaveFiberFile(int i, const QString& folder, const QString& name, bool printMode, SaveSetIo& io) {
    const QString target = JoinPath(folder, name);
    model::TraceRecord& fiber = ws_.FiberWaveRec(i);
    io.ShowFile(JoinPath(model::ByteToStr(fiber.FileDir), model::FileNameOf(fiber)) + QStringLiteral("  -"), target);

    fibers_.StoreFiberData(i);
    model::TraceRecord& work = ws_.WorkWaveRec();
    model::CopyWaveInfo(work, fiber);
    model::CopyWaveData(ws_.Work(), ws_.Fiber(i));
    model::CopySearchWork(model::kSlotWork, i);
    // Folder and name are changed in the copy, after ShowFile has read the fibre's own source
    // path.
    model::StrToByte(JoinPath(folder, QString()), work.FileDir);
    model::SetFileName(work, name);

    const model::TraceRecord& current = ws_.CurWaveRec();
    const std::int32_t top = kLevelSpan - 4 * current.VScale;
    // Relative plus current offset, added in 64 bits so the sum cannot overflow before it is
    // limited. With VScale 5000 top is 40000, so 35000 + 8000 is stored as 40000.
    std::int64_t v = static_cast<std::int64_t>(work.VOffset) + current.VOffset;
    if (v < 0) v = 0;
    if (v > top) v = top;
    work.VOffset = static_cast<std::int32_t>(v);
    work.SavedAnalysis = mainwindow::SavedAnalysisFor(ws_.CurMeasState().Mode, work.SavedAnalysis);

    // Print mode turns kinds 2 and 3 into 1; any other kind is written as it is.
    const int kind = printMode && (work.FileKind == 2 || work.FileKind == 3) ? kPrintKind : work.FileKind;
    return io.Write(work, kind);
}

}  // namespace filesets
