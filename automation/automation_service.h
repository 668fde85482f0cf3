// The automation interface on the user's session bus: the service
// "org.ql518300c.QL518300C" with the object "/QL518300C_IF", whose interface
// "org.ql518300c.QL518300C_IF" carries the automation class's methods and
// its two events as signals. The client whose call first reaches the
// service creates and owns the object; calls from any other connection are
// answered with AccessDenied and change nothing. The object is released by
// its owner's Release or when the owner leaves the bus; the next caller then
// owns it, or a new one.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <memory>

#include "automation/client_gate.h"
#include "automation/core/automation_class.h"
#include "mainwindow/core/automation_link.h"

class QDBusServiceWatcher;

namespace reportrun {
class ReportGraphs;
class ReportRunWizard;
}  // namespace reportrun

namespace automation {

inline constexpr char kServiceName[] = "org.ql518300c.QL518300C";
inline constexpr char kObjectPath[] = "/QL518300C_IF";
inline constexpr char kInterfaceName[] = "org.ql518300c.QL518300C_IF";

class AutomationAdaptor;

class AutomationService : public QObject,
                          protected QDBusContext,
                          public mainwindow::AutomationEvents,
                          private ClientGate {
    Q_OBJECT
public:
    // Works on the window through its automation role and on the report
    // wizard's state, job and graphs (whose view scales must be set).
    AutomationService(model::Workspace& ws, mainwindow::AutomationHost& window, reportrun::ReportRunWizard& wizard);
    ~AutomationService() override;

    // Exports the object on the bus and takes the service name; false when
    // either fails.
    bool Register(QDBusConnection bus);

    // The window's events: kind 0 OnClickSpecialMenu(index), 1
    // OnExitApplication; other kinds nothing.
    void RaiseEvents(int kind, int index) override;

    AutomationClass& Class() override { return class_; }
    // The report graph GetWaveFile writes through.
    WaveGraph& Graph() { return graph_; }

private:
    // Before every method: the first caller creates the object, owns it and
    // is watched from then on. False, with the call answered AccessDenied,
    // for a caller on the bus that is not the owner. An object being
    // released has no owner: the next caller takes it.
    bool Admit() override;
    void ReleaseLater() override;
    void Refuse(const QString& why) override;

    // The report job's graph: the caption lines of a pair and its picture,
    // written as SVG (another extension is refused with its own result).
    class ReportWaveGraph : public WaveGraph {
    public:
        explicit ReportWaveGraph(reportrun::ReportGraphs& graphs) : graphs_(graphs) {}
        void Caption(int slot, WaveCaption& lines, WaveNames& names) override;
        std::int16_t Write(const QString& path, int slotA, int slotB, const WaveCaption& lines,
                           const WaveNames& names) override;

    private:
        reportrun::ReportGraphs& graphs_;
    };

    ReportWaveGraph graph_;
    AutomationClass class_;
    AutomationAdaptor* adaptor_ = nullptr;
    QDBusServiceWatcher* watcher_ = nullptr;
    // The owner's unique bus name; empty for an object created in process or
    // being released.
    QString owner_;
    QDBusConnection bus_;
    bool registered_ = false;
};

}  // namespace automation
