// The automation client's object: the methods other programs call to open
// traces, add a menu of their own, hold the top menus disabled and run a
// both-ends measurement on one fibre through the report job, with its
// results and its graph. It works on the program's state through the main
// window's automation role, the report state and the report job, and keeps
// the client's hold on the top menus, which the window reads through its
// link; the bus service in automation/ relays the calls and the events.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "mainwindow/core/automation_link.h"

namespace model {
class Workspace;
}
namespace mainwindow {
class AutomationHost;
}  // namespace mainwindow
namespace report {
class ReportState;
}
namespace reportrun {
class ReportJob;
}

namespace automation {

// Whether a path from a client may be used: absolute and without NUL.
bool ClientPathOk(const QString& path);

// The longest title or caption text a client may give, in characters: a
// longer one would hold the window while the menus or the report lay it out.
inline constexpr qsizetype kClientTextMax = 256;
bool ClientTextOk(const QString& text);

// The answer of a call that would change what the report wizard or its job
// holds (the traces, the report settings, the menus) while the wizard is open
// or its job runs.
inline constexpr std::int16_t kReportBusy = 3;

// The parameters of SetBothEndMeasureParameter; the arrays hold site A in
// element 0 and site B in element 1.
struct BothEndParameters {
    std::int16_t Direction = 0;
    std::int16_t NumberofWave = 0;
    std::int16_t IteUsedID = 0;
    bool UseReference = false;
    std::vector<std::int16_t> UseSiteInfo;
    std::vector<QString> SiteAsName;
    std::vector<bool> MeasuredPatchCord;
    std::vector<std::int16_t> PatchCordExistsNo;
    bool ReAutoSearch = false;
    double SpliceThr = 0.0;
    double RetLossThr = 0.0;
    double FiberEndThr = 0.0;
    bool UseIOR = false;
    double IORValue = 0.0;
};

// GetBothEndMeasureResult's values: element 0 the A->B row, 1 the B->A row.
struct BothEndResult {
    std::int16_t EventNum = 0;
    std::array<bool, 2> DataValid{};
    std::array<std::int16_t, 2> EventType{};
    std::array<double, 2> Position{};
    std::array<double, 2> SpliceLoss{};
    std::array<double, 2> FiberLoss{};
    std::array<bool, 2> RLflag{};
    std::array<double, 2> ReturenLoss{};
    std::array<double, 2> Refrectance{};
    std::array<double, 2> TotalLoss{};
    std::array<bool, 2> TRLFlag{};
    std::array<double, 2> TotalReturnLoss{};
    double AvgSpliceLoss = 0.0;
};

struct FiberAcceptanceResult {
    QString FiberID;
    QString SiteAname;
    QString SiteBname;
    std::int16_t Wavelength = 0;
    double LossAvg = 0.0;
    double LossAtoB = 0.0;
    double LossBtoA = 0.0;
    double LossAvsDiff = 0.0;
    double AvgLength = 0.0;
    double AvgLoss = 0.0;
    double LossBiAvg = 0.0;
    double LossAvgAtoB = 0.0;
    double LossAvgBtoA = 0.0;
};

// One trace's Event Table figures; the date "yyyy-MM-dd", the time "HH:mm:ss".
struct EventTableResult {
    QString FiberID;
    QString SiteAname;
    QString SiteBname;
    QString MeasDate;
    QString MeasTime;
    std::int16_t Wavelength = 0;
    double Range = 0.0;
    std::int32_t Pulse = 0;
    double SpliceThr = 0.0;
    double RetLossThr = 0.0;
    double FiberEndThr = 0.0;
    double SamplingStart = 0.0;
    double SamplingEnd = 0.0;
    double Resolution = 0.0;
    double IOR = 0.0;
    std::int32_t AverageTime = 0;
    std::int32_t AverageTimes = 0;
    double Backscatter = 0.0;
    double TotalLoss = 0.0;
    bool TRLFlag = false;
    double TotalRLoss = 0.0;
};

using WaveCaption = std::array<QString, 4>;
using WaveNames = std::array<QString, 2>;

// GetWaveFile's result for a name whose extension is not one the picture is
// written in (".svg").
inline constexpr std::int16_t kWaveFileNotSvg = 2;

// The report graph's parts the class uses for GetWaveFile: the caption
// lines of a pair and the picture file of the pair, drawn at the view the
// current record gives (on a copy of the window's view scales), with
// GetWaveFile's result: 0 written, 1 not written, kWaveFileNotSvg for
// another extension.
class WaveGraph {
public:
    virtual ~WaveGraph() = default;
    virtual void Caption(int slot, WaveCaption& lines, WaveNames& names) = 0;
    virtual std::int16_t Write(const QString& path, int slotA, int slotB, const WaveCaption& lines,
                               const WaveNames& names) = 0;
};

class AutomationClass : public mainwindow::MenuHold {
public:
    AutomationClass(model::Workspace& ws, mainwindow::AutomationHost& window, report::ReportState& st,
                    reportrun::ReportJob& job, WaveGraph& graph);
    ~AutomationClass() override;
    AutomationClass(const AutomationClass&) = delete;
    AutomationClass& operator=(const AutomationClass&) = delete;

    // The events' receiver, which becomes IFObject on creation.
    std::shared_ptr<mainwindow::AutomationEvents> Events;

    // Creation: IFObject, the window shown and active, the menus not held.
    // Release: an open sequence is ended (the user's traces and unit come
    // back before the settings are saved), then the window's "Quit?" and on
    // Yes its shut-down; IFObject is cleared either way. Release returns
    // whether the window unloaded. Asked for while the report wizard is open
    // or its job runs, it waits until the wizard has closed (false now).
    void Create();
    bool Release();
    bool Created() const { return created_; }

    // AddSpecialMainMenu, AddSpecialSubMenu, DisableMenu, EnabledMenu,
    // DeleteSpecialMenu, FileOpen and SetBothEndMeasureParameter answer
    // kReportBusy and change nothing while the report wizard is open or its
    // job runs.
    std::int16_t AddSpecialMainMenu(const QString& title);
    std::int16_t AddSpecialSubMenu(const QString& title, std::int16_t n);
    std::int16_t DisableMenu();
    std::int16_t EnabledMenu();
    std::int16_t FileOpen(const QString& path, std::int16_t n);
    std::int16_t DeleteSpecialMenu();
    std::int16_t BothEndMeasureStart();
    std::int16_t BothEndMeasureReferenceFileOpen(const QString& a, const QString& b);
    std::int16_t BothEndMeasureFileOpen(const QString& a, const QString& b);
    // Empty for arguments the class cannot take (an array without elements
    // 0 and 1, a fibre-end threshold outside 16 bits, a site name over
    // kClientTextMax). The parameters are the sequence's: they reach the
    // report settings when the sequence starts (at once while it is open),
    // so nothing the user has open in the report wizard changes earlier.
    std::optional<std::int16_t> SetBothEndMeasureParameter(const BothEndParameters& p);
    std::int16_t BothEndMeasureExecute();
    // Empty for an EventNo below 0.
    std::optional<std::int16_t> GetBothEndMeasureResult(std::int16_t eventNo, BothEndResult& out);
    std::int16_t GetFiberAcceptanceResult(FiberAcceptanceResult& out);
    std::int16_t GetEventTableResult(std::array<EventTableResult, 2>& out);
    std::int16_t GetWaveFile(const QString& path);
    std::int16_t BothEndMeasureEnd();

    // blnUseReference of the last SetBothEndMeasureParameter.
    bool bUseReference = false;
    bool SequenceOpen() const { return started_; }

    // The hold of DisableMenu until EnabledMenu (or a new creation), and the
    // top menus' states the window's refreshes hand over meanwhile.
    bool MenusHeld() const override { return menusHeld_; }
    void KeepTopMenuStates(const std::array<bool, 10>& states) override { topSaved_ = states; }

private:
    // The report wizard is open or its job runs: the display slots, the
    // parking place and the window are the report's.
    bool ReportBusy() const;
    // Writes a sequence's parameters into the report settings and the job.
    void WriteParameters(const BothEndParameters& p);

    model::Workspace& ws_;
    mainwindow::AutomationHost& window_;
    report::ReportState& st_;
    reportrun::ReportJob& job_;
    WaveGraph& graph_;
    bool created_ = false;
    bool releasing_ = false;
    bool releaseWaiting_ = false;
    bool started_ = false;
    // The sequence's wave: the slot of the one wavelength it reads (A->B
    // there, B->A at slot + 4).
    std::int16_t wave_ = 0;
    std::int16_t savedDistUnit_ = 0;
    // Parameters given before the sequence's start, written at the start.
    std::optional<BothEndParameters> pending_;
    bool menusHeld_ = false;
    std::array<bool, 10> topSaved_{};
};

}  // namespace automation
