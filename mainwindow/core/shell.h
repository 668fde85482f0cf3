// What a subsystem may ask of the main window. The main window implements
// it; a subsystem's tests use RecordingShell instead of a window.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QPrinter;
class QWidget;

namespace model {
struct SettingsBlock;
}
namespace ui {
struct FloatingWindows;
}
namespace view {
struct WaveView;
}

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

    // ---- What the floating windows read and set of the main window ----
    // The waveform view (its pictures, the overview's among them, its scales
    // and event order) and the position of the main window's cursor.
    virtual view::WaveView& TraceWaveView() = 0;
    virtual std::int32_t CursorPosition() = 0;
    // FullWaveFlag(1): the overview's redraw request, also the guard that
    // holds off its resize handling while it sizes itself or draws.
    virtual std::int16_t& FullWaveRedraw() = 0;
    // The settings block, whose placement fields the windows restore at load
    // and store at unload.
    virtual model::SettingsBlock& IniData() = 0;
    // SelWaveFlag: 1 while the pair choice window is open.
    virtual std::int16_t& SelWaveOpen() = 0;

    // ---- The difference window, the pair choice and the mode dialog ----
    // DiffWaveFlag(0): 1 while the difference window is open. DiffWaveFlag(1):
    // its redraw request; -1 while the window sets its own size or state.
    virtual std::int16_t& DiffWaveOpen() = 0;
    virtual std::int16_t& DiffWaveRedraw() = 0;
    // SelWaveMode: what the pair choice chooses, 0 the difference pair,
    // 1 waveforms A and B of the both-ends mode.
    virtual std::int16_t& SelWavePurpose() = 0;
};

// Records the calls by name, in order; the registry, the dialog parent, the
// printer, the view, the cursor, the settings block and the flags are what
// the test sets.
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

    view::WaveView& TraceWaveView() override { return *View; }
    std::int32_t CursorPosition() override { return Cursor; }
    std::int16_t& FullWaveRedraw() override { return FullWaveFlag1; }
    model::SettingsBlock& IniData() override { return *Ini; }
    std::int16_t& SelWaveOpen() override { return SelWaveFlag; }

    std::int16_t& DiffWaveOpen() override { return DiffWaveFlag[0]; }
    std::int16_t& DiffWaveRedraw() override { return DiffWaveFlag[1]; }
    std::int16_t& SelWavePurpose() override { return SelWaveMode; }

    QStringList Calls;
    ui::FloatingWindows* Registry = nullptr;
    QWidget* Parent = nullptr;
    QPrinter* PrinterObject = nullptr;
    view::WaveView* View = nullptr;
    std::int32_t Cursor = 0;
    std::int16_t FullWaveFlag1 = 0;
    model::SettingsBlock* Ini = nullptr;
    std::int16_t SelWaveFlag = 0;
    std::int16_t DiffWaveFlag[2] = {0, 0};
    std::int16_t SelWaveMode = 0;
};

}  // namespace mainwindow
