/*
 * Moves a trace's header texts, data flag and title between the fixed byte fields of its record
 * and the strings a dialog edits. LoadHeader takes a snapshot, which StoreHeader needs back
 * unchanged: it compares the edited values with it to decide whether anything is written. Loading
 * and storing find each field through the same index mapping, so both keep one text order. In the
 * fibre-end view a changed header or a title goes to records 0 to 3 as well as to the current one.
 */
#include "dialogs/core/header_rules.h"

#include <QByteArray>
#include <cstring>

#include "model/text_fields.h"
#include "model/workspace.h"

namespace dialogs {

namespace {

// The start of the span of text i in the record.
char* HeaderField(model::TraceRecord& rec, int i) {
    switch (i) {
    case 0: return rec.Operator;
    case 1: return rec.Owner;
    case 2: return rec.Customer;
    case 3: return rec.OrgLocation;
    case 4: return rec.TermLocation;
    case 5: return rec.CableID;
    case 6: return rec.FiberID;
    case 7: return rec.CableCode;
    case 8: return rec.Comment;
    // The second comment line starts 60 bytes into the same field, right behind the first, so a
    // first line written beyond its span would overwrite it.
    default: return rec.Comment + kHeaderSpan;
    }
}

const char* HeaderField(const model::TraceRecord& rec, int i) {
    return HeaderField(const_cast<model::TraceRecord&>(rec), i);
}

// The index is not checked here; StoreHeader brings it into 0 .. 3 before calling.
void WriteFlag(model::TraceRecord& rec, int index) {
    // Only the two letters are written: the zero character after them does
    // not fit the two bytes in use.
    std::memcpy(rec.DataFlag, kDataFlagCodes[static_cast<std::size_t>(index)], 2);
}

void WriteHeader(model::TraceRecord& rec, bool ownerCustomerInUse, const std::array<QString, kHeaderTexts>& texts) {
    for (int i = 0; i < kHeaderTexts; ++i) {
        // Skipping leaves the bytes of these two fields untouched; their texts were loaded empty,
        // so writing them would wipe the fields.
        if (!ownerCustomerInUse && (i == kHeaderOwner || i == kHeaderCustomer)) continue;
        const QString text = texts[static_cast<std::size_t>(i)] + QChar(0);
        if (i >= kHeaderCommentLine1)
            model::StrToByte2(text, HeaderField(rec, i), kHeaderSpan);
        else
            model::StrToByte(text, HeaderField(rec, i), kHeaderSpan);
    }
}

}  // namespace

// Compares exactly two bytes, case included, so the field needs no zero byte after the code: "RC"
// gives 2, "rc" gives -1.
int DataFlagIndex(const char* dataFlag) {
    for (std::size_t k = 0; k < kDataFlagCodes.size(); ++k)
        if (std::memcmp(dataFlag, kDataFlagCodes[k], 2) == 0) return static_cast<int>(k);
    return -1;
}

QString StoredDataFlag(const model::TraceRecord& rec) { return model::ByteToStr(rec.DataFlag, 2); }

QString InvalidDataFlagMessage(const QString& storedFlag) {
    return QStringLiteral("Error: Invalid Value.\rGeneral.Gdatflg...") + storedFlag;
}

// Each limit is judged on its own. With a limit of 42, a text of 45 characters may become 44 but
// not 46.
bool TextFitsBox(const QString& text, int maxChars, int maxBytes, const QString& before) {
    const qsizetype chars = text.size();
    const qsizetype bytes = text.toUtf8().size();
    if (chars > maxChars && chars > before.size()) return false;
    if (bytes > maxBytes && bytes > before.toUtf8().size()) return false;
    return true;
}

HeaderSetup LoadHeader(const model::Workspace& ws) {
    const model::TraceRecord& rec = ws.CurWaveRec();
    HeaderSetup s;
    s.StoredFlag = StoredDataFlag(rec);
    const int index = DataFlagIndex(rec.DataFlag);
    s.FlagInvalid = index < 0;
    // An invalid flag selects entry 0; FlagInvalid keeps it distinct from a stored "CC", which
    // StoreHeader relies on.
    s.FlagIndex = s.FlagInvalid ? 0 : index;
    s.OwnerCustomerInUse = rec.FileKind != 7;
    for (int i = 0; i < kHeaderTexts; ++i) {
        if (!s.OwnerCustomerInUse && (i == kHeaderOwner || i == kHeaderCustomer)) continue;
        s.Texts[static_cast<std::size_t>(i)] =
            model::CutAtControlChar(model::ByteToStr(HeaderField(rec, i), kHeaderSpan));
    }
    return s;
}

bool StoreHeader(model::Workspace& ws, const HeaderSetup& setup, int flagIndex,
                 const std::array<QString, kHeaderTexts>& texts) {
    // This must precede the comparison: an index of -1 becomes 0, which counts as a change if
    // entry 2 was loaded.
    if (flagIndex < 0 || flagIndex >= static_cast<int>(kDataFlagCodes.size())) flagIndex = 0;
    if (texts == setup.Texts && flagIndex == setup.FlagIndex) {
        if (!setup.FlagInvalid) return false;
        WriteFlag(ws.CurWaveRec(), flagIndex);
        return true;
    }
    WriteFlag(ws.CurWaveRec(), flagIndex);
    WriteHeader(ws.CurWaveRec(), setup.OwnerCustomerInUse, texts);
    if (ws.SelState.DispMode[1] == model::ViewFiberEnd) {
        for (int k = 0; k < 4; ++k) {
            WriteFlag(ws.WaveRec(k), flagIndex);
            WriteHeader(ws.WaveRec(k), setup.OwnerCustomerInUse, texts);
        }
    }
    return true;
}

QString LoadTitle(const model::TraceRecord& rec) {
    QString t = model::ByteToStr(rec.Title, kTitleSpan);
    // Only blanks are trimmed, and a title of nothing but blanks becomes empty.
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
    return t.left(n);
}

void StoreTitle(model::Workspace& ws, const QString& title) {
    model::StrToByte(title, ws.CurWaveRec().Title, kTitleSpan);
    if (ws.SelState.DispMode[1] == model::ViewFiberEnd)
        for (int k = 0; k < 4; ++k) model::StrToByte(title, ws.WaveRec(k).Title, kTitleSpan);
}

}  // namespace dialogs
