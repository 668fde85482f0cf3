// The file library's result codes and the file kinds it reads and writes,
// shared by the library's front and its format readers and writers.
#pragma once

namespace tracefile {

// Result codes of the library; each has its message in the program.
enum FileError : int {
    kOk = 0,
    kErrFileSystem = -1,      // "Trouble occer in file system"
    kErrNoMedia = -2,         // "Media does not exist"
    kErrNoFile = -3,          // "File does not exist"
    kErrWriteProtected = -4,  // "Media write protected"
    kErrNoSpace = -5,         // "Media free area is not enough"
    kErrFileExists = -6,      // "file exists"
    kErrReadOnly = -7,        // "Read only file"
    kErrNoMemory = -8,        // "RAM free area is not enough"
    kErrNoSaveData = -9,      // "No save data"
    kErrInvalidPath = -10,    // "Path name is invalid"
    kErrDirExists = -11,      // "Directory exists"
    kErrNoDir = -12,          // "Directory does not exist"
    kErrPathTooLong = -13,    // "Too long path"
    kErrNotReadable = -16,    // "File not readable"
    // "Permission denied.": the folder refuses the new file written there.
    kErrFolderNotWritable = -17,
};

// File kinds this library reads and writes.
inline constexpr int kKindDatPrint = 1;
inline constexpr int kKindDat = 4;
inline constexpr int kKindSor = 5;
inline constexpr int kKindSorState = 13;
// A member of a four-wavelength dispersion set read from one ".dat" file.
inline constexpr int kKindDispersionMember = 10;
// A dispersion set file (".cdm").
inline constexpr int kKindDispersionSet = 12;

// Most traces one ".dat" file holds (one multi-wavelength group).
inline constexpr int kMaxDatTraces = 4;

}  // namespace tracefile
