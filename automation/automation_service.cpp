#include "automation/automation_service.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QTimer>

#include "automation_bus_adaptor.h"
#include "reportrun/report_graph.h"
#include "reportrun/report_run_wizard.h"
#include "view/core/view_scale.h"

namespace automation {

AutomationService::AutomationService(model::Workspace& ws, mainwindow::AutomationHost& window,
                                     reportrun::ReportRunWizard& wizard)
    : graph_(wizard.Graphs), class_(ws, window, wizard.State, wizard.Job, graph_), bus_(QString()) {
    new AutomationBusAdaptor(this);  // a child: exported with the object
    // The object is the window's IFObject while it exists; it is not owned
    // there (the service outlives the window).
    class_.Events = std::shared_ptr<mainwindow::AutomationEvents>(std::shared_ptr<void>(), this);
}

void AutomationService::ReportWaveGraph::Caption(int slot, WaveCaption& lines, WaveNames& names) {
    graphs_.GetReportWaveCaption(slot, lines, names, true);
}

std::int16_t AutomationService::ReportWaveGraph::Write(const QString& path, int slotA, int slotB,
                                                       const WaveCaption& lines, const WaveNames& names) {
    view::ViewScales scales = graphs_.StartScales();
    view::InitScale(graphs_.St.Ws, scales);
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) != 0) return kWaveFileNotSvg;
    reportrun::WaveGraphContext ctx = graphs_.Context(scales.ScaleState);
    return reportrun::MakeWaveMetaFile2(ctx, path, slotA, slotB, lines, names) ? 0 : 1;
}

AutomationService::~AutomationService() {
    if (registered_) {
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
        bus_.unregisterService(QString::fromLatin1(kServiceName));
    }
}

bool AutomationService::Register(QDBusConnection bus) {
    if (!bus.isConnected()) return false;
    bus_ = bus;
    if (!bus_.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors)) return false;
    if (!bus_.registerService(QString::fromLatin1(kServiceName))) {
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
        return false;
    }
    watcher_ = new QDBusServiceWatcher(this);
    watcher_->setConnection(bus_);
    watcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString&) {
        watcher_->setWatchedServices({});
        ReleaseLater();
    });
    registered_ = true;
    return true;
}

bool AutomationService::Admit() {
    const QString caller = calledFromDBus() ? message().service() : QString();
    if (!class_.Created()) {
        class_.Create();
    } else if (caller.isEmpty() || caller == owner_) {
        return true;
    } else if (!owner_.isEmpty()) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("The automation object belongs to another client."));
        return false;
    }
    // A new object, or one being released (its owner called Release or left
    // the bus): the caller owns it.
    owner_ = caller;
    if (watcher_ && !caller.isEmpty()) {
        watcher_->setWatchedServices({caller});
        // A caller that left before the watch began is never reported as
        // leaving: asked after the watch, the bus tells it, and the object is
        // released as when its owner leaves.
        const QDBusReply<bool> present = bus_.interface()->isServiceRegistered(caller);
        if (present.isValid() && !present.value()) ReleaseLater();
    }
    return true;
}

void AutomationService::ReleaseLater() {
    owner_.clear();
    if (watcher_) watcher_->setWatchedServices({});
    // The "Quit?" question is modal: the client's reply goes out first.
    QTimer::singleShot(0, this, [this] { class_.Release(); });
}

void AutomationService::Refuse(const QString& why) {
    if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, why);
}

void AutomationService::RaiseEvents(int kind, int index) {
    if (kind == mainwindow::kEventSpecialMenu) {
        emit OnClickSpecialMenu(static_cast<short>(index));
    } else if (kind == mainwindow::kEventExit) {
        emit OnExitApplication();
        // The program ends next: a round trip to the bus makes sure the
        // signal has gone out before it does.
        if (registered_) bus_.interface()->isServiceRegistered(QString::fromLatin1(kServiceName));
    }
}

}  // namespace automation
