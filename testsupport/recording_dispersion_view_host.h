// A recording stand-in for the main window toward the dispersion views: the
// flags, the caption, the readout and the cursor are kept here, the overlay
// parts are what the test sets, the other calls go by name into the shared
// call log.
#pragma once

#include <QStringList>
#include <cstdint>

#include "mainwindow/core/dispersion_view_host.h"

namespace testsupport {

class RecordingDispersionViewHost : public mainwindow::DispersionViewHost {
public:
    explicit RecordingDispersionViewHost(QStringList& calls) : Calls(calls) {}
    bool IsAutoSetting() override { return AutoSetting; }
    void SetAutoSetting(bool on) override { AutoSetting = on; }
    bool WindowBusy() override { return Busy; }
    // File > Open runs when the click kind matches ShortCutAction (-1 a
    // click, 0 a double click).
    void OpenFromFileNameLabel(bool doubleClick) override {
        if (doubleClick ? ShortCutAction == 0 : ShortCutAction == -1) Calls << QStringLiteral("Menu_Open");
    }
    void SetWavePointerUpArrow() override { Calls << QStringLiteral("SetWavePointerUpArrow"); }
    mainwindow::FiberEndOverlay FiberEndOverlayParts() override { return Overlay; }
    void SetCursorPosition(std::int32_t position) override { Cursor = position; }
    void SetFormCaption(const QString& text) override { FormCaption = text; }
    void ShowPositionReadout(const QString& text) override {
        Calls << QStringLiteral("ShowPositionReadout(%1)").arg(text);
        NowPos = text;
    }
    // The popup answers PopupAnswer; the question answers PositionAnswer.
    model::DlgResult ShowWavePopupMenu() override {
        Calls << QStringLiteral("ShowWavePopupMenu");
        return PopupAnswer;
    }
    bool AskPosition(const QString& text) override {
        Calls << QStringLiteral("AskPosition(%1)").arg(text);
        return PositionAnswer;
    }

    QStringList& Calls;
    bool AutoSetting = false;
    bool Busy = false;
    std::int16_t ShortCutAction = -1;
    mainwindow::FiberEndOverlay Overlay;
    std::int32_t Cursor = 0;
    QString FormCaption;
    QString NowPos;
    model::DlgResult PopupAnswer = model::DlgChanged;
    bool PositionAnswer = false;
};

}  // namespace testsupport
