// The trace graphs of a report job: a graph request (wavelength, direction,
// pair) becomes a picture file in the work folder of a workbook job or a
// graph in the next free cell of the printed page with its caption lines.
// The view of each graph is the one stored with its trace, worked out on a
// copy of the window's view scales; the window's current record and current
// slot are put back afterwards.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "reportrun/report_graph.h"
#include "view/core/view_scale.h"

namespace mainwindow {
struct MainSettingsState;
}

namespace reportrun {

class ReportPage;

// The caption values of one graph.
struct ReportWaveCaptionData {
    QString FiberName;
    QString FileNameA;
    QString FileNameB;
    QString HScaleText;
    QString VScaleText;
    QString HShiftText;
    QString VShiftText;
    QString RangeText;
    QString PulseWidthText;
    QString IorText;
};

// The name of a work-folder graph: TmpMetaFile_<w>_<nnnn>.png.
QString ReportWaveFileName(const QString& folder, std::int16_t w, std::int16_t n);

// The window's view scales as they are when asked, by value.
using ViewScalesSource = std::function<view::ViewScales()>;

class ReportGraphs {
public:
    // viewScales: the window's view scales, which each graph starts from as
    // a copy; none for a scale state of the graphs' own.
    ReportGraphs(report::ReportState& st, ReportPage& page, mainwindow::MainSettingsState& settings,
                 ViewScalesSource viewScales = {});

    report::ReportState& St;
    ReportPage& Page;
    mainwindow::MainSettingsState& Settings;
    // The picture in folder, the work folder of the workbook job (with or
    // without its trailing "/"); -1 written, 0 failed (also with no folder).
    std::int16_t MakeReportWaveMetaFile(const QString& folder, std::int16_t w, bool pair, std::int16_t n,
                                        std::int16_t direction);
    void PrintReportWave(std::int16_t w, bool pair, std::int32_t wavesPerPageIndex, std::int16_t direction);

    ReportWaveCaptionData GetReportWaveCaptionData(int slot, bool pair) const;
    void GetReportWaveCaption(int slot, WaveCaptionLines& lines, WaveCaptionNames& names, bool pair) const;
    void FitReportWaveCaptionFont(int slot, bool pair, std::int32_t wavesPerPageIndex);
    // Returns the box bottom plus four heights of "M".
    std::int32_t PrintReportWaveCaption(int slot, bool pair, std::int32_t left, std::int32_t top, std::int32_t right,
                                        std::int32_t bottom);

    QString FormatWaveRangeText(int slot) const;
    QString FormatWaveHScaleText(int slot) const;
    QString FormatWaveHShiftText(int slot) const;
    QString FormatWaveVScaleText(int slot) const;
    QString FormatWaveVShiftText(int slot) const;

    // The scales a graph starts from: a copy of the window's (with its scale
    // error report), or a scale state of the graphs' own.
    view::ViewScales StartScales() const;
    // The drawing context of a view's scale state and the print settings.
    WaveGraphContext Context(const view::ScaleStateBlock& scale) const;
    // The slot's record as its graph is drawn: its stored view fitted to the
    // scale tables.
    model::TraceRecord DrawnRecord(int slot) const;

private:
    // The texts of the view a graph is drawn with (DrawnRecord).
    QString HScaleText(int slot, const model::TraceRecord& drawn) const;
    QString HShiftText(int slot, const model::TraceRecord& drawn) const;
    QString VScaleText(const model::TraceRecord& drawn) const;
    // The scale line and the range line of a graph.
    QString ScaleLine(const ReportWaveCaptionData& d) const;
    QString RangeLine(const ReportWaveCaptionData& d) const;
    ViewScalesSource viewScales_;
};

}  // namespace reportrun
