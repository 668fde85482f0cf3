// The fibre-end view of a dispersion set: the member panel filled from the
// records, the members' fibre-end lines and numbers over the waveform, the
// choice of the current member, the invalid boxes and the file name labels
// that open files.
#pragma once

#include <QObject>
#include <cstdint>

#include "model/model_fwd.h"

namespace mainwindow {
class DispersionLayoutHost;
class DispersionViewHost;
class TraceDisplay;
}  // namespace mainwindow

namespace dispersion {

class FiberEndPanel;

class FiberEndView : public QObject {
    Q_OBJECT
public:
    // Connects the panel's controls. The window shows the traces, holds the
    // menus and the overlay the markers are drawn on.
    FiberEndView(model::Workspace& ws, mainwindow::TraceDisplay& display, mainwindow::DispersionLayoutHost& layout,
                 mainwindow::DispersionViewHost& host, FiberEndPanel& panel);

    // full 1 fills the whole panel, any other value only the current row's
    // fibre end; then the markers.
    void DispFiberEnd(int full);
    // The back buffer onto Wave, then the members' fibre-end lines, glyphs
    // and numbers.
    void DrawFiberEndMarkers();

    // Row r made the current member (the option's or a label's click).
    void OptWaveLength_Click(int r);
    // Row r's invalid box changed.
    void ChkInvalid_Click(int r);
    // The fibre-end layout's boxes from the records, under the automatic
    // setting: the handlers bring the records and the graph commands into
    // line without a redraw.
    void SetInvalidBoxes();
    // A set was opened: its first fibre-end view shows the whole set when the
    // view stored with it shows no point of any member.
    void SetOpened() { setOpened_ = true; }

private:
    void Highlight(int r);
    void ShowWholeSetWhenHidden();

    model::Workspace& ws_;
    mainwindow::TraceDisplay& display_;
    mainwindow::DispersionLayoutHost& layout_;
    mainwindow::DispersionViewHost& host_;
    FiberEndPanel& panel_;
    // Whether the option pressed was on already: its click then runs the
    // handler, as no toggle does.
    bool wasOn_ = false;
    bool setOpened_ = false;
};

}  // namespace dispersion
