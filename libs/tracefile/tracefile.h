// The file library: reads and writes trace files into the records and point
// rows registered with the data library.
//
// Formats:
//  - ".sor" (SR-4731): versions 1 and 2 are read, version 2 is written. Blocks
//    this library does not know are kept in memory for the slot the trace was
//    read into (a later read into that slot replaces them) and written again
//    when the same trace is saved as ".sor".
//  - ".dat": the program's own container of one to four whole records with
//    their point rows, protected by a CRC-32.
//
// Positions of a ".sor" trace: the points, the events with their markers,
// the landmarks and the summary markers lie on one axis, positions from the
// instrument's front panel. The first point lies at the acquisition offset;
// the file's zero point, from which its event, marker and landmark times
// count (the user offset: the end of a launch fibre), becomes ZeroOffset,
// so that distances from the zero offset are the distances the file gives.
// The writer inverts this: the user offset is written from ZeroOffset and
// every time counted from it. (One writer of re-saved files counts its
// offsets differently; sor_reader.cpp handles it.)
//
// File kinds set in TraceRecord::FileKind after a read and accepted by the
// writers: 4 ".dat" trace, 1 ".dat" print-mode trace, 5 ".sor" trace,
// 13 ".sor" written by this program with a block that carries the record's
// analysis state (markers, view, landmarks, comments, thresholds), so that
// reading it back restores that state.
//
// Bytes of the record's reserved stretches owned by this library (the
// program passes them through):
//  - TraceRecord +27320..+27447: the ".sor" header values the record has no
//    field for (fibre type, units, offsets in file units, summary markers),
//    the checksum state of the last read and the key of the kept blocks;
//  - TraceRecord::DateTime[3] (+974): seconds of the measurement time;
//  - EventEntry +2..+3 (event code letters), +30..+31 (loss technique),
//    +36..+39 (attenuation of the lead-in fibre as stored in the file);
//  - the number-part pairs (16-bit start, 16-bit length) in the last four
//    bytes of three text fields: Cable ID +416/+418, Fiber ID +480/+482,
//    Title +712/+714. Every read (DataFileRead, c_preview, c_prereport)
//    fills them with NumberPart over the text: 60 bytes of Cable ID and
//    Fiber ID, 33 bytes of Title.
#pragma once

#include <cstdint>

#include "libs/tracefile/file_codes.h"
#include "model/cd_data.h"
#include "model/trace_record.h"

namespace tracefile {

// Reads the file named by rec.FileDir and the record's whole file name
// (model::FileNameOf) into the record and the point rows registered with it
// in the data library. The record keeps its
// FileName, FileDir and SlotWords; everything else comes from the file. On
// an error the record and rows are left as they were.
// 0 = read; negative = FileError. A record that is not registered with the
// data library gives kErrFileSystem (-1): there are no rows to read into.
// A ".dat" file with several traces: when the record's slot s (0..7) follows
// slot s - 1 that was just read from the same file, the next trace of the
// file is read, else the first one; so the traces of a group land in
// consecutive slots.
int DataFileRead(model::TraceRecord& rec);

// Writes the record and its registered rows to rec.FileDir and its whole
// file name as a file of the given kind (1, 4, 5 or 13). The file is written beside the
// target under a temporary name and renamed over it only when complete.
// 0 = written; negative = FileError (kErrNoSaveData for a record that is not
// registered or a kind this library does not write; kErrWriteProtected for a
// read-only medium).
int DataFileWrite(model::TraceRecord& rec, int kind);

// Writes the traces of the slots 0..7 whose flag is 1 (at most four). Kinds
// 1 and 4: one ".dat" holding them all, under the folder and name of the
// first flagged slot; kind 10 (exactly four traces) the same, marked as the
// members of a dispersion set. Kinds 5 and 13: each trace to its own ".sor" file under
// its own folder and name (a ".sor" file holds one trace). `one` is the
// constant 1 the program passes. Results as DataFileWrite.
int DataFileWriteM(int kind, int one, const std::uint8_t flags[8]);

// Reads the dispersion set file named by the record of slot 0..7 into the
// slots 0..3 and `settings`. Each member gets FileKind 12 and the file's
// folder and name; what the program indexes with is corrected: a formula
// outside 0..2 and a reference or current member outside 0..3 become 0, a
// cursor that is not finite or outside 1250..1700 nm becomes 1550, DispOn
// other than 0 and 1 becomes 1. 0 = read; -16 for a file that is not a whole
// set; -1 when one of the slots 0..3 is not registered.
int DataFileReadCDM(model::CDData& settings, int slot);

// Writes the slots 0..3 (count must be 4) as a dispersion set file to slot
// 0's folder and name, with the settings; slot 0's record takes the formula
// and reference member as its CDAproxFormula and CDRefWave first.
int DataFileWriteCDM(int count, const model::CDData& settings);

// Header-only read of the named file (folder and name as NUL-terminated
// UTF-8 bytes, at most 516). Fills FileKind, HasWaveData, PointCount, Title,
// Wavelength, AcqRange and the pulse width together with the other header
// fields; the point rows are not touched. The record need not be registered.
// -16 = not readable (also for a missing file, so callers that only test
// -16 skip it); 0 = read.
int c_preview(const char* path, model::TraceRecord& rec);

// Header-only read as c_preview, for the report check: -3 = no such file,
// -1 = file-system trouble, -16 = not a readable trace file, 0 = read.
int c_prereport(const char* path, model::TraceRecord& rec);

// The number part of a header text (a fibre's running number): the last run
// of ASCII digits of the text's bytes up to the first 0 within width, at most
// its last 7 digits, as a 0-based byte start and a length; 0, 0 when the
// text has no digit.
void NumberPart(const char* text, int width, std::int16_t& start, std::int16_t& length);

// Number of traces in the named file (1 for ".sor"; 1..4 for ".dat"), or a
// negative FileError. The open dialog uses it to give every trace of a
// multi-wavelength file its own slot.
int DataFileTraceCount(const char* path);

// The trace of slot number src (0..203) was copied to slot number dest: dest
// now keeps the ".sor" blocks kept for src's trace, so that they are saved
// with the copy even after src is read again (destination first).
void KeptBlocksCopy(int dest, int src);

// Copies both point rows of one trace (destination first).
void WaveDataCopy(std::uint16_t* dest16, std::int32_t* dest32, const std::uint16_t* src16, const std::int32_t* src32);

}  // namespace tracefile
