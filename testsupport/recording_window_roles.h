// Recording stand-ins for the main window's roles every subsystem uses: each
// writes the calls by name, in order, into a call log the test owns, so that
// several stand-ins of one test keep one order.
#pragma once

#include <QStringList>

#include "model/file_name_field.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/trace_display.h"

namespace testsupport {

class RecordingTraceDisplay : public mainwindow::TraceDisplay {
public:
    explicit RecordingTraceDisplay(QStringList& calls) : Calls(calls) {}
    void WaveDisplay() override { Calls << QStringLiteral("WaveDisplay"); }
    void DispScreen() override { Calls << QStringLiteral("DispScreen"); }
    void SetMenuState() override { Calls << QStringLiteral("SetMenuState"); }
    void SetCaption() override { Calls << QStringLiteral("SetCaption"); }
    void Exec_Measurement() override { Calls << QStringLiteral("Exec_Measurement"); }
    void SelectEventRow() override { Calls << QStringLiteral("SelectEventRow"); }
    void DispEventTable100() override { Calls << QStringLiteral("DispEventTable100"); }
    void AllWaveClear(std::int16_t flg) override { Calls << QStringLiteral("AllWaveClear(%1)").arg(flg); }
    void MarkOverlayStale() override { Calls << QStringLiteral("MarkOverlayStale"); }
    void DrawOverlayOnCopy() override { Calls << QStringLiteral("DrawOverlayOnCopy"); }
    void ShowPopupMenu() override { Calls << QStringLiteral("ShowPopupMenu"); }
    QStringList& Calls;
};

// The dialog parent and the printer are what the test sets;
// the path limits are checked as the window checks them, without a message.
class RecordingDialogHost : public mainwindow::DialogHost {
public:
    explicit RecordingDialogHost(QStringList& calls) : Calls(calls) {}
    void ChildWinNoTopMost() override { Calls << QStringLiteral("ChildWinNoTopMost"); }
    void ChildWinTopMost() override { Calls << QStringLiteral("ChildWinTopMost"); }
    QWidget* DialogParent() override { return Parent; }
    QPrinter* Printer() override { return PrinterObject; }
    int CheckPathLength(const QString& folder, const QString& name, int kind) override {
        Calls << QStringLiteral("CheckPathLength(%1)").arg(name);
        if (kind == 8) return 0;
        return folder.toUtf8().size() > 255 || !model::FileNameFits(name) ? 1 : 0;
    }
    QStringList& Calls;
    QWidget* Parent = nullptr;
    QPrinter* PrinterObject = nullptr;
};

}  // namespace testsupport
