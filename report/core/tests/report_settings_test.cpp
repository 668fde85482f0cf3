// The report settings in the section "Report" of the settings file.
#include <QRegularExpression>
#include <QStringList>

#include "report/core/tests/report_fixture.h"

namespace {

using report_testing::ReportTest;

// The key lines of one section, in file order.
QStringList SectionKeys(const QString& ini, const QString& section) {
    QStringList keys;
    bool in = false;
    for (const QString& line : ini.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // A section line ends the section before it. The name is compared without regard to case,
        // and the line itself is not a key.
        if (t.startsWith(QLatin1Char('['))) {
            in = t.compare(QLatin1Char('[') + section + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
            continue;
        }
        // A line starting with a semicolon is a comment even when it contains an equals sign.
        if (in && t.contains(QLatin1Char('=')) && !t.startsWith(QLatin1Char(';')))
            keys << t.section(QLatin1Char('='), 0, 0);
    }
    return keys;
}

// Takes the first line in the whole file that starts with the key, whatever its section. A missing
// key and an empty value both give an empty string, so a caller cannot tell them apart. The
// multiline option lets the anchors match at each line.
QString ValueOf(const QString& ini, const QString& key) {
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral("=(.*)$"),
                                QRegularExpression::MultilineOption);
    return re.match(ini).captured(1).trimmed();
}

TEST_F(ReportTest, WithoutASettingsFileEveryVariableHasItsDefault) {
    // A value other than the default is planted first, so the 0.0 expected below shows that the
    // load resets the field.
    state->Settings.ReportWaveSetting[2].ReSearchSpliceLoss = 9.0;
    state->LoadReportOutputParam();
    const report::ReportOutputParamVars& p = state->ReportOutputParam;
    EXPECT_EQ(p.Direction, 1);
    EXPECT_EQ(p.NumOfWave, 1);
    EXPECT_EQ(p.ItemUsedId, 2);
    EXPECT_EQ(p.ReportDevice, 0);
    // On/off settings hold -1 for on and 0 for off, so a comparison with 1 would miss a setting
    // that is on.
    EXPECT_EQ(p.OutputWaveOn, -1);
    EXPECT_EQ(p.OutputWaveNumber, 1);
    EXPECT_EQ(p.OutputReportOn, -1);
    EXPECT_EQ(p.OutputReportType, 7);
    EXPECT_EQ(p.ErrorOperation, 1);
    EXPECT_EQ(p.InkeepSelectFiles, -1);
    EXPECT_EQ(p.FiberNameSelectItem, 1);
    EXPECT_EQ(p.FIBERNO, 1);
    EXPECT_EQ(p.OutputFiberNameToFileNameMap, -1);
    EXPECT_EQ(state->Settings.InitialNumOfWave, 1);
    // Wavelength settings are numbered 1 to 3 and site settings 1 to 2, like the suffixes of their
    // keys.
    for (int w = 1; w <= 3; ++w) {
        const report::ReportWaveSettingRec& r = state->ReportWaveSetting(w);
        const report::WarningSetting& g = r.Warning;
        EXPECT_EQ(r.ReSearch, 0);
        EXPECT_EQ(r.ReSearchSpliceLoss, 0.0);
        EXPECT_EQ(r.ReSearchReturnLoss, 0.0);
        EXPECT_EQ(r.ReSearchFiberEnd, 0);
        EXPECT_EQ(r.IorOn, 0);
        EXPECT_EQ(r.IorValue, 0.0);
        // The combined flags are 0 only when each of the five is 0.
        EXPECT_EQ(g.SpliceLossOn | g.ReturnLossOn | g.FiberLossOn | g.TotalLossOn | g.TotalReturnLossOn, 0);
        EXPECT_EQ(g.SpliceLossValue + g.ReturnLossValue + g.FiberLossValue + g.TotalLossValue + g.TotalReturnLossValue,
                  0.0);
    }
    for (int site = 1; site <= 2; ++site) {
        const report::ReportSiteSettingRec& r = state->ReportSiteSetting(site);
        EXPECT_EQ(r.UseSiteInfo, 1);
        EXPECT_TRUE(r.SiteAsName.isEmpty());
        EXPECT_EQ(r.InMeasuredPatchCode, 0);
        EXPECT_EQ(r.PatchCodeExistsNo, 1);
    }
    // Loading must not create the file; here it is written by a save.
    EXPECT_FALSE(QFile::exists(IniPath()));
}

// The 69 keys are 8 general ones, 16 for each of 3 wavelengths, 4 for each of 2 sites and 5
// closing ones: 8 + 48 + 8 + 5.
TEST_F(ReportTest, SaveWritesTheSixtyNineKeysAndKeepsTheRestOfTheFile) {
    // The section already exists between two others and holds an unknown key and a comment, all of
    // which have to survive the save.
    WriteIni(QStringLiteral("; kept comment\n[Other]\nA=1\n[Report]\nUnknown=5\n; inside\n[Last]\nB=2\n"));
    state->LoadReportOutputParam();
    ASSERT_TRUE(state->SaveReportOutputParam());
    const QString ini = ReadIni();
    // The start of the file must be unchanged up to the unknown key, so new keys may go in only
    // after it.
    EXPECT_TRUE(ini.startsWith(QStringLiteral("; kept comment\n[Other]\nA=1\n[Report]\nUnknown=5\n")));
    EXPECT_TRUE(ini.contains(QStringLiteral("; inside\n")));
    EXPECT_TRUE(ini.contains(QStringLiteral("[Last]\nB=2")));
    QStringList keys = SectionKeys(ini, QStringLiteral("Report"));
    // The unknown key is in the section too and would make the count 70.
    keys.removeOne(QStringLiteral("Unknown"));
    EXPECT_EQ(keys.size(), report::kReportKeyCount);
    // removeDuplicates returns how many entries it removed, so 0 means that no key was written
    // twice.
    EXPECT_EQ(keys.removeDuplicates(), 0);

    // These spellings are part of the file format. A key written under another name would not be
    // found in an existing file, and its setting would load as the default.
    QStringList expected = {"Direction",    "NumOfWave",        "ItemUsedId",     "ReportDevice",
                            "OutputWaveOn", "OutputWaveNumber", "OutputReportOn", "OutputReportType"};
    for (int w = 1; w <= 3; ++w)
        for (const char* k :
             {"ReautoearchSetting", "ReautosearchSpliceLoss", "ReautosearchReturnloss", "ReautosearchFiberEnd",
              "WarningSpliceLossOn", "WarningSpliceLossValue", "WarningReturnLossOn", "WarningReturnLossValue",
              "WarningFiberLossOn", "WarningFiberLossValue", "WarningTotalLossOn", "WarningTotalLossValue",
              "WarningTotalReturnLossOn", "WarningTotalReturnLossValue", "IorSetting", "IoValue"})
            expected << QString::fromLatin1(k) + QStringLiteral("_%1").arg(w);
    for (int s = 1; s <= 2; ++s)
        for (const char* k : {"UseSiteInfo", "SiteAsName", "InMeasuredPatchCode", "PatchCodeExistsNo"})
            expected << QString::fromLatin1(k) + QStringLiteral("_%1").arg(s);
    expected << "ErrorOperation"
             << "InkeepSelectFiles"
             << "FiberNameSelectItem"
             << "FIBERNO"
             << "OutputFiberNameToFileNameMap";
    // Lists are equal only in the same order, so this also fixes the order in which a save writes
    // the keys.
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(ValueOf(ini, QStringLiteral("OutputWaveOn")), QStringLiteral("-1"));
    EXPECT_EQ(ValueOf(ini, QStringLiteral("PatchCodeExistsNo_2")), QStringLiteral("1"));
}

// Values through a save and the next load: what the file holds and what
// comes back.
TEST_F(ReportTest, ScaledValuesRoundTripAsTheFileStoresThem) {
    // The setter and getter reach the field behind the key, so one loop can cover fields of
    // different structures.
    struct Case {
        const char* key;
        std::function<void(report::ReportSettings&, double)> set;
        std::function<double(const report::ReportSettings&)> get;
        double value;
        const char* written;
        double readBack;
    };
    const auto splice = [](report::ReportSettings& s, double v) { s.ReportWaveSetting[1].ReSearchSpliceLoss = v; };
    const auto spliceGet = [](const report::ReportSettings& s) { return s.ReportWaveSetting[1].ReSearchSpliceLoss; };
    const auto warn = [](report::ReportSettings& s, double v) { s.ReportWaveSetting[2].Warning.TotalLossValue = v; };
    const auto warnGet = [](const report::ReportSettings& s) { return s.ReportWaveSetting[2].Warning.TotalLossValue; };
    // Splice loss is stored in hundredths and return loss in whole dB, both rounded with halves
    // going to the even number: 12.5 becomes 12 and 45.5 becomes 46. The index of refraction is
    // stored times 1000000. Warning limits are stored times 1000 without rounding, so 0.0005 is
    // written as 0.5, but the load reads the leading integer 0. The smallest value must appear as
    // 0.00001, not in exponent form.
    const Case cases[] = {
        {"ReautosearchSpliceLoss_1", splice, spliceGet, 0.125, "12", 0.12},
        {"ReautosearchSpliceLoss_1", splice, spliceGet, 0.126, "13", 0.13},
        {"ReautosearchReturnloss_3",
         [](report::ReportSettings& s, double v) { s.ReportWaveSetting[3].ReSearchReturnLoss = v; },
         [](const report::ReportSettings& s) { return s.ReportWaveSetting[3].ReSearchReturnLoss; }, 45.5, "46", 46.0},
        {"IoValue_1", [](report::ReportSettings& s, double v) { s.ReportWaveSetting[1].IorValue = v; },
         [](const report::ReportSettings& s) { return s.ReportWaveSetting[1].IorValue; }, 1.4681, "1468100", 1.4681},
        {"WarningTotalLossValue_2", warn, warnGet, 0.5, "500", 0.5},
        {"WarningTotalLossValue_2", warn, warnGet, 0.0005, "0.5", 0.0},
        {"WarningTotalLossValue_2", warn, warnGet, 1e-8, "0.00001", 0.0},
    };
    for (const Case& c : cases) {
        state->LoadReportOutputParam();
        c.set(state->Settings, c.value);
        ASSERT_TRUE(state->SaveReportOutputParam());
        EXPECT_EQ(ValueOf(ReadIni(), QString::fromLatin1(c.key)), QString::fromLatin1(c.written)) << c.key;
        // The second load replaces the value set in memory, so the check sees what the file gave
        // back.
        state->LoadReportOutputParam();
        EXPECT_DOUBLE_EQ(c.get(state->Settings), c.readBack) << c.key << " " << c.value;
    }
}

// One text goes into three keys with different rules: a flag that becomes -1 for a nonzero number,
// a 32-bit number, and a 16-bit number that falls back to its default when out of range.
TEST_F(ReportTest, KeysReadTheirLeadingIntegerAndSixteenBitFieldsTheirRange) {
    struct Case {
        const char* text;
        std::int16_t flag;   // InkeepSelectFiles (default -1)
        std::int32_t value;  // FIBERNO (default 1)
        std::int16_t patch;  // PatchCodeExistsNo_1 (default 1)
    };
    // Reading stops at the first character that does not belong to the integer, so 12.5 gives 12
    // and 42x gives 42. Text without a number gives 0, not the default, which is for absent keys.
    // 32768 fits FIBERNO but not the 16-bit field, which returns to 1.
    const Case cases[] = {
        {"1", -1, 1, 1},         {"-1", -1, -1, -1},        {"7", -1, 7, 7},      {"0", 0, 0, 0},
        {"abc", 0, 0, 0},        {"12.5", -1, 12, 12},      {" 42x", -1, 42, 42}, {"32767", -1, 32767, 32767},
        {"32768", -1, 32768, 1}, {"-32769", -1, -32769, 1}, {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A single arg call replaces all three markers, since they carry the same number.
        WriteIni(QStringLiteral("[Report]\nInkeepSelectFiles=%1\nFIBERNO=%1\nPatchCodeExistsNo_1=%1\n")
                     .arg(QString::fromLatin1(c.text)));
        state->LoadReportOutputParam();
        EXPECT_EQ(state->ReportOutputParam.InkeepSelectFiles, c.flag) << c.text;
        EXPECT_EQ(state->ReportOutputParam.FIBERNO, c.value) << c.text;
        EXPECT_EQ(state->ReportSiteSetting(1).PatchCodeExistsNo, c.patch) << c.text;
    }
}

TEST_F(ReportTest, EveryLoadClearsUseReferenceAndTakesTheInitialNumberOfWavelengths) {
    WriteIni(QStringLiteral("[Report]\nNumOfWave=3\nSiteAsName_2=Depot 4\n"));
    // UseReference has no key in the file, so a value from an earlier run would live on if the
    // load did not clear it.
    for (int w = 1; w <= 3; ++w) state->ReportWaveSetting(w).UseReference = -1;
    state->LoadReportOutputParam();
    for (int w = 1; w <= 3; ++w) EXPECT_EQ(state->ReportWaveSetting(w).UseReference, 0);
    EXPECT_EQ(state->Settings.InitialNumOfWave, 3);
    EXPECT_EQ(state->ReportSiteSetting(2).SiteAsName, QStringLiteral("Depot 4"));
    // InitialNumOfWave is a copy taken by the load, so a later change of NumOfWave does not reach
    // it.
    state->ReportOutputParam.NumOfWave = 0;
    EXPECT_EQ(state->Settings.InitialNumOfWave, 3);
}

// As a user would: a saved section edited by hand between two wizard runs.
TEST_F(ReportTest, AHandEditedSectionGivesTheDefaultForADeletedKeyAndTheNewValue) {
    state->LoadReportOutputParam();
    state->ReportOutputParam.OutputReportType = 3;
    state->ReportOutputParam.FIBERNO = 40;
    ASSERT_TRUE(state->SaveReportOutputParam());
    QString ini = ReadIni();
    // The whole line goes, including its line break. Memory still holds 3 at this point, so the 7
    // expected below shows that a missing key loads the default and does not keep the current
    // value.
    ini.replace(QStringLiteral("OutputReportType=3\n"), QString());
    // A replacement that finds nothing changes nothing, so this depends on the save writing key
    // and value without spaces.
    ini.replace(QStringLiteral("FIBERNO=40"), QStringLiteral("FIBERNO=120"));
    WriteIni(ini);
    state->LoadReportOutputParam();
    EXPECT_EQ(state->ReportOutputParam.OutputReportType, 7);
    EXPECT_EQ(state->ReportOutputParam.FIBERNO, 120);
}

}  // namespace
