// The report subsystem's state over the shared workspace: the report
// settings, the report file lists, the report job's shared words and the
// operations the wizard pages, the report job and the reports call.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "report/core/report_files.h"
#include "report/core/report_headers.h"
#include "report/core/report_job_data.h"
#include "report/core/report_settings.h"
#include "report/core/report_values.h"

namespace model {
class Workspace;
}
namespace mainwindow {
struct MainSettingsState;
}

namespace report {

class ReportState {
public:
    // The settings file is the one the main window's settings name
    // (IniData.IniPath); the date format is theirs too.
    ReportState(model::Workspace& ws, mainwindow::MainSettingsState& settings);

    // --- Report settings ---
    ReportSettings Settings;
    ReportOutputParamVars& ReportOutputParam = Settings.ReportOutputParam;
    // The wizard's step driver calls this each time the wizard opens. It also
    // keeps a copy of the file lists for Cancel (DropOtherWavelengthFiles).
    void LoadReportOutputParam();
    // Execute of the output parameters page.
    bool SaveReportOutputParam();
    ReportWaveSettingRec& ReportWaveSetting(int w) {
        return Settings.ReportWaveSetting.at(static_cast<std::size_t>(w));
    }
    ReportSiteSettingRec& ReportSiteSetting(int site) {
        return Settings.ReportSiteSetting.at(static_cast<std::size_t>(site));
    }

    // --- Report file lists ---
    ReportFileTable FileLists;
    ReportFileList& FileList(int w, int d) { return FileLists(w, d); }
    void ClearAllReportFileLists() { ClearWaveFileLists(FileLists); }
    // Moves the files of wavelengths 2..n of direction d into list (1, d)
    // and empties lists (2, d) and (3, d).
    void MergeWaveFileLists(std::int16_t d, std::int16_t n);
    // The operation set-up page calls this when it empties or merges a list,
    // so that Cancel can bring the lists back.
    void MarkSetupListChange() { setupChangedLists_ = true; }
    // Cancel of a wizard page: after the set-up page changed lists, the lists
    // as the wizard opened with; otherwise, after a change from a fixed
    // number of wavelengths to Any, list (1, 1) without the files of another
    // wavelength than its reference fibre's.
    void DropOtherWavelengthFiles();
    // Reads the file's header into the record; false, record unchanged, when
    // the file cannot be read.
    std::int16_t GetReportFileInfo(const QString& path, ReportFileInfo& info);
    std::int16_t GetReportFileParams(const QString& path, ReportFileParams& params);
    // The display name of the header item used as ID; empty for 0.
    QString GetItemUsedName(std::int32_t id) const;

    // --- Report values and site names ---
    std::int16_t GetWavesPerPage() const;
    void GetSiteNames(std::int16_t& slot, SiteNames& names) const;
    void SetDefaultSiteNames(QString& nearName, QString& farName, std::int16_t direction) const;

    // --- Report headers and fibre names ---
    std::int16_t ReportWaveNo = 0;
    std::vector<QString> ReportFiberName{QString()};
    std::int32_t ReportFiberCount = 0;
    std::int16_t GetCurrentFiberNo() const { return GetFiberNo(ReportWaveNo); }
    QString GetReportTitle() const;
    static void SplitReportDate(const double& date, ReportDate& parts);
    QString FormatReportDate(const ReportDate& parts) const;
    std::int16_t GetReportDistMode() const;
    QString GetReportDistUnit() const;
    QString GetLossDistUnit() const;
    void SetFiberName(const QString& path, std::int16_t& slot, ReportFileInfo& info);
    // Lines 1 and 2 into elements 1 and 2; returns 0.
    int GetFiberNameHeadings(std::array<QString, 3>& headings) const;
    QString GetFiberNameHeading() const;
    std::int16_t GetFiberNameKind() const;

    // --- The report job's words ---
    ReportJobData Job;

    model::Workspace& Ws;

private:
    QString IniPath() const;

    mainwindow::MainSettingsState& mainSettings_;
    ReportFileTable savedLists_;
    bool setupChangedLists_ = false;
};

}  // namespace report
