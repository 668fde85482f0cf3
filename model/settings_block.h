// The fixed-layout settings record, shared byte for byte with the settings
// library: 1,188 bytes, little-endian, 16-bit Integers, 32-bit Longs, UTF-8
// text fields ended by a 0 byte when shorter than the field. Flags hold -1
// for on and 0 for off unless noted; check-box fields hold 0 or 1. A block of
// zeros is a usable set of settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace model {

inline constexpr int kNotesLines = 5;
inline constexpr int kNotesLineLength = 80;
inline constexpr int kLimitCount = 8;

#pragma pack(push, 1)

struct SettingsBlock {
    char IniPath[256];                // full path of the settings file
    std::int16_t DistUnit;            // 0 km, 1 m, 2 kf, 3 ft, 4 mi
    std::int16_t LevelResolution;     // 0 = 0.01 dB, 1 = 0.001 dB
    std::int16_t CursorMode;          // 0 Select Marker, 1 All Marker
    std::int16_t DateFormat;          // 0 D-M-Y, 1 M-D-Y, 2 Y-M-D
    char DataDrive[4];                // drive of the data folder: empty here (ClearDataDrive)
    char DataFolder[260];             // last data folder chosen in a trace-file dialog
    std::int16_t TextHeader;          // text output: header block (0/1)
    std::int16_t TextEventData;       // text output: event data (0/1)
    std::int16_t TextWaveform;        // text output: waveform points (0/1)
    std::int16_t PrintFormat;         // 0 results and graphics, 1 results, 2 graphics
    std::int16_t PrintNotes;          // (0/1)
    std::int16_t PrintHeader;         // (0/1)
    std::int16_t PrintEventComments;  // (0/1)
    std::int16_t PrintLandmark;       // (0/1)
    char Notes[kNotesLines][kNotesLineLength];
    std::int32_t MainFormLeft;  // twips
    std::int32_t MainFormTop;   // twips
    std::int32_t Reserved952[2];
    std::int32_t FullWaveLeft;
    std::int32_t FullWaveTop;
    std::int32_t FullWaveWidth;
    std::int32_t FullWaveHeight;
    std::int32_t DiffWaveLeft;
    std::int32_t DiffWaveTop;
    std::int32_t DiffWaveWidth;
    std::int32_t DiffWaveHeight;
    std::int32_t EventWinLeft;
    std::int32_t EventWinTop;
    std::int32_t Reserved1000[2];
    std::int32_t LMinfoLeft;
    std::int32_t LMinfoTop;
    std::int32_t Reserved1016[2];
    std::int16_t GraphColor[2];    // [0] printing, [1] copying: 0 b/w, 1 colour on grey, 2 colour on white
    std::int16_t GraphMarker[2];   // markers on the picture, [0] printing, [1] copying
    std::int16_t GraphXMarker[2];  // 'x' event marks, [0] printing, [1] copying
    std::int16_t PrintEventNo;
    std::int16_t CopyScaleLabel;
    std::int16_t SpliceMinus[2];   // [0] clipboard text, [1] text output
    char CantCalcText[2][10];      // [0] clipboard text, [1] text output
    char FiberEndText[2][10];      // [0] clipboard text, [1] text output
    std::int16_t EventMark[2];     // [0] clipboard text, [1] text output
    std::int16_t PrintFileName;    // 0 with path, 1 name only, 2 none
    std::int16_t TLossStart;       // 0 from 0, 1 from the first event, 2 each event
    std::int16_t TLossConnection;  // bit 1 front-end, bit 2 back-end connection loss
    char TLossName[20];            // caption of the total-loss column
    std::int16_t ShortCutAction;   // -1 single click opens a label's dialog, 0 double click
    std::int16_t AdjustWidth;      // points averaged by the vertical adjust, 1..99
    std::int16_t AverageLossItem;  // -1 total return loss, 0 average loss
    std::int16_t SpliceErrorOut;   // bits: 1 print, 2 text output, 4 clipboard
    std::uint8_t Reserved1122[2];
    std::int32_t Limit100[kLimitCount];  // pass/fail limits, 0.001 dB
    std::int16_t LimitOn;                // bit i enables Limit100(i); bit 8 includes the fibre end
    std::int16_t WindowSize;             // 0 Small, 1 Medium, 2 Large
    char Language[4];                    // "JA" Japanese, anything else English
    char TitleIcon[12];                  // pointer picture over the title labels
    char CondIcon[12];                   // pointer picture over the condition labels
};

#pragma pack(pop)

inline constexpr std::size_t kSettingsBlockSize = 1188;
static_assert(sizeof(SettingsBlock) == kSettingsBlockSize);

#define QL_SB_AT(f, o) static_assert(offsetof(SettingsBlock, f) == (o), "SettingsBlock." #f " offset")
QL_SB_AT(IniPath, 0);
QL_SB_AT(DistUnit, 256);
QL_SB_AT(LevelResolution, 258);
QL_SB_AT(CursorMode, 260);
QL_SB_AT(DateFormat, 262);
QL_SB_AT(DataDrive, 264);
QL_SB_AT(DataFolder, 268);
QL_SB_AT(TextHeader, 528);
QL_SB_AT(TextEventData, 530);
QL_SB_AT(TextWaveform, 532);
QL_SB_AT(PrintFormat, 534);
QL_SB_AT(PrintNotes, 536);
QL_SB_AT(PrintHeader, 538);
QL_SB_AT(PrintEventComments, 540);
QL_SB_AT(PrintLandmark, 542);
QL_SB_AT(Notes, 544);
QL_SB_AT(MainFormLeft, 944);
QL_SB_AT(MainFormTop, 948);
QL_SB_AT(Reserved952, 952);
QL_SB_AT(FullWaveLeft, 960);
QL_SB_AT(FullWaveTop, 964);
QL_SB_AT(FullWaveWidth, 968);
QL_SB_AT(FullWaveHeight, 972);
QL_SB_AT(DiffWaveLeft, 976);
QL_SB_AT(DiffWaveTop, 980);
QL_SB_AT(DiffWaveWidth, 984);
QL_SB_AT(DiffWaveHeight, 988);
QL_SB_AT(EventWinLeft, 992);
QL_SB_AT(EventWinTop, 996);
QL_SB_AT(Reserved1000, 1000);
QL_SB_AT(LMinfoLeft, 1008);
QL_SB_AT(LMinfoTop, 1012);
QL_SB_AT(Reserved1016, 1016);
QL_SB_AT(GraphColor, 1024);
QL_SB_AT(GraphMarker, 1028);
QL_SB_AT(GraphXMarker, 1032);
QL_SB_AT(PrintEventNo, 1036);
QL_SB_AT(CopyScaleLabel, 1038);
QL_SB_AT(SpliceMinus, 1040);
QL_SB_AT(CantCalcText, 1044);
QL_SB_AT(CantCalcText[1], 1054);
QL_SB_AT(FiberEndText, 1064);
QL_SB_AT(FiberEndText[1], 1074);
QL_SB_AT(EventMark, 1084);
QL_SB_AT(PrintFileName, 1088);
QL_SB_AT(TLossStart, 1090);
QL_SB_AT(TLossConnection, 1092);
QL_SB_AT(TLossName, 1094);
QL_SB_AT(ShortCutAction, 1114);
QL_SB_AT(AdjustWidth, 1116);
QL_SB_AT(AverageLossItem, 1118);
QL_SB_AT(SpliceErrorOut, 1120);
QL_SB_AT(Reserved1122, 1122);
QL_SB_AT(Limit100, 1124);
QL_SB_AT(LimitOn, 1156);
QL_SB_AT(WindowSize, 1158);
QL_SB_AT(Language, 1160);
QL_SB_AT(TitleIcon, 1164);
QL_SB_AT(CondIcon, 1176);
#undef QL_SB_AT

// Where a data folder is remembered, its drive goes with it. A folder here
// begins with "/" and names its volume itself, so the drive stays empty: the
// folder's first two bytes ("/t" of "/tmp/...") are no drive.
inline void ClearDataDrive(SettingsBlock& ini) { std::memset(ini.DataDrive, 0, sizeof ini.DataDrive); }

}  // namespace model
