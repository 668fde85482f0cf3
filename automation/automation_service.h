// The automation interface on the user's session bus: the service
// "org.ql518300c.QL518300C" with the object "/QL518300C_IF", whose interface
// "org.ql518300c.QL518300C_IF" carries the automation class's methods and
// its two events as signals. The client whose call first reaches the
// service creates and owns the object; calls from any other connection are
// answered with AccessDenied and change nothing. The object is released by
// its owner's Release or when the owner leaves the bus; the next caller then
// owns it, or a new one. The interface's adaptor is generated from
// QL518300C_IF.xml and calls the methods of the same names here.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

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

class AutomationService : public QObject, protected QDBusContext, public mainwindow::AutomationEvents {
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

    AutomationClass& Class() { return class_; }
    // The report graph GetWaveFile writes through.
    WaveGraph& Graph() { return graph_; }

    // The interface's methods: the 16-bit result first, then the out values;
    // Integer int16, Long int32, Boolean boolean, Single and Double double,
    // Date and String text, arrays with elements 0 and 1. Each serves only
    // the client that owns the object (Admit) and answers 0 to any other.
    short AddSpecialMainMenu(const QString& strMenuTitle);
    short AddSpecialSubMenu(const QString& strMenuTitle, short intMenuNumber);
    short DisableMenu();
    short EnabledMenu();
    short FileOpen(const QString& strFileName, short intWaveNumber);
    short DeleteSpecialMenu();
    short BothEndMeasureStart();
    short BothEndMeasureReferenceFileOpen(const QString& strAfilename, const QString& strBfilename);
    short BothEndMeasureFileOpen(const QString& strAfilename, const QString& strBfilename);
    short SetBothEndMeasureParameter(short Direction, short NumberofWave, short IteUsedID, bool blnUseReference,
                                     const QList<short>& UseSiteInfo, const QStringList& strSiteAsName,
                                     const QList<bool>& blnMeasuredPachcode, const QList<short>& PachCodeexistsNo,
                                     bool blnReAutoSerach, double sngSpliceThr, double sngRetLossThr,
                                     double sngFiberEndThr, bool blnUseIOR, double dblIORValue);
    short BothEndMeasureExecute();
    short GetBothEndMeasureResult(short EventNo, QList<bool>& DataValid, short& EventNum, QList<short>& EventType,
                                  QList<double>& Position, QList<double>& SpliceLoss, QList<double>& FiberLoss,
                                  QList<bool>& RLflag, QList<double>& ReturenLoss, QList<double>& Refrectance,
                                  QList<double>& TotalLoss, QList<bool>& TRLFlag, QList<double>& TotalReturnLoss,
                                  double& AvgSpliceLoss);
    short GetFiberAcceptanceResult(QString& FiberID, QString& strSiteAname, QString& strSiteBname, short& Wavelength,
                                   double& LossAvg, double& LossAtoB, double& LossBtoA, double& LossAvsDiff,
                                   double& AvgLength, double& AvgLoss, double& LossBiAvg, double& LossAvgAtoB,
                                   double& LossAvgBtoA);
    short GetEventTableResult(QStringList& FiberID, QStringList& strSiteAname, QStringList& strSiteBname,
                              QStringList& MeasDate, QStringList& MeasTime, QList<short>& Wavelength,
                              QList<double>& Range, QList<int>& Pulse, QList<double>& SpliceThr,
                              QList<double>& RetLossThr, QList<double>& FiberEndThr, QList<double>& SamplingStart,
                              QList<double>& SamplingEnd, QList<double>& Resolution, QList<double>& IOR,
                              QList<int>& AverageTime, QList<int>& AverageTimes, QList<double>& Backscatter,
                              QList<double>& TotalLoss, QList<bool>& TRLFlag, QList<double>& TotalRLoss);
    short GetWaveFile(const QString& FullpathFilename);
    short BothEndMeasureEnd();
    // Releases the object: the window's "Quit?" follows the reply.
    short Release();

signals:
    // The program's two events, relayed by the adaptor as the interface's
    // signals; no client can raise them.
    void OnClickSpecialMenu(short intMenuNumber);
    void OnExitApplication();

private:
    // Before every method: the first caller creates the object, owns it and
    // is watched from then on. False, with the call answered AccessDenied,
    // for a caller on the bus that is not the owner. An object being
    // released has no owner: the next caller takes it.
    bool Admit();
    // Releases the object once the current call has been answered.
    void ReleaseLater();
    // Answers the current call with InvalidArgs.
    void Refuse(const QString& why);
    // The method's result for the client that owns the object; 0 for any other.
    template <typename... Params, typename... Args>
    short Forward(std::int16_t (AutomationClass::*method)(Params...), Args&&... args);
    // Admit, and a menu title of at most kClientTextMax characters; a longer
    // one is answered with InvalidArgs.
    bool AdmitTitle(const QString& title);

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
    QDBusServiceWatcher* watcher_ = nullptr;
    // The owner's unique bus name; empty for an object created in process or
    // being released.
    QString owner_;
    QDBusConnection bus_;
    bool registered_ = false;
};

}  // namespace automation
