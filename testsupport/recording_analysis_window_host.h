// Recording stand-in for the main window's role toward the analysis dialogs
// and the information windows: the scales are what the test sets; the
// settings words, the readout and the event table's cells
// are kept here, and the setters are recorded by name in the shared log.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "mainwindow/core/analysis_window_host.h"

namespace testsupport {

class RecordingAnalysisWindowHost : public mainwindow::AnalysisWindowHost {
public:
    explicit RecordingAnalysisWindowHost(QStringList& calls) : Calls(calls) {}
    const view::ViewScales& TraceScales() override { return *Scales; }
    std::int16_t CursorModeSetting() override { return CursorMode; }
    std::int16_t DateFormatSetting() override { return DateFormat; }
    void SetNowPos(const QString& text) override {
        Calls << QStringLiteral("SetNowPos(%1)").arg(text);
        NowPos = text;
    }
    // EventTbl's cells by "row,col"; a cell not set reads empty.
    QString EventTblText(int row, int col) override {
        return EventTblCells.value(QStringLiteral("%1,%2").arg(row).arg(col));
    }
    void SetEventTblRow(int row) override { Calls << QStringLiteral("SetEventTblRow(%1)").arg(row); }
    void ActivateMainWindow() override { Calls << QStringLiteral("ActivateMainWindow"); }

    QStringList& Calls;
    view::ViewScales* Scales = nullptr;
    std::int16_t CursorMode = 0;
    std::int16_t DateFormat = 0;
    QString NowPos;
    QHash<QString, QString> EventTblCells;
};

}  // namespace testsupport
