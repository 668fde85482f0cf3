#include "batch/core/batch_run.h"

#include <cerrno>
#include <memory>

#include "mainwindow/core/trace_display.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "platform/new_file_run.h"
#include "platform/strings.h"
#include "print/core/trace_text.h"

namespace batch {

BatchEntryParts SplitBatchEntry(const QString& entry) {
    BatchEntryParts p;
    QString name = entry.left(kBatchNameField);
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    p.Name = name;
    p.Folder = entry.mid(kBatchNameField);
    p.Path = p.Folder + p.Name;
    return p;
}

QString RunPlaceText(int k, int n) { return QStringLiteral("(%1/%2)").arg(k).arg(n); }

int RecordFieldMessage(const QString& folder, const QString& name) {
    if (folder.toUtf8().size() > 255) return 8109;
    if (!model::FileNameFits(name)) return 8110;
    return 0;
}

QString DropParentSteps(const QString& path) {
    QString p = path;
    const QString up = QStringLiteral("../");
    for (qsizetype at = p.indexOf(up); at >= 0; at = p.indexOf(up)) {
        // The last "/" before the folder name that ends at the "/" before "../".
        const qsizetype slash = at >= 2 ? p.lastIndexOf(QLatin1Char('/'), at - 2) : -1;
        p = slash >= 0 ? p.left(slash + 1) + p.mid(at + 3) : p.left(at) + p.mid(at + 3);
    }
    return p;
}

std::int16_t CheckBatchFilePath(QString& path, QString& name, int& message, int& error, const FolderLookup& lookup) {
    path = DropParentSteps(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? path.left(slash + 1) : QString();
    const QString file = model::CutNull(path.mid(slash + 1));
    bool found = false;
    error = lookup(folder, file, false, found);
    if (error == 0) {
        bool isFolder = false;
        error = lookup(folder, file, true, isFolder);
    }
    message = error != 0 ? TypedNameMessage(error) : 0;
    if (!found && error != 0) {
        name.clear();
        return 0;
    }
    name = file;
    return -1;
}

QString TextFileNames::Next(const QString& entryName) const {
    const QString base = model::ChangeExt(entryName, QStringLiteral("csv"));
    if (!taken_.contains(base)) return base;
    const QString stem = base.left(base.size() - 4);
    for (int k = 2;; ++k) {
        const QString name = QStringLiteral("%1_%2.csv").arg(stem).arg(k);
        if (!taken_.contains(name)) return name;
    }
}

int TextWriteErrorNumber(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return 61;
    case EACCES:
    case EPERM:
    case EROFS: return 70;
    default: return error;
    }
}

QString TextRunMessage(int errNo, const QString& path, int langOffset) {
    const QString crlf = QStringLiteral("\r\n");
    if (errNo == 61) return platform::ResString(langOffset, 8117) + crlf;
    if (errNo == 70) return platform::ResString(langOffset, 8116) + crlf;
    return QStringLiteral("\"%1\" ").arg(path) + platform::ResString(langOffset, 8136) + crlf +
           platform::ResString(langOffset, 8137);
}

QString FlushFailedMessage(int errNo, const QString& folder, int langOffset) {
    const QString crlf = QStringLiteral("\r\n");
    const int cause = errNo == 61 ? 8117 : errNo == 70 ? 8116 : 8113;
    const QString incomplete = langOffset == platform::kLangJapanese
                                   ? QStringLiteral("このフォルダに作成したファイルは不完全な可能性があります。")
                                   : QStringLiteral("The files created in this folder may be incomplete.");
    return QStringLiteral("\"%1\"").arg(folder) + crlf + platform::ResString(langOffset, cause) + crlf + incomplete;
}

namespace {

void Yield(TextRun& r) { r.Host->ProcessEvents(); }
bool Cancelled(const TextRun& r) { return r.CancelFlag && *r.CancelFlag == 1; }

enum class Step { Next, Cancel, Stop };

// The text file of the work slot's trace in the run's sections; the files
// it creates are flushed to disk with each other, the last at the end of
// the run.
class TraceTextWriter : public TextFileWriter {
public:
    explicit TraceTextWriter(const TextRun& r) : r_(r) {}
    int Write(const QString& file, const QString& tracePath) override {
        model::Workspace& ws = *r_.Ws;
        print::TraceTextSource src;
        src.Rec = &ws.WorkWaveRec();
        src.Data16 = &ws.Work().Data16;
        src.Units = r_.Units ? r_.Units : &ws.Units;
        src.Ini = r_.Ini;
        src.LangOffset = ws.LangOffset;
        src.DateFormat = r_.DateFormat;
        return print::WriteTraceText(file, tracePath, src, r_.Header, r_.Events, r_.Points, &newFiles_);
    }
    int Finish() override { return newFiles_.Finish(); }

private:
    const TextRun& r_;
    platform::NewFileRun newFiles_;
};

// One entry from its read point on; Retry comes back to the read point.
Step OutputEntry(TextRun& r, TextFileWriter& writer, const BatchEntryParts& e, TextFileNames& names) {
    model::Workspace& ws = *r.Ws;
    model::TraceRecord& work = ws.WorkWaveRec();
    for (;;) {
        Yield(r);
        if (Cancelled(r)) return Step::Cancel;
        int failure = 0;
        // A folder or name that does not fit the record is never cut: it
        // fails as a read does.
        bool read = RecordFieldMessage(e.Folder, e.Name) == 0;
        if (read) {
            model::StrToByte(model::CutNull(e.Folder), work.FileDir);
            model::SetFileName(work, e.Name);
            read = r.Host->Read(work) == 0;
        }
        if (read) {
            if (work.HasWaveData == 0) return Step::Next;
            Yield(r);
            if (Cancelled(r)) return Step::Cancel;
            r.Host->HideNoWaveLabel();
            model::CopyWaveInfo(ws.CurWaveRec(), work);
            const QString file = r.Folder + names.Next(e.Name);
            // The writer replaces the target only once the file is whole, so
            // a failure leaves no partial file behind.
            const int error = writer.Write(file, e.Path);
            if (error == 0) {
                names.Taken(file.mid(r.Folder.size()));
                r.Written << file;
                Yield(r);
                if (Cancelled(r)) return Step::Cancel;
                return Step::Next;
            }
            failure = TextWriteErrorNumber(error);
        }
        // The error routine: its first pass records the number, its second
        // asks.
        r.ErrNo = static_cast<std::int16_t>(failure);
        r.ErrFlag = -1;
        r.ErrFlag = 0;
        const bool retryCancel = r.ErrNo == 61 || r.ErrNo == 70;
        r.Answer = static_cast<std::int16_t>(r.Host->Ask(TextRunMessage(r.ErrNo, e.Path, ws.LangOffset), retryCancel));
        r.ErrNo = 0;
        if (r.Answer == platform::MsgRetry) continue;
        if (r.Answer == platform::MsgIgnore) return Step::Next;
        return Step::Stop;
    }
}

}  // namespace

void BatchOutputText(TextRun& r) {
    model::Workspace& ws = *r.Ws;
    // The working record is kept aside and put back at the end; the
    // multi-fibre set is left alone.
    const auto saved = std::make_unique<model::TraceRecord>(ws.CurWaveRec());
    if (ws.SelState.WaveCount == 0) {
        ws.SelState.MeasStateNo = 0;
        ws.SelState.CurWave[0] = 0;
    }
    TraceTextWriter ownWriter(r);
    TextFileWriter& writer = r.Writer ? *r.Writer : ownWriter;
    r.ErrFlag = 0;
    TextFileNames names;
    const int n = static_cast<std::int16_t>(r.Entries.size());
    bool stopped = false;
    for (int i = 0; i < n && !stopped; ++i) {
        // The window shows the file's whole name.
        const BatchEntryParts e = SplitBatchEntry(r.Entries[i]);
        r.Host->ShowFile(e.Name, QString());
        Yield(r);
        if (Cancelled(r)) break;
        r.Host->ShowFile(e.Name, RunPlaceText(i + 1, n));
        Yield(r);
        if (Cancelled(r)) break;
        const Step s = OutputEntry(r, writer, e, names);
        if (s == Step::Cancel) break;
        stopped = s == Step::Stop;
    }
    // The only flush of the files the run created: where it fails (a medium
    // pulled, a share gone) they may be incomplete, and the user is told.
    if (const int flushed = writer.Finish(); flushed != 0) {
        r.ErrNo = static_cast<std::int16_t>(TextWriteErrorNumber(flushed));
        r.Host->Tell(FlushFailedMessage(r.ErrNo, r.Folder, ws.LangOffset));
        r.ErrNo = 0;
    }
    if (!stopped) {
        r.Display->SetMenuState();
        Yield(r);
    }
    model::CopyWaveInfo(ws.CurWaveRec(), *saved);
}

}  // namespace batch
