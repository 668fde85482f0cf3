// What a subsystem may ask of the main window. The main window implements
// it; a subsystem's tests use RecordingShell instead of a window.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QPrinter;
class QWidget;

namespace ui {
struct FloatingWindows;
}
namespace view {
struct ViewScales;
struct EventOrderState;
}  // namespace view

namespace mainwindow {

class Shell {
public:
    virtual ~Shell() = default;
    // The full refresh after traces were loaded or another one selected, and
    // the screen refresh it ends with.
    virtual void WaveDisplay() = 0;
    virtual void DispScreen() = 0;
    virtual void SetMenuState() = 0;
    virtual void SetCaption() = 0;
    // The analysis of the state in effect on the current trace, with its refresh.
    virtual void Exec_Measurement() = 0;
    virtual void SelectEventRow() = 0;
    // Fills the event table with the multi-fibre event list of the item chosen.
    virtual void DispEventTable100() = 0;
    virtual void AllWaveClear(std::int16_t flg) = 0;
    // Redraws the waveform's overlay (0: all of it).
    virtual void RefreshWave(std::int16_t target) = 0;
    // The event table's popup menu at the mouse.
    virtual void ShowPopupMenu() = 0;
    // The mouse moved over the dispersion graph's frame.
    virtual void FrmGraph_MouseMove() = 0;
    // The floating windows' registry, and the pair that takes the open ones
    // out of the top layer around a modal window and back.
    virtual ui::FloatingWindows& FloatingWindowRegistry() = 0;
    virtual void ChildWinNoTopMost() = 0;
    virtual void ChildWinTopMost() = 0;
    // The parent of the subsystems' dialogs, and the program's printer.
    virtual QWidget* DialogParent() = 0;
    virtual QPrinter* Printer() = 0;

    // ---- What the analysis dialogs read and set beside the workspace ----
    // The view's scales of the current trace (its cursor grid and shift
    // ranges; the shift dialog moves the view through them), the event order
    // the event table shows, and the cursor's position.
    virtual view::ViewScales& TraceScales() = 0;
    virtual const view::EventOrderState& TraceEvents() = 0;
    virtual std::int32_t CursorPos() = 0;
    // The working display settings kept beside the workspace's units.
    virtual std::int16_t& CursorModeSetting() = 0;
    virtual std::int16_t& DateFormatSetting() = 0;
    // What the display-conditions dialog changed (1 distance unit, 2 level
    // resolution, 4 cursor mode, 8 date format); the window's command reads it.
    virtual void SetDispChangeMask(std::int16_t mask) = 0;
    // The position readout under the waveform.
    virtual void SetNowPos(const QString& text) = 0;
};

// Records the calls by name, in order; the registry, the dialog parent and
// the printer are what the test sets.
class RecordingShell : public Shell {
public:
    void WaveDisplay() override { Calls << QStringLiteral("WaveDisplay"); }
    void DispScreen() override { Calls << QStringLiteral("DispScreen"); }
    void SetMenuState() override { Calls << QStringLiteral("SetMenuState"); }
    void SetCaption() override { Calls << QStringLiteral("SetCaption"); }
    void Exec_Measurement() override { Calls << QStringLiteral("Exec_Measurement"); }
    void SelectEventRow() override { Calls << QStringLiteral("SelectEventRow"); }
    void DispEventTable100() override { Calls << QStringLiteral("DispEventTable100"); }
    void AllWaveClear(std::int16_t flg) override { Calls << QStringLiteral("AllWaveClear(%1)").arg(flg); }
    void RefreshWave(std::int16_t target) override { Calls << QStringLiteral("RefreshWave(%1)").arg(target); }
    void ShowPopupMenu() override { Calls << QStringLiteral("ShowPopupMenu"); }
    void FrmGraph_MouseMove() override { Calls << QStringLiteral("FrmGraph_MouseMove"); }
    ui::FloatingWindows& FloatingWindowRegistry() override { return *Registry; }
    void ChildWinNoTopMost() override { Calls << QStringLiteral("ChildWinNoTopMost"); }
    void ChildWinTopMost() override { Calls << QStringLiteral("ChildWinTopMost"); }
    QWidget* DialogParent() override { return Parent; }
    QPrinter* Printer() override { return PrinterObject; }

    QStringList Calls;
    ui::FloatingWindows* Registry = nullptr;
    QWidget* Parent = nullptr;
    QPrinter* PrinterObject = nullptr;

    // For the analysis dialogs: the view state is what the test sets; the
    // settings words, the change mask and the readout are kept here, and the
    // two setters are recorded too.
    view::ViewScales& TraceScales() override { return *Scales; }
    const view::EventOrderState& TraceEvents() override { return *Events; }
    std::int32_t CursorPos() override { return Cursor; }
    std::int16_t& CursorModeSetting() override { return CursorMode; }
    std::int16_t& DateFormatSetting() override { return DateFormat; }
    void SetDispChangeMask(std::int16_t mask) override {
        Calls << QStringLiteral("SetDispChangeMask(%1)").arg(mask);
        DispChangeMask = mask;
    }
    void SetNowPos(const QString& text) override {
        Calls << QStringLiteral("SetNowPos(%1)").arg(text);
        NowPos = text;
    }

    view::ViewScales* Scales = nullptr;
    view::EventOrderState* Events = nullptr;
    std::int32_t Cursor = 0;
    std::int16_t CursorMode = 0;
    std::int16_t DateFormat = 0;
    std::int16_t DispChangeMask = 0;
    QString NowPos;
};

}  // namespace mainwindow
