// The window's roles over a synthetic trace for the picture tests: a flat trace at
// 20 dB with data from 0 to 100000, shown on a 501 x 201 picture over
// positions 10000..35000 and levels 5..25 dB, so a position p lies at
// x = (p - 10000) / 50, y = 50. The overlay's controls are real line frames,
// and the overlay refresh draws onto the canvas as the window's does.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "mainwindow/core/settings.h"
#include "testsupport/recording_window_picture.h"
#include "testsupport/recording_window_roles.h"
#include "model/color_table.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/colors.h"
#include "print/clip_canvas.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"
#include "view/wave_overlay.h"
#include "testsupport/bare_trace_roles.h"
#include "testsupport/synthetic_trace.h"
#include "testsupport/three_events.h"
#include "view/core/tests/quarter_view.h"

namespace testing_print {

// The window's roles toward the pictures over the overlay's controls.
class PictureWindow {
public:
    PictureWindow(model::Workspace& ws, view::WaveView& v, mainwindow::MainSettingsState& settings)
        : Picture(*this), Display(*this), ws_(ws), v_(v), settings_(settings) {
        Controls.Wave = Child(20, 30, 501, 201);
        for (auto& line : Controls.MarkerLine) {
            line = new QFrame(Controls.Wave);
            line->hide();
        }
        Controls.ZeroLine = new QFrame(Controls.Wave);
        Controls.ZeroLine->hide();
        Controls.HoriOffLabel = new QLabel(Controls.Wave);
        Controls.HBar = Child(20, 20, 501, 9);
        Controls.VBarA = Child(5, 30, 12, 201);
        Controls.PosMarker = Child(20, 235, 501, 15);
        Picture.Shot.VBarAShown = true;
        Dialogs.Parent = &Form;
    }

    // What the test sets, with the line controls as the window reads them.
    class SnapshotPicture : public testsupport::RecordingWindowPicture {
    public:
        explicit SnapshotPicture(PictureWindow& shell) : RecordingWindowPicture(shell.Calls), shell_(shell) {}
        mainwindow::WaveLines Lines() override {
            mainwindow::WaveLines lines;
            for (std::size_t i = 0; i < lines.MarkerLines.size(); ++i)
                lines.MarkerLines[i] = shell_.LineOf(shell_.Controls.MarkerLine[i]);
            lines.ZeroLine = shell_.LineOf(shell_.Controls.ZeroLine);
            return lines;
        }

    private:
        PictureWindow& shell_;
    };

    // The overlay refresh draws onto the canvas as the window's does.
    class OverlayDisplay : public testsupport::RecordingTraceDisplay {
    public:
        explicit OverlayDisplay(PictureWindow& shell) : RecordingTraceDisplay(shell.Calls), shell_(shell) {}
        void DrawOverlayOnCopy() override {
            RecordingTraceDisplay::DrawOverlayOnCopy();
            if (shell_.FailRefresh) throw std::runtime_error("drawing failed");
            view::OverlayEnv env{shell_.ws_, shell_.v_, shell_.Overlay, shell_.Controls, nullptr};
            env.CursorMode = shell_.settings_.CursorMode;
            view::RefreshWave(env, 1);
        }

    private:
        PictureWindow& shell_;
    };

    // As the window reads a line control.
    mainwindow::LineControlState LineOf(QWidget* line) const {
        mainwindow::LineControlState s;
        if (!line) return s;
        s.Visible = !line->isHidden();
        const QRect g = line->geometry();
        s.Line = QLine(g.left(), g.top(), g.right(), g.bottom());
        s.Colour = line == Controls.ZeroLine ? ws_.Colors.ZeroLineColor
                                             : platform::BgrFromColor(line->palette().color(QPalette::Window));
        return s;
    }

    // Shows a line control from (x, y1) to (x, y2) in a colour.
    void PlaceLine(QWidget* line, int x, int y1, int y2, std::uint32_t colour) {
        line->setGeometry(x, y1, 1, y2 - y1 + 1);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, platform::ColorFromBgr(colour));
        line->setPalette(pal);
        line->show();
    }

    QStringList Calls;
    SnapshotPicture Picture;
    OverlayDisplay Display;
    testsupport::RecordingDialogHost Dialogs{Calls};
    QWidget Form;
    view::OverlayControls Controls;
    view::OverlayState Overlay;
    bool FailRefresh = false;

private:
    QWidget* Child(int x, int y, int w, int h) {
        auto* child = new QWidget(&Form);
        child->setGeometry(x, y, w, h);
        return child;
    }
    model::Workspace& ws_;
    view::WaveView& v_;
    mainwindow::MainSettingsState& settings_;
};

// The workspace, view, settings and shell of one picture test.
struct PictureFixture {
    const bool app = (testing_qt::EnsureApplication(), true);
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    view::WaveView v;
    mainwindow::MainSettingsState settings;
    ui::WindowLook look;
    PictureWindow shell{*ws, v, settings};
    testsupport::BareTraceRoles trace{*ws, v};
    print::PictureContext ctx{*ws, trace.Roles, shell.Picture, shell.Dialogs, shell.Display, settings, look};
    print::ClipCanvas canvas;

    PictureFixture() {
        look.DlgFont.setPointSizeF(8.999);
        model::InitColorTable(ws->Colors, 24);
        ws->Colors.MarkerLineColor = {0x00FF00, 0xFFFF};  // green, yellow
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        testsupport::SetFlatTrace(*ws);
        model::TraceRecord& r = ws->CurWaveRec();
        r.IOR = 1500000;
        r.VScale = 5000;
        r.HScale = 2500;
        r.HasWaveData = 1;
        r.DispOn = 1;
        ws->Wave(0).Rec = r;
        ws->Wave(0).Data16.fill(20000);
        ws->SelState.WaveCount = 1;
        ws->MeasState[0].Loaded = -1;

        testing_view::SetQuarterView(v.Scales.ScaleState);

        model::SettingsBlock& ini = settings.IniData;
        ini.GraphColor[0] = ini.GraphColor[1] = 2;
        ini.GraphMarker[0] = ini.GraphMarker[1] = -1;
        ini.GraphXMarker[0] = ini.GraphXMarker[1] = -1;
        ini.CopyScaleLabel = 0;
    }

    // Events at 12000 (x 40), 20000 (x 200) and 40000 (right of the view).
    void SetEvents(int current) {
        model::TraceRecord& r = ws->CurWaveRec();
        testsupport::PlaceThreeEvents(r, v.Events);
        r.CurEvent = static_cast<std::int16_t>(current);
    }

    void SetMode(std::int16_t mode, std::int16_t prev = 0) {
        ws->MeasState[0].Mode = mode;
        ws->PrevMeasMode = prev;
    }
};

}  // namespace testing_print
