/*
 * Keeps the report file lists and fills their records from trace file headers. Positions in a list
 * are 1-based over 0-based vectors, and Count, not the vector size, says how many entries are
 * valid; a name and its record share one index and move together. Header data is read into a
 * temporary trace record, from which the wanted fields are copied. Cancel depends on the copy of
 * the lists taken when the settings are loaded, so that load must come before a page changes the
 * lists.
 */
#include <array>
#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <memory>

#include "slots/slot_ops.h"
#include "libs/tracefile/tracefile.h"
#include "model/text_fields.h"
#include "model/trace_record.h"
#include "platform/strings.h"
#include "report/core/report_state.h"

namespace report {

namespace {

constexpr int kIdTextBytes = 60;
constexpr int kTitleBytes = 33;
constexpr int kMaxNumberPart = 7;

// The pair stored in the last four bytes of a text field.
QString FieldNumberPart(const char* field, int fieldLen, int textLen) {
    // The four bytes hold two 16-bit numbers, start then length, in the machine's byte order. They
    // are copied out because their place in a char array need not be aligned for a 16-bit read.
    std::int16_t pair[2];
    std::memcpy(pair, field + fieldLen - 4, sizeof pair);
    return GetNumberPart(pair[0], pair[1], field, textLen);
}

// Reads the file's header into a cleared record; nullptr when unreadable.
std::unique_ptr<model::TraceRecord> ReadHeader(const QString& path) {
    auto rec = std::make_unique<model::TraceRecord>();
    if (model::PreReportCheck(path, *rec) == 0) return nullptr;
    return rec;
}

}  // namespace

// Makes room for one file and returns its 1-based position; the caller fills the entry. Position
// 0, or one outside the list, appends, and the position is updated to the new last place. With 3
// files and position 2, elements 2 and 1 move to 3 and 2, and element 1 keeps its old content
// until the caller overwrites it.
std::int16_t InsertReportFile(ReportFileList& list, std::int16_t& position) {
    const int oldCount = std::max<int>(list.Count, 0);
    const int newCount = oldCount + 1;
    list.FileNames.resize(static_cast<std::size_t>(newCount));
    list.FileInfo.resize(static_cast<std::size_t>(newCount));
    list.Count = static_cast<std::int16_t>(newCount);
    if (position > newCount || position < 0) position = 0;
    if (position == 0) {
        position = static_cast<std::int16_t>(newCount);
        return position;
    }
    // Runs from the back so that an entry is copied before its place is overwritten.
    for (int i = oldCount; i >= position; --i) {
        list.FileNames[static_cast<std::size_t>(i)] = list.FileNames[static_cast<std::size_t>(i - 1)];
        list.FileInfo[static_cast<std::size_t>(i)] = list.FileInfo[static_cast<std::size_t>(i - 1)];
    }
    return position;
}

void DeleteReportFile(ReportFileList& list, std::int16_t& position) {
    const int count = list.Count;
    if (count <= 0) return;
    if (position >= 1 && position <= count - 1) {
        for (int i = position; i < count; ++i) {
            list.FileNames[static_cast<std::size_t>(i - 1)] = list.FileNames[static_cast<std::size_t>(i)];
            list.FileInfo[static_cast<std::size_t>(i - 1)] = list.FileInfo[static_cast<std::size_t>(i)];
        }
    }
    // The vectors keep one element when the last file goes, and only Count falls to 0. Code that
    // reads the lists must therefore go by Count.
    if (count > 1) {
        list.FileNames.resize(static_cast<std::size_t>(count - 1));
        list.FileInfo.resize(static_cast<std::size_t>(count - 1));
    }
    list.Count = static_cast<std::int16_t>(count - 1);
}

void ClearReportFileList(ReportFileList& list) { list = ReportFileList{}; }

void ClearWaveFileLists(ReportFileTable& table) {
    for (int w = 1; w <= 3; ++w)
        for (int d = 1; d <= 2; ++d) ClearReportFileList(table(w, d));
}

// Start is a 0-based offset into the field. The length is cut to 7 characters and to the end of
// the field: in a field of 33, start 4 with length 9 gives 7 characters, start 30 with length 5
// gives 3. A pair that names no text gives an empty string.
QString GetNumberPart(std::int16_t start, std::int16_t length, const char* field, int fieldLen) {
    if (length <= 0 || start < 0 || start >= fieldLen) return QString();
    const int len = std::min({static_cast<int>(length), kMaxNumberPart, fieldLen - start});
    return model::ByteToStr(field + start, len);
}

void ReportState::MergeWaveFileLists(std::int16_t d, std::int16_t n) {
    if (d < 1 || d > 2) return;
    if (n == 2 || n == 3) {
        int sum = 0;
        for (int w = 1; w <= n; ++w) sum += std::max<int>(FileLists(w, d).Count, 0);
        // With no files at all list 1 stays untouched; this also guarantees that front() below has
        // an element to return.
        if (sum != 0) {
            ReportFileList& first = FileLists(1, d);
            // Cuts list 1 to its valid entries first. An emptied list still holds one element, and
            // appending behind it would shift the files against Count.
            first.FileNames.resize(static_cast<std::size_t>(std::max<int>(first.Count, 0)));
            first.FileInfo.resize(first.FileNames.size());
            for (int w = 2; w <= n; ++w) {
                const ReportFileList& from = FileLists(w, d);
                for (int i = 0; i < from.Count; ++i) {
                    first.FileNames.push_back(from.FileNames[static_cast<std::size_t>(i)]);
                    first.FileInfo.push_back(from.FileInfo[static_cast<std::size_t>(i)]);
                }
            }
            first.Count = static_cast<std::int16_t>(sum);
            // A reference file already chosen for list 1 stays; otherwise the first file of the
            // merged list becomes the reference.
            if (first.RefFile.isEmpty()) first.RefFile = first.FileNames.front();
        }
    }
    // Both lists are emptied for any n, so with n = 2 the files of list 3 are dropped and not
    // moved.
    ClearReportFileList(FileLists(2, d));
    ClearReportFileList(FileLists(3, d));
}

void ReportState::DropOtherWavelengthFiles() {
    if (setupChangedLists_) {
        FileLists = savedLists_;
        setupChangedLists_ = false;
        return;
    }
    // Wavelength filtering applies only when the wizard began with a fixed number of wavelengths
    // and the number is now 0, for Any.
    if (Settings.InitialNumOfWave == 0 || ReportOutputParam.NumOfWave != 0) return;
    ReportFileList& list = FileLists(1, 1);
    ReportFileInfo ref;
    // Without a readable reference there is no wavelength to compare with, so the list stays
    // whole.
    if (!GetReportFileInfo(list.RefFile, ref)) return;
    std::int16_t i = 1;
    while (i <= list.Count) {
        if (list.FileInfo[static_cast<std::size_t>(i - 1)].Wavelength == ref.Wavelength) {
            ++i;
        } else {
            // The next file moves into place i after a deletion, so i advances only past a file
            // that stays. The copy is passed because the callee takes its position by reference.
            std::int16_t at = i;
            DeleteReportFile(list, at);
        }
    }
}

// Returns -1 for success and 0 for failure, so the result can be tested as a truth value.
// ReportName is not set here; SetFiberName derives it from ItemName.
std::int16_t ReportState::GetReportFileInfo(const QString& path, ReportFileInfo& info) {
    const std::unique_ptr<model::TraceRecord> rec = ReadHeader(path);
    if (!rec) return 0;
    // The number part is looked for in the whole name, which may be longer
    // than the record's name field.
    std::array<char, 256> name{};
    model::StrToByte(model::GetFileName(path), name.data(), static_cast<int>(name.size()) - 1);
    std::int16_t nameStart = 0, nameLength = 0;
    tracefile::NumberPart(name.data(), static_cast<int>(name.size()), nameStart, nameLength);

    info.Wavelength = rec->Wavelength;
    info.AcqRange = rec->AcqRange;
    info.PulseWidth = rec->PulseWidth;
    info.FiberID = model::ByteToStr(rec->FiberID, kIdTextBytes);
    info.CableID = model::ByteToStr(rec->CableID, kIdTextBytes);
    info.Title = model::ByteToStr(rec->Title, kTitleBytes);
    info.FileNameNo = GetNumberPart(nameStart, nameLength, name.data(), static_cast<int>(name.size()));
    // The number pair is read from the end of the whole array, while the text length only limits
    // where the number may lie.
    info.FiberIDNo = FieldNumberPart(rec->FiberID, sizeof rec->FiberID, kIdTextBytes);
    info.CableIDNo = FieldNumberPart(rec->CableID, sizeof rec->CableID, kIdTextBytes);
    info.TitleNo = FieldNumberPart(rec->Title, sizeof rec->Title, kTitleBytes);
    info.IOR = rec->IOR;
    // Must follow the assignments above, since it copies one of them. Items 1 to 4 are number
    // parts and 5 to 7 whole texts; another value clears the name so that none remains from an
    // earlier file.
    switch (ReportOutputParam.ItemUsedId) {
    case 1: info.ItemName = info.FileNameNo; break;
    case 2: info.ItemName = info.FiberIDNo; break;
    case 3: info.ItemName = info.CableIDNo; break;
    case 4: info.ItemName = info.TitleNo; break;
    case 5: info.ItemName = info.FiberID; break;
    case 6: info.ItemName = info.CableID; break;
    case 7: info.ItemName = info.Title; break;
    default: info.ItemName.clear(); break;
    }
    return -1;
}

std::int16_t ReportState::GetReportFileParams(const QString& path, ReportFileParams& params) {
    const std::unique_ptr<model::TraceRecord> rec = ReadHeader(path);
    if (!rec) return 0;
    params.SpliceThreshold = rec->SpliceThreshold;
    params.ReflectionThreshold = rec->ReflThreshold;
    params.EndThreshold = rec->EndThreshold;
    params.IOR = rec->IOR;
    params.OrgLocation = model::ByteToStr(rec->OrgLocation);
    params.TermLocation = model::ByteToStr(rec->TermLocation);
    return -1;
}

QString ReportState::GetItemUsedName(std::int32_t id) const {
    if (id < 1 || id > 7) return QString();
    // Items 1 to 7 map to strings 6507 to 6513 above the language offset; item 3 is 6509.
    return platform::LoadResString(static_cast<int>(Ws.LangOffset) + 6506 + static_cast<int>(id));
}

}  // namespace report
