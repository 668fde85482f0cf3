// The main window's hosts for panels the links build at their first use: the
// hosts at their designed size while they are built, the window's font and
// size mode on their controls, as if they had been built at start-up.
#pragma once

#include <QRect>
#include <functional>
#include <utility>
#include <vector>

#include "ui/panel_builder.h"

class QWidget;

namespace mainwindow {

struct WindowContext;

class LatePanelHosts : public ui::LateHosts {
public:
    explicit LatePanelHosts(WindowContext& context);

    // A host as designed, before the size scaling.
    void KeepDesign(QWidget* host);
    // The load step gave every control the window's font, and scaled them.
    void ControlFontsSet() { controlFontsSet_ = true; }
    void ControlsScaled() { controlsScaled_ = true; }

    void LateBuild(const std::vector<QWidget*>& hosts, const std::function<void()>& build,
                   const std::function<void()>& look) override;
    void AddLateBuild(std::function<void()> build) override;
    // Builds every panel that waits, for lookups by name.
    void BuildLatePanels();

private:
    WindowContext& context_;
    std::vector<std::pair<QWidget*, QRect>> hostDesign_;
    bool controlFontsSet_ = false;
    bool controlsScaled_ = false;
    std::vector<std::function<void()>> lateBuilds_;
};

}  // namespace mainwindow
