// Shared pieces of the dispersion panel tests: the panels' hosts in a plain
// window laid out as the main window places them, and a synthetic set of four
// 50 km members of standard fibre whose fibre ends lie where the delays put
// them.
#pragma once

#include <QWidget>
#include <cmath>
#include <cstdint>
#include <memory>

#include "slots/slot_ops.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/links.h"
#include "model/units.h"
#include "model/workspace.h"
#include "testsupport/qt_app.h"

namespace testing_dispersion {

// Standard fibre, zero dispersion at 1310 nm: delay b*wl^2 + c*wl^-2 ps/km.
constexpr double kB = 0.092 / 8.0;
inline const double kC = kB * std::pow(1310.0, 4);
inline double SmfDelay(double wl) { return kB * wl * wl + kC / (wl * wl); }

// Members at 1310, 1383, 1490 and 1550 nm, IOR 1.4685, zero offset 1000,
// loaded into slots 0-3 (slot 0 also current) with the fibre-end kind set;
// `actualOffset` is added to each member's measured wavelength (pm).
inline void FillSmfSet(model::Workspace& ws, std::int32_t actualOffset = 0) {
    const double waves[] = {1310, 1383, 1490, 1550};
    constexpr double kIor = 1.4685, kZero = 1000;
    const double refPs = 5.0e6 * kIor / 1.5 * 1.5 / 29979245800.0 * 1e12;
    for (int i = 0; i < 4; ++i) {
        model::TraceRecord& r = ws.WaveRec(i);
        r.Wavelength = static_cast<std::int32_t>(waves[i]);
        r.ActualWavelength = static_cast<std::int32_t>(waves[i] * 1000) + actualOffset;
        r.IOR = static_cast<std::int32_t>(kIor * 1e6);
        r.ZeroOffset = static_cast<std::int32_t>(kZero);
        r.DispOn = 1;
        const double ps = refPs + (SmfDelay(waves[i]) - SmfDelay(waves[0])) * 50.0;
        r.Markers[0] = static_cast<std::int32_t>(std::lround(ps * 1e-12 * 29979245800.0 / 1.5 + kZero));
        ws.MeasState[static_cast<std::size_t>(i)].Loaded = -1;
    }
    ws.SelState.WaveCount = 4;
    ws.CurWaveRec() = ws.WaveRec(0);
    model::RegisterDisplaySlots(ws);
    model::SetCDGraphKind(ws, 1);
}

// The common start of a panel test: the application, an empty data store,
// English texts and units, and the set of four members.
inline void StartSmfSet(model::Workspace& ws, std::int32_t actualOffset = 0) {
    testing_qt::EnsureApplication();
    tracestore::d_ini_commem();
    ws.LangOffset = 20000;
    model::SetUnitFormat(ws);
    FillSmfSet(ws, actualOffset);
}

// A 760 x 480 window holding the panels' hosts where the main window has them.
struct PanelWindow {
    std::unique_ptr<QWidget> window;
    mainwindow::DispersionHosts hosts;

    QWidget* Host(int x, int y, int w, int h) {
        auto* host = new QWidget(window.get());
        host->setGeometry(x, y, w, h);
        return host;
    }
    // Makes the window and its hosts and places the link's panels in them.
    void Place(mainwindow::DispersionLink& link) {
        window = std::make_unique<QWidget>();
        window->resize(760, 480);
        hosts.FiberEnd = Host(0, 320, 360, 116);
        hosts.GraphCommands = Host(516, 324, 100, 81);
        hosts.Back = Host(368, 408, 100, 25);
        hosts.FileName = Host(412, 8, 342, 30);
        hosts.Selectors = Host(8, 7, 264, 49);
        hosts.Graph = Host(20, 71, 501, 245);
        hosts.Result = Host(0, 320, 360, 116);
        hosts.ScaleUnit = Host(526, 71, 228, 126);
        link.PlacePanels(hosts);
    }
};

}  // namespace testing_dispersion
