#include "automation/automation_service.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QTimer>
#include <climits>
#include <dlfcn.h>

#include "automation_bus_adaptor.h"
#include "reportrun/report_graph.h"
#include "reportrun/report_run_wizard.h"
#include "view/core/view_scale.h"

namespace automation {

namespace {

// The connection's reading never pauses. The D-Bus library stops reading
// once the messages read and not yet freed hold 63 MiB, and resumes from the
// thread that frees them; Qt reads in a thread of its own but frees each
// call here, after the method, where it cannot turn its socket watch back
// on, so a single call of that size left the interface deaf to every client
// for good. Without a ceiling the watch is never turned off. The function is
// looked up in the library Qt has loaded; without it the ceiling stays.
void KeepReading(const QDBusConnection& bus) {
    void* const connection = bus.internalPointer();
    void* const library = ::dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return;
    using SetCeiling = void (*)(void*, long);
    const auto set = reinterpret_cast<SetCeiling>(::dlsym(library, "dbus_connection_set_max_received_size"));
    if (set && connection) set(connection, LONG_MAX);
    ::dlclose(library);
}

}  // namespace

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
    KeepReading(bus_);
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
