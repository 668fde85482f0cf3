// The bus interface of the automation object: one slot a method, the
// 16-bit result first, then the out values; Integer int16, Long int32,
// Boolean boolean, Single and Double double, Date and String text, arrays
// with elements 0 and 1. The bus serves QL518300C_IF.xml beside this file
// as its introspection. Every method serves only the client that owns the
// object (AutomationService::Admit); the program's two events are signals
// only, which no client can raise.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "automation/client_gate.h"
#include "automation/introspection_xml.h"

namespace automation {

class AutomationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.ql518300c.QL518300C_IF")
    Q_CLASSINFO("D-Bus Introspection", QL_AUTOMATION_INTROSPECTION)
public:
    // Relays to the gate; the adaptor is a child of the bus object.
    AutomationAdaptor(QObject* object, ClientGate& gate);

public slots:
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
    void OnClickSpecialMenu(short intMenuNumber);
    void OnExitApplication();

private:
    // The method's result for the client that owns the object; 0 for any other.
    template <typename... Params, typename... Args>
    short Forward(std::int16_t (AutomationClass::*method)(Params...), Args&&... args);
    // Admit, and a menu title of at most kClientTextMax characters; a longer
    // one is answered with InvalidArgs.
    bool AdmitTitle(const QString& title);

    ClientGate& gate_;
};

}  // namespace automation
