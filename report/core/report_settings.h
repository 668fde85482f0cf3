// The report wizard's choices and the parameters of the report computation,
// kept in the section "Report" of the settings file.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace report {

// The scalar report settings.
struct ReportOutputParamVars {
    std::int32_t Direction = 0;         // 0 one way, 1 both ends
    std::int32_t NumOfWave = 0;         // 0 any, 1..3
    std::int32_t ItemUsedId = 0;        // header item used as "ID", 0..7
    std::int32_t ReportDevice = 0;      // 0 printer, 1 workbook
    std::int16_t OutputWaveOn = 0;      // flag: trace graphs
    std::int32_t OutputWaveNumber = 0;  // traces per page as an index 0..5
    std::int16_t OutputReportOn = 0;    // flag: report table
    std::int32_t OutputReportType = 0;  // report kind 1..7
    std::int32_t ErrorOperation = 0;    // 0 pause and ask, 1 ignore and show, 2 ignore and output the list
    std::int16_t InkeepSelectFiles = 0;
    std::int32_t FiberNameSelectItem = 0;  // 0 file name, 1 fibre number, 2 the ID item
    std::int32_t FIBERNO = 0;              // number of the first fibre
    std::int16_t OutputFiberNameToFileNameMap = 0;
};

// The warning limits of one wavelength: a flag and a limit in dB each.
struct WarningSetting {
    std::int16_t SpliceLossOn = 0;
    double SpliceLossValue = 0.0;
    std::int16_t ReturnLossOn = 0;
    double ReturnLossValue = 0.0;
    std::int16_t FiberLossOn = 0;
    double FiberLossValue = 0.0;
    std::int16_t TotalLossOn = 0;
    double TotalLossValue = 0.0;
    std::int16_t TotalReturnLossOn = 0;
    double TotalReturnLossValue = 0.0;
};

// The settings of one report wavelength.
struct ReportWaveSettingRec {
    std::int16_t ReSearch = 0;
    double ReSearchSpliceLoss = 0.0;  // dB
    double ReSearchReturnLoss = 0.0;  // dB
    std::int16_t ReSearchFiberEnd = 0;
    WarningSetting Warning;
    std::int16_t IorOn = 0;
    double IorValue = 0.0;
    // Use the reference fibre's event table; lasts one wizard run.
    std::int16_t UseReference = 0;
};

// The settings of one site (1 Site A, 2 Site B).
struct ReportSiteSettingRec {
    std::int32_t UseSiteInfo = 0;  // 0 each file, 1 the reference fibre, 2 SiteAsName
    QString SiteAsName;
    std::int16_t InMeasuredPatchCode = 0;
    std::int16_t PatchCodeExistsNo = 0;  // 1-based event ending the patch cord
};

// Every setting of the section, as the wizard edits it in memory.
struct ReportSettings {
    ReportOutputParamVars ReportOutputParam;
    // Indexes 1..3 (element 0 unused).
    std::array<ReportWaveSettingRec, 4> ReportWaveSetting{};
    // The warning limits of report wavelength w (1..3); every warning off
    // for another number.
    WarningSetting WaveWarning(int w) const {
        return w >= 1 && w <= 3 ? ReportWaveSetting[static_cast<std::size_t>(w)].Warning : WarningSetting{};
    }
    // Indexes 1..2 (element 0 unused).
    std::array<ReportSiteSettingRec, 3> ReportSiteSetting{};
    // NumOfWave as read when the wizard opened.
    std::int32_t InitialNumOfWave = 0;
};

// Number of keys of the section "Report".
inline constexpr int kReportKeyCount = 69;

// Reads every key of the section "Report" of the file at iniPath (a missing
// file, section or key gives the key's default), clears UseReference of the
// three wavelengths and sets InitialNumOfWave.
void LoadReportSettings(const QString& iniPath, ReportSettings& s);
// Writes the 69 keys in one save, keeping the file's other sections, keys
// and comments. False when the file could not be written.
bool SaveReportSettings(const QString& iniPath, const ReportSettings& s);

// The leading signed integer of a key's text: "12.5" gives 12, a text that
// begins with no digit 0. Exposed for the tests.
std::int64_t LeadingInteger(const QString& text);
// A number as the settings file holds it: C locale, at most 15 significant
// digits, no exponent, no trailing zeros ("1468100", "0.5").
QString SettingsNumberText(double value);

}  // namespace report
