// What the program last knew of a trace's file on disk: its size,
// modification time, device and inode numbers and a digest of its bytes when
// the trace was read from it or written to it. Kept beside the record, keyed
// by the record and the path, so a save can tell that another program wrote
// over the file meanwhile. A record holds the
// identities of the paths it was read from or written to since its last read;
// a read starts it afresh, a copied record takes its source's.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

#include "model/trace_record.h"

namespace model {

struct FileIdentity {
    std::int64_t Size = -1;  // -1: no such file
    std::int64_t ModifiedNs = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Digest = 0;  // ContentDigest of the bytes read or written
    bool operator==(const FileIdentity&) const = default;
};

// A digest of a file's bytes, for telling within this process whether a
// file still holds the bytes read or written.
std::uint64_t ContentDigest(const void* data, std::size_t size);

// The identity of the file at the path now (Size -1 when there is none),
// without its digest.
FileIdentity IdentityOfFile(const QString& path);

// The record was read from its file (FilePathOf), which had this identity:
// what was kept for it before is dropped.
void RememberReadFile(const TraceRecord& rec, const FileIdentity& id);

// The record was written to its file, which now has this identity.
void RememberWrittenFile(const TraceRecord& rec, const FileIdentity& id);

// Whether the record's file exists and does not hold the bytes it held when
// it was read or last written. False when nothing is known of that file.
// Size, time and numbers all as known say it holds them without reading it;
// a file of the size known whose time or numbers differ (a stick mounted
// again, an identical copy put in its place, a file touched) is read and
// its digest tells, and when it holds those bytes its time and numbers now
// are kept for the next question.
bool FileChangedOnDisk(const TraceRecord& rec);

// After a whole record was copied over dest: dest takes src's identities.
void CopyFileIdentity(TraceRecord& dest, const TraceRecord& src);

// After src was written to its file: dest, a copy made before the write that
// names the same file, takes the identity written.
void TakeWrittenIdentity(TraceRecord& dest, const TraceRecord& src);

// Drops what is kept for the record (a record emptied or going away).
void ForgetFileIdentity(const TraceRecord& rec);

}  // namespace model
