/*
 * Builds panels after start-up so that they match those made with the window: hosts at designed
 * size first, then the window's font, then the scaling. The load step reports fonts and scaling
 * through two flags, and a build that runs before a flag is set leaves that part out.
 */
#include "mainwindow/late_panel_hosts.h"

#include <QWidget>

#include "ui/window_look.h"
#include "mainwindow/window_context.h"

namespace mainwindow {

LatePanelHosts::LatePanelHosts(WindowContext& context) : context_(context) {}

void LatePanelHosts::KeepDesign(QWidget* host) { hostDesign_.emplace_back(host, host->geometry()); }

void LatePanelHosts::LateBuild(const std::vector<QWidget*>& hosts, const std::function<void()>& build,
                               const std::function<void()>& look) {
    // The hosts at their designed size while the controls are made, where
    // the load step scaled the controls.
    std::vector<QRect> places;
    for (QWidget* h : hosts) {
        places.push_back(h->geometry());
        if (!controlsScaled_) continue;
        for (const auto& [host, design] : hostDesign_)
            if (host == h) h->setGeometry(design);
    }
    build();
    if (controlFontsSet_) {
        for (QWidget* h : hosts)
            for (QWidget* w : h->findChildren<QWidget*>()) w->setFont(context_.Look.DlgFont);
    }
    look();
    if (!controlsScaled_) return;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        context_.Look.ScaleControls(*hosts[i]);
        // The host's place was taken before the build, so it is put back as it was.
        hosts[i]->setGeometry(places[i]);
    }
}

void LatePanelHosts::AddLateBuild(std::function<void()> build) { lateBuilds_.push_back(std::move(build)); }

void LatePanelHosts::BuildLatePanels() {
    // The builds stay listed, so a second call runs them all again.
    for (const std::function<void()>& build : lateBuilds_) build();
}

}  // namespace mainwindow
