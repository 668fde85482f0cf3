// The fixed-layout record of one trace, shared byte for byte with the trace
// libraries (file, data, analysis, measurement and drawing). Every offset,
// width and reserved stretch is part of the interface; the static_asserts at
// the end pin each named field. A record also owns the whole file name held
// beside its name field (file_name_field.h): copying a record copies it,
// and it goes with the record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace model {

// Marks a missing value in positions, levels, losses and report values.
inline constexpr std::int32_t kNoValue = 2147483647;

inline constexpr int kMaxEvents = 99;
inline constexpr int kMaxLandmarks = 99;
inline constexpr int kMaxSegments = 100;
inline constexpr int kMaxPulseWidths = 8;
// Points in each point row of a slot (indexes 0..50000).
inline constexpr int kPointRowLength = 50001;

#pragma pack(push, 1)

struct PulseWidthEntry {
    std::int32_t PulseWidth;   // ns
    std::int32_t DataSpacing;  // position units x 10,000: the time of 10,000 points
    std::int32_t PointCount;   // data points taken with this pulse width
};

struct EventEntry {
    std::int16_t EventNo;  // 1-based
    std::uint8_t Reserved2[2];
    std::int32_t SpliceLoss;     // 0.001 dB; kNoValue = none
    std::int32_t ReturnLoss;     // 0.001 dB; kNoValue = none
    std::int32_t SectionLoss;    // 0.001 dB, section before the event
    std::int32_t SectionLength;  // position units
    std::int32_t CumLoss;        // 0.001 dB from the fibre start
    std::int32_t SpliceError;    // 0.001 dB; kNoValue = none
    std::int16_t EventType;      // 0..5, 4 = fibre end
    std::uint8_t Reserved30[2];
    std::int32_t AuxValue1;
    std::uint8_t Reserved36[4];
    std::int32_t AuxValue2;
    std::int32_t Height;       // reflection height, 0.001 dB
    std::int32_t Position[6];  // event position, then the marker set ("*", X1, X2, X3, X4, V)
    std::int16_t EditMark;
    std::int16_t GhostFlag;
    std::int16_t GroupFlag;
    std::int16_t CommentFlag;
    char Comment[62];
    std::uint8_t Reserved142[2];
    std::int32_t LandmarkPos;
    char LandmarkCode[2];
    std::int16_t LandmarkNo;  // 1-based, 0 = none
};

struct LandmarkEntry {
    std::int16_t LandmarkNo;
    char Code[2];
    std::uint8_t Reserved4[4];
    std::int32_t Position;
    std::int16_t EventNo;  // 1-based
    std::uint8_t Reserved14[2];
    std::int32_t Longitude;  // deg x 1e6 + min x 1e4 + sec x 100
    std::int32_t Latitude;
    std::int32_t CorrFactor;  // x100
    std::int32_t SheathIn;
    std::int32_t SheathOut;
    char SheathUnit[4];  // the field ends where MFD begins
    std::int32_t MFD;    // x10, um
    char Comment[60];
};

struct AutoZoomResult {
    std::int32_t Length;          // position units; kNoValue = none
    std::int32_t Loss;            // 0.001 dB
    std::int32_t LossOverLength;  // 0.001 dB
    std::uint8_t Reserved12[36];
};

struct LossResultBlock {
    std::int32_t Distance;     // between the two loss markers, position units
    std::int32_t Loss;         // 0.001 dB; kNoValue = none
    std::int32_t LossPerDist;  // loss per base distance unit x1000
    std::int16_t TORLState;    // 0 none, 2 bound, other = value
    std::uint8_t Reserved14[2];
    std::int32_t TORL;  // 0.001 dB; kNoValue = none
};

struct SpliceResultBlock {
    std::int32_t SpliceLoss;  // 0.001 dB
    std::int32_t ReturnLoss;  // 0.001 dB
    std::int16_t BoundFlag;   // non-zero = return loss or height is a bound
    std::uint8_t Reserved10[2];
    std::int32_t Height;    // 0.001 dB
    std::int32_t LossX1X2;  // 0.001 dB; kNoValue = none
    std::int32_t LossX3X4;  // 0.001 dB
};

struct SamplingSegment {
    double Interval;  // positions per data point
    std::int32_t FirstPoint;
    std::int32_t LastPoint;
    std::int32_t FirstPos;
    std::int32_t LastPos;
};

struct SamplingTable {
    std::int32_t SegmentCount;  // 1..100
    std::uint8_t Reserved4[4];
    SamplingSegment Segments[kMaxSegments];
};

struct TraceRecordFields {
    char FileName[48];
    char LanguageCode[4];
    char DataFlag[4];
    char Operator[60];
    char Owner[60];
    char Customer[60];
    char OrgLocation[60];
    char TermLocation[60];
    char CableID[64];
    char FiberID[64];
    char CableCode[64];
    char Comment[120];
    std::int32_t Wavelength;  // nm
    std::int32_t ZeroOffset;  // position
    char Title[40];
    char SupplierName[32];
    char MainframeID[20];
    char MainframeSN[20];
    char ModuleID[20];
    char ModuleSN[20];
    char SoftwareRev[20];
    char OtherInfo[120];
    std::int16_t DateTime[6];  // day, month, year, reserved, hour, minute
    std::uint8_t Reserved980[8];
    std::int32_t ActualWavelength;  // 0.001 nm
    std::int32_t StartPos;
    std::int32_t EndPos;
    std::int32_t PointStep;
    std::int16_t PulseWidthMode;
    std::uint8_t Reserved1006[2];
    std::int32_t PulseWidth;  // ns
    std::int32_t PulseWidthCount;
    PulseWidthEntry PulseWidths[kMaxPulseWidths];
    std::int32_t Averages;
    std::int32_t AverageTime;  // s
    std::int16_t AcqRangeMode;
    std::uint8_t Reserved1122[2];
    std::int32_t AcqRange;
    std::int32_t FrontPanelOffset;
    std::int32_t NoiseFloor;
    std::int32_t NoiseFloorScale;
    std::int32_t PowerOffset;
    std::int32_t SpliceThreshold;
    std::int32_t ReflThreshold;
    std::int32_t EndThreshold;
    std::int16_t EventCount;
    std::uint8_t Reserved1158[2];
    std::int32_t FiberEndPos;
    std::int32_t TotalLoss;
    std::int16_t TORLFlag;  // 0 none, 1 value, 2 bound
    std::uint8_t Reserved1170[2];
    std::int32_t TotalReturnLoss;
    EventEntry Events[kMaxEvents];
    std::uint8_t Reserved16224[16];
    std::int32_t LandmarkCount;
    LandmarkEntry Landmarks[kMaxLandmarks];
    std::int32_t PointCount;
    std::uint8_t Reserved26544[166];
    std::int16_t AnalysisMode;  // 1 event analysis, 2 marker measurement
    std::int16_t FixedEvents;
    std::uint8_t Reserved26714[6];
    std::int32_t IOR;  // x 1,000,000
    std::uint8_t Reserved26724[16];
    std::int32_t WarnLimits[8];
    std::int32_t WarnSwitches[8];
    std::int32_t BSL;
    std::uint8_t Reserved26808[4];
    std::int32_t BackscatterRef;
    std::int32_t BackscatterCoef;
    std::uint8_t Reserved26820[4];
    std::int16_t MarkerMode;  // 0 none, 1 splice & RL, 2 loss & TORL, 3 auto zoom
    std::uint8_t Reserved26826[2];
    std::int32_t HScale;     // positions per division
    std::int32_t VScale;     // 0.001 dB per division
    std::int32_t ViewStart;  // position at the left edge
    std::int32_t VOffset;    // 0.001 dB
    std::uint8_t Reserved26844[16];
    std::int16_t HasWaveData;
    std::int16_t CurEvent;  // 1-based, 0 = none
    std::int16_t SingleReflColumn;
    std::int16_t LossMethod;  // 0 LSA, 1 2PA
    std::uint8_t Reserved26868[2];
    std::int16_t CurMarker;   // 0..5
    std::int32_t Markers[6];  // "*", X1, X2, X3, X4, V
    std::int16_t AttenuatorMode;
    std::uint8_t Reserved26898[10];
    std::int16_t Attenuator;  // 0.001 dB
    std::uint8_t Reserved26910[538];
    AutoZoomResult AutoZoomResults[2];
    LossResultBlock LossResult;
    std::uint8_t Reserved27564[20];
    SpliceResultBlock SpliceResult;
    std::uint8_t Reserved27608[32];
    std::int16_t PoorLaunch;
    std::uint8_t Reserved27642[8];
    std::int16_t FileKind;
    std::int32_t SlotWords[2];  // belong to the data-library slot, never copied
    std::uint8_t Reserved27660[12];
    std::int16_t VStartMode;
    std::uint8_t Reserved27674[2];
    char OpticalUnit[80];
    std::int16_t SingleModeFiber;
    std::uint8_t Reserved27758[38];
    char FileDir[256];
    std::int16_t EditOp;  // 0 add, 1 delete, 2 move, 3 change kind
    std::uint8_t Reserved28054[2];
    std::int16_t LimitFlag;      // -1 marked, 0 not
    std::int16_t SavedAnalysis;  // 4 event table, 5 auto zoom, 7 marker measurement
    std::uint8_t Reserved28060[4];
    SamplingTable Sampling;
    std::int32_t SmpStart;
    std::int32_t SmpEnd;
    std::int32_t SmpRes;
    std::int16_t MeasMethod;  // 0 return loss, 1 reflection height
    std::int16_t DeviceCode;
    std::uint8_t Reserved30488[4];
    double CDMarker;
    std::uint8_t Reserved30500[8];
    std::uint8_t CDAproxFormula;
    std::uint8_t CDRefWave;
    std::uint8_t Reserved30510[8];
    std::uint8_t CDCurSlot;
    std::uint8_t Reserved30519[165];
    std::int16_t DispOn;
    std::uint8_t Reserved30686[10];
};

#pragma pack(pop)

// The record of one trace: its fields, and what is kept beside them: the
// whole file name when the name field holds only its cut, and the identities
// of the files it was read from or written to. A copy or an assignment takes
// the source's with its bytes, so that no record made from another answers
// with a name or a file that is not its own; they are dropped with the
// record. Made without a value it is not written (its memory may
// be pages that read as zeros); `TraceRecord{}` is all zeros.
struct TraceRecord : TraceRecordFields {
    TraceRecord() = default;
    TraceRecord(const TraceRecord& other);
    TraceRecord& operator=(const TraceRecord& other);
    ~TraceRecord();
};

// Zeros the record, dropping its whole file name and file identities.
void EmptyRecord(TraceRecord& rec);

// The record becomes a record's bytes kept elsewhere (a file's): its name
// field is then theirs, and its whole file name and file identities are
// dropped.
void LoadRecordBytes(TraceRecord& rec, const void* bytes);

inline constexpr std::size_t kTraceRecordSize = 30696;

static_assert(sizeof(PulseWidthEntry) == 12);
static_assert(sizeof(EventEntry) == 152);
static_assert(sizeof(LandmarkEntry) == 104);
static_assert(sizeof(AutoZoomResult) == 48);
static_assert(sizeof(LossResultBlock) == 20);
static_assert(sizeof(SpliceResultBlock) == 24);
static_assert(sizeof(SamplingSegment) == 24);
static_assert(sizeof(SamplingTable) == 2408);
static_assert(sizeof(TraceRecord) == kTraceRecordSize && sizeof(TraceRecordFields) == kTraceRecordSize);

#define QL_AT(T, f, o) static_assert(offsetof(T, f) == (o), #T "." #f " offset")
QL_AT(EventEntry, EventNo, 0);
QL_AT(EventEntry, SpliceLoss, 4);
QL_AT(EventEntry, ReturnLoss, 8);
QL_AT(EventEntry, SectionLoss, 12);
QL_AT(EventEntry, SectionLength, 16);
QL_AT(EventEntry, CumLoss, 20);
QL_AT(EventEntry, SpliceError, 24);
QL_AT(EventEntry, EventType, 28);
QL_AT(EventEntry, AuxValue1, 32);
QL_AT(EventEntry, AuxValue2, 40);
QL_AT(EventEntry, Height, 44);
QL_AT(EventEntry, Position, 48);
QL_AT(EventEntry, EditMark, 72);
QL_AT(EventEntry, GhostFlag, 74);
QL_AT(EventEntry, GroupFlag, 76);
QL_AT(EventEntry, CommentFlag, 78);
QL_AT(EventEntry, Comment, 80);
QL_AT(EventEntry, LandmarkPos, 144);
QL_AT(EventEntry, LandmarkCode, 148);
QL_AT(EventEntry, LandmarkNo, 150);

QL_AT(LandmarkEntry, LandmarkNo, 0);
QL_AT(LandmarkEntry, Code, 2);
QL_AT(LandmarkEntry, Position, 8);
QL_AT(LandmarkEntry, EventNo, 12);
QL_AT(LandmarkEntry, Longitude, 16);
QL_AT(LandmarkEntry, Latitude, 20);
QL_AT(LandmarkEntry, CorrFactor, 24);
QL_AT(LandmarkEntry, SheathIn, 28);
QL_AT(LandmarkEntry, SheathOut, 32);
QL_AT(LandmarkEntry, SheathUnit, 36);
QL_AT(LandmarkEntry, MFD, 40);
QL_AT(LandmarkEntry, Comment, 44);

QL_AT(LossResultBlock, Distance, 0);
QL_AT(LossResultBlock, Loss, 4);
QL_AT(LossResultBlock, LossPerDist, 8);
QL_AT(LossResultBlock, TORLState, 12);
QL_AT(LossResultBlock, TORL, 16);
QL_AT(SpliceResultBlock, SpliceLoss, 0);
QL_AT(SpliceResultBlock, ReturnLoss, 4);
QL_AT(SpliceResultBlock, BoundFlag, 8);
QL_AT(SpliceResultBlock, Height, 12);
QL_AT(SpliceResultBlock, LossX1X2, 16);
QL_AT(SpliceResultBlock, LossX3X4, 20);

QL_AT(SamplingSegment, Interval, 0);
QL_AT(SamplingSegment, FirstPoint, 8);
QL_AT(SamplingSegment, LastPoint, 12);
QL_AT(SamplingSegment, FirstPos, 16);
QL_AT(SamplingSegment, LastPos, 20);
QL_AT(SamplingTable, SegmentCount, 0);
QL_AT(SamplingTable, Segments, 8);

QL_AT(TraceRecord, FileName, 0);
QL_AT(TraceRecord, LanguageCode, 48);
QL_AT(TraceRecord, DataFlag, 52);
QL_AT(TraceRecord, Operator, 56);
QL_AT(TraceRecord, Owner, 116);
QL_AT(TraceRecord, Customer, 176);
QL_AT(TraceRecord, OrgLocation, 236);
QL_AT(TraceRecord, TermLocation, 296);
QL_AT(TraceRecord, CableID, 356);
QL_AT(TraceRecord, FiberID, 420);
QL_AT(TraceRecord, CableCode, 484);
QL_AT(TraceRecord, Comment, 548);
QL_AT(TraceRecord, Wavelength, 668);
QL_AT(TraceRecord, ZeroOffset, 672);
QL_AT(TraceRecord, Title, 676);
QL_AT(TraceRecord, SupplierName, 716);
QL_AT(TraceRecord, MainframeID, 748);
QL_AT(TraceRecord, MainframeSN, 768);
QL_AT(TraceRecord, ModuleID, 788);
QL_AT(TraceRecord, ModuleSN, 808);
QL_AT(TraceRecord, SoftwareRev, 828);
QL_AT(TraceRecord, OtherInfo, 848);
QL_AT(TraceRecord, DateTime, 968);
QL_AT(TraceRecord, ActualWavelength, 988);
QL_AT(TraceRecord, StartPos, 992);
QL_AT(TraceRecord, EndPos, 996);
QL_AT(TraceRecord, PointStep, 1000);
QL_AT(TraceRecord, PulseWidthMode, 1004);
QL_AT(TraceRecord, PulseWidth, 1008);
QL_AT(TraceRecord, PulseWidthCount, 1012);
QL_AT(TraceRecord, PulseWidths, 1016);
QL_AT(TraceRecord, Averages, 1112);
QL_AT(TraceRecord, AverageTime, 1116);
QL_AT(TraceRecord, AcqRangeMode, 1120);
QL_AT(TraceRecord, AcqRange, 1124);
QL_AT(TraceRecord, FrontPanelOffset, 1128);
QL_AT(TraceRecord, NoiseFloor, 1132);
QL_AT(TraceRecord, NoiseFloorScale, 1136);
QL_AT(TraceRecord, PowerOffset, 1140);
QL_AT(TraceRecord, SpliceThreshold, 1144);
QL_AT(TraceRecord, ReflThreshold, 1148);
QL_AT(TraceRecord, EndThreshold, 1152);
QL_AT(TraceRecord, EventCount, 1156);
QL_AT(TraceRecord, FiberEndPos, 1160);
QL_AT(TraceRecord, TotalLoss, 1164);
QL_AT(TraceRecord, TORLFlag, 1168);
QL_AT(TraceRecord, TotalReturnLoss, 1172);
QL_AT(TraceRecord, Events, 1176);
QL_AT(TraceRecord, LandmarkCount, 16240);
QL_AT(TraceRecord, Landmarks, 16244);
QL_AT(TraceRecord, PointCount, 26540);
QL_AT(TraceRecord, AnalysisMode, 26710);
QL_AT(TraceRecord, FixedEvents, 26712);
QL_AT(TraceRecord, IOR, 26720);
QL_AT(TraceRecord, WarnLimits, 26740);
QL_AT(TraceRecord, WarnSwitches, 26772);
QL_AT(TraceRecord, BSL, 26804);
QL_AT(TraceRecord, BackscatterRef, 26812);
QL_AT(TraceRecord, BackscatterCoef, 26816);
QL_AT(TraceRecord, MarkerMode, 26824);
QL_AT(TraceRecord, HScale, 26828);
QL_AT(TraceRecord, VScale, 26832);
QL_AT(TraceRecord, ViewStart, 26836);
QL_AT(TraceRecord, VOffset, 26840);
QL_AT(TraceRecord, HasWaveData, 26860);
QL_AT(TraceRecord, CurEvent, 26862);
QL_AT(TraceRecord, SingleReflColumn, 26864);
QL_AT(TraceRecord, LossMethod, 26866);
QL_AT(TraceRecord, CurMarker, 26870);
QL_AT(TraceRecord, Markers, 26872);
QL_AT(TraceRecord, AttenuatorMode, 26896);
QL_AT(TraceRecord, Attenuator, 26908);
QL_AT(TraceRecord, AutoZoomResults, 27448);
QL_AT(TraceRecord, LossResult, 27544);
QL_AT(TraceRecord, SpliceResult, 27584);
QL_AT(TraceRecord, PoorLaunch, 27640);
QL_AT(TraceRecord, FileKind, 27650);
QL_AT(TraceRecord, SlotWords, 27652);
QL_AT(TraceRecord, VStartMode, 27672);
QL_AT(TraceRecord, OpticalUnit, 27676);
QL_AT(TraceRecord, SingleModeFiber, 27756);
QL_AT(TraceRecord, FileDir, 27796);
QL_AT(TraceRecord, EditOp, 28052);
QL_AT(TraceRecord, LimitFlag, 28056);
QL_AT(TraceRecord, SavedAnalysis, 28058);
QL_AT(TraceRecord, Sampling, 28064);
QL_AT(TraceRecord, SmpStart, 30472);
QL_AT(TraceRecord, SmpEnd, 30476);
QL_AT(TraceRecord, SmpRes, 30480);
QL_AT(TraceRecord, MeasMethod, 30484);
QL_AT(TraceRecord, DeviceCode, 30486);
QL_AT(TraceRecord, CDMarker, 30492);
QL_AT(TraceRecord, CDAproxFormula, 30508);
QL_AT(TraceRecord, CDRefWave, 30509);
QL_AT(TraceRecord, CDCurSlot, 30518);
QL_AT(TraceRecord, DispOn, 30684);
#undef QL_AT

// Position to point index through the sampling table: the first segment whose
// LastPos is not below the position, rounded half to even, then clamped to
// 0 .. PointCount - 1 so the index can always be used on the point rows.
std::int32_t PosToPointIndex(const TraceRecord& rec, std::int32_t position);

}  // namespace model
