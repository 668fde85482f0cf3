// The interface's methods on the service: each admits its caller, relays to
// the automation class and turns its results into the out values.
#include "automation/automation_service.h"

#include <array>
#include <utility>

#include "automation/core/automation_class.h"

namespace automation {

namespace {

// Serves the bus interface by passing each call through Admit, which settles ownership, before
// anything reaches the automation class. Plain calls go through Forward, while menu titles are
// checked for length first. Calls with arrays or many out values are packed into a structure for
// the class and unpacked again into lists, where index 0 and 1 are the two elements of the class's
// arrays. A call turned away returns 0, and on the bus the error reply is what the client
// receives.
template <typename T, typename U>
QList<T> Pair(const std::array<U, 2>& a) {
    return {static_cast<T>(a[0]), static_cast<T>(a[1])};
}

// Copies the list at whatever length the client sent; nothing is padded or cut here, so a wrong
// length is left for the class to reject.
template <typename T>
std::vector<T> Vector(const QList<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

}  // namespace

// The method's parameter types and the passed arguments are deduced separately, so an argument
// need only convert to its parameter, not match it exactly.
template <typename... Params, typename... Args>
short AutomationService::Forward(std::int16_t (AutomationClass::*method)(Params...), Args&&... args) {
    // Admit has already sent AccessDenied when it fails, so this 0 is no result of the class.
    if (!Admit()) return 0;
    return (class_.*method)(std::forward<Args>(args)...);
}

bool AutomationService::AdmitTitle(const QString& title) {
    // Ownership is settled before the length: another client learns only that access is denied,
    // and a first caller becomes owner even if its title is then refused.
    if (!Admit()) return false;
    if (ClientTextOk(title)) return true;
    Refuse(QStringLiteral("A menu title has at most %1 characters.").arg(kClientTextMax));
    return false;
}

short AutomationService::AddSpecialMainMenu(const QString& strMenuTitle) {
    if (!AdmitTitle(strMenuTitle)) return 0;
    return class_.AddSpecialMainMenu(strMenuTitle);
}

short AutomationService::AddSpecialSubMenu(const QString& strMenuTitle, short intMenuNumber) {
    if (!AdmitTitle(strMenuTitle)) return 0;
    return class_.AddSpecialSubMenu(strMenuTitle, intMenuNumber);
}

short AutomationService::DisableMenu() { return Forward(&AutomationClass::DisableMenu); }

short AutomationService::EnabledMenu() { return Forward(&AutomationClass::EnabledMenu); }

short AutomationService::FileOpen(const QString& strFileName, short intWaveNumber) {
    return Forward(&AutomationClass::FileOpen, strFileName, intWaveNumber);
}

short AutomationService::DeleteSpecialMenu() { return Forward(&AutomationClass::DeleteSpecialMenu); }

short AutomationService::BothEndMeasureStart() { return Forward(&AutomationClass::BothEndMeasureStart); }

short AutomationService::BothEndMeasureReferenceFileOpen(const QString& strAfilename, const QString& strBfilename) {
    return Forward(&AutomationClass::BothEndMeasureReferenceFileOpen, strAfilename, strBfilename);
}

short AutomationService::BothEndMeasureFileOpen(const QString& strAfilename, const QString& strBfilename) {
    return Forward(&AutomationClass::BothEndMeasureFileOpen, strAfilename, strBfilename);
}

short AutomationService::SetBothEndMeasureParameter(short Direction, short NumberofWave, short IteUsedID,
                                                    bool blnUseReference, const QList<short>& UseSiteInfo,
                                                    const QStringList& strSiteAsName,
                                                    const QList<bool>& blnMeasuredPachcode,
                                                    const QList<short>& PachCodeexistsNo, bool blnReAutoSerach,
                                                    double sngSpliceThr, double sngRetLossThr, double sngFiberEndThr,
                                                    bool blnUseIOR, double dblIORValue) {
    // Must come before the class is used, because the first admitted call is also the one that
    // creates the object.
    if (!Admit()) return 0;
    BothEndParameters p;
    p.Direction = Direction;
    p.NumberofWave = NumberofWave;
    p.IteUsedID = IteUsedID;
    p.UseReference = blnUseReference;
    p.UseSiteInfo = Vector(UseSiteInfo);
    p.SiteAsName = std::vector<QString>(strSiteAsName.begin(), strSiteAsName.end());
    p.MeasuredPatchCord = Vector(blnMeasuredPachcode);
    p.PatchCordExistsNo = Vector(PachCodeexistsNo);
    p.ReAutoSearch = blnReAutoSerach;
    p.SpliceThr = sngSpliceThr;
    p.RetLossThr = sngRetLossThr;
    p.FiberEndThr = sngFiberEndThr;
    p.UseIOR = blnUseIOR;
    p.IORValue = dblIORValue;
    const std::optional<std::int16_t> r = class_.SetBothEndMeasureParameter(p);
    // An empty optional means the class rejected the arguments. Keeping that apart from the 16-bit
    // result leaves every number, 0 included, free to be a real answer.
    if (!r) {
        Refuse(QStringLiteral("The site arrays need elements 0 and 1, the site names at most %1 characters, "
                              "the fibre-end threshold 16 bits.")
                   .arg(kClientTextMax));
        return 0;
    }
    return *r;
}

short AutomationService::BothEndMeasureExecute() { return Forward(&AutomationClass::BothEndMeasureExecute); }

short AutomationService::GetBothEndMeasureResult(short EventNo, QList<bool>& DataValid, short& EventNum,
                                                 QList<short>& EventType, QList<double>& Position,
                                                 QList<double>& SpliceLoss, QList<double>& FiberLoss,
                                                 QList<bool>& RLflag, QList<double>& ReturenLoss,
                                                 QList<double>& Refrectance, QList<double>& TotalLoss,
                                                 QList<bool>& TRLFlag, QList<double>& TotalReturnLoss,
                                                 double& AvgSpliceLoss) {
    if (!Admit()) return 0;
    BothEndResult out;
    const std::optional<std::int16_t> r = class_.GetBothEndMeasureResult(EventNo, out);
    // On refusal the out values are left as they came in; they are written only once the class has
    // given a result.
    if (!r) {
        Refuse(QStringLiteral("EventNo must not be negative."));
        return 0;
    }
    // The lists are assigned, not appended to, so each holds exactly two elements whatever it held
    // before.
    DataValid = Pair<bool>(out.DataValid);
    EventNum = out.EventNum;
    EventType = Pair<short>(out.EventType);
    Position = Pair<double>(out.Position);
    SpliceLoss = Pair<double>(out.SpliceLoss);
    FiberLoss = Pair<double>(out.FiberLoss);
    RLflag = Pair<bool>(out.RLflag);
    ReturenLoss = Pair<double>(out.ReturenLoss);
    Refrectance = Pair<double>(out.Refrectance);
    TotalLoss = Pair<double>(out.TotalLoss);
    TRLFlag = Pair<bool>(out.TRLFlag);
    TotalReturnLoss = Pair<double>(out.TotalReturnLoss);
    AvgSpliceLoss = out.AvgSpliceLoss;
    return *r;
}

short AutomationService::GetFiberAcceptanceResult(QString& FiberID, QString& strSiteAname, QString& strSiteBname,
                                                  short& Wavelength, double& LossAvg, double& LossAtoB,
                                                  double& LossBtoA, double& LossAvsDiff, double& AvgLength,
                                                  double& AvgLoss, double& LossBiAvg, double& LossAvgAtoB,
                                                  double& LossAvgBtoA) {
    if (!Admit()) return 0;
    FiberAcceptanceResult out;
    // There is no refusal here: the out values are copied whatever number r holds, so a caller has
    // to judge them by the result.
    const short r = class_.GetFiberAcceptanceResult(out);
    FiberID = out.FiberID;
    strSiteAname = out.SiteAname;
    strSiteBname = out.SiteBname;
    Wavelength = out.Wavelength;
    LossAvg = out.LossAvg;
    LossAtoB = out.LossAtoB;
    LossBtoA = out.LossBtoA;
    LossAvsDiff = out.LossAvsDiff;
    AvgLength = out.AvgLength;
    AvgLoss = out.AvgLoss;
    LossBiAvg = out.LossBiAvg;
    LossAvgAtoB = out.LossAvgAtoB;
    LossAvgBtoA = out.LossAvgBtoA;
    return r;
}

short AutomationService::GetEventTableResult(
    QStringList& FiberID, QStringList& strSiteAname, QStringList& strSiteBname, QStringList& MeasDate,
    QStringList& MeasTime, QList<short>& Wavelength, QList<double>& Range, QList<int>& Pulse, QList<double>& SpliceThr,
    QList<double>& RetLossThr, QList<double>& FiberEndThr, QList<double>& SamplingStart, QList<double>& SamplingEnd,
    QList<double>& Resolution, QList<double>& IOR, QList<int>& AverageTime, QList<int>& AverageTimes,
    QList<double>& Backscatter, QList<double>& TotalLoss, QList<bool>& TRLFlag, QList<double>& TotalRLoss) {
    if (!Admit()) return 0;
    std::array<EventTableResult, 2> out;
    const short r = class_.GetEventTableResult(out);
    // Turns two records into parallel lists: out[0].Range and out[1].Range become Range[0] and
    // Range[1]. The values are appended, so the lists must arrive empty, and a new field has to be
    // added in this loop to keep the indexes aligned across lists.
    for (const EventTableResult& e : out) {
        FiberID << e.FiberID;
        strSiteAname << e.SiteAname;
        strSiteBname << e.SiteBname;
        MeasDate << e.MeasDate;
        MeasTime << e.MeasTime;
        Wavelength << e.Wavelength;
        Range << e.Range;
        Pulse << e.Pulse;
        SpliceThr << e.SpliceThr;
        RetLossThr << e.RetLossThr;
        FiberEndThr << e.FiberEndThr;
        SamplingStart << e.SamplingStart;
        SamplingEnd << e.SamplingEnd;
        Resolution << e.Resolution;
        IOR << e.IOR;
        AverageTime << e.AverageTime;
        AverageTimes << e.AverageTimes;
        Backscatter << e.Backscatter;
        TotalLoss << e.TotalLoss;
        TRLFlag << e.TRLFlag;
        TotalRLoss << e.TotalRLoss;
    }
    return r;
}

short AutomationService::GetWaveFile(const QString& FullpathFilename) {
    return Forward(&AutomationClass::GetWaveFile, FullpathFilename);
}

short AutomationService::BothEndMeasureEnd() { return Forward(&AutomationClass::BothEndMeasureEnd); }

short AutomationService::Release() {
    if (!Admit()) return 0;
    // Only queues the release. The class's own Release may put up a modal question, and calling it
    // here would hold back the client's reply until the user answered. Ownership, however, is
    // given up at once.
    ReleaseLater();
    // The same 0 is returned to a refused caller; on the bus only the error reply tells the two
    // apart.
    return 0;
}

}  // namespace automation
