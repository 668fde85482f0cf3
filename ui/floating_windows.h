// The four floating windows (full waveform, difference waveform, event
// information, landmark information) stay on top of the main window. Around
// every modal dialog and message box the main window takes the open ones out
// of the top layer and puts them back afterwards, so the dialog is not hidden.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

namespace ui {

// Registry entries, in the order the helpers walk them.
enum FloatingWindowIndex : int { kFullWave = 0, kDiffWave = 1, kEventWin = 2, kLMinfo = 3 };

struct FloatingWindowEntry {
    QPointer<QWidget> Window;
    int ShownFlag = 0;  // 1 while the window is open
};

struct FloatingWindows {
    std::array<FloatingWindowEntry, 4> Entries;
    FloatingWindowEntry& operator[](int i) { return Entries.at(static_cast<std::size_t>(i)); }
    const FloatingWindowEntry& operator[](int i) const { return Entries.at(static_cast<std::size_t>(i)); }

    // Closes window i when it is open; its shown flag goes with it.
    void Close(int i) {
        FloatingWindowEntry& e = (*this)[i];
        if (e.ShownFlag != 1) return;
        if (e.Window) e.Window->close();
        e.ShownFlag = 0;
    }
};

// One window out of / into the top layer. Its position and size stay; it is
// shown, without being activated.
void WindowNoTopMost(QWidget* window);
void WindowTopMost(QWidget* window);

// Every open floating window (shown flag 1) out of / into the top layer, in
// the order full waveform, difference waveform, event information, landmark
// information.
void ChildWinNoTopMost(const FloatingWindows& windows);
void ChildWinTopMost(const FloatingWindows& windows);

// While it lives, the open floating windows are out of the top layer: made
// around a modal window, so that it is not hidden behind them.
class TopMostPause {
public:
    explicit TopMostPause(const FloatingWindows& windows) : windows_(windows) { ChildWinNoTopMost(windows_); }
    ~TopMostPause() { ChildWinTopMost(windows_); }
    TopMostPause(const TopMostPause&) = delete;
    TopMostPause& operator=(const TopMostPause&) = delete;

private:
    const FloatingWindows& windows_;
};

}  // namespace ui
