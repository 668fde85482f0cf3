/*
 * Maps the report section of the settings file onto a ReportSettings object and back through one
 * table of keys. Building Keys over a settings object binds each key name to a field, with one
 * closure that parses the file's text into the field and one that turns the field into text.
 * Loading runs the read closures in table order and then sets the values that have no key. Saving
 * gathers the texts of the same table into one list and writes it in a single call. The closures
 * refer to the settings object's own fields, so that object must outlive the table.
 */
#include "report/core/report_settings.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "model/rounding.h"
#include "platform/ini_file.h"

namespace report {

namespace {

const QString kSection = QStringLiteral("Report");
// The value a read gets for a missing key; a key's text never holds it.
const QString kMissing = QStringLiteral("\x01");
constexpr int kNumberBuffer = 64;
constexpr int kNameBuffer = 256;

// One key of the section: how it is read into the settings and written
// from them. Keys are listed in the file's order.
struct Key {
    QString Name;
    // The key name comes in as an argument, so a closure captures only its field and the default
    // or factor that goes with it.
    std::function<void(const platform::IniFile&, const QString&)> Read;
    std::function<QString()> Write;
};

class Keys {
public:
    explicit Keys(ReportSettings& s) : s_(s) { Build(); }
    const std::vector<Key>& All() const { return keys_; }

private:
    // A missing key and an unusable text differ: without the key the result is def, while a
    // present text such as "abc" goes through LeadingInteger and gives 0.
    static std::int64_t ReadInteger(const platform::IniFile& ini, const QString& key, std::int64_t def) {
        const QString text = ini.ReadString(kSection, key, kMissing, kNumberBuffer);
        if (text == kMissing) return def;
        return LeadingInteger(text);
    }
    // An out-of-range value is replaced, not clamped: 3000000000 with default 1 gives 1.
    static std::int32_t To32(std::int64_t v, std::int32_t def) {
        return v < INT32_MIN || v > INT32_MAX ? def : static_cast<std::int32_t>(v);
    }

    void Int32(const QString& name, std::int32_t& v, std::int32_t def) {
        keys_.push_back(
            {name,
             [&v, def](const platform::IniFile& ini, const QString& k) { v = To32(ReadInteger(ini, k, def), def); },
             [&v] { return QString::number(v); }});
    }
    // A 16-bit field: a value outside its range takes the default.
    void Int16(const QString& name, std::int16_t& v, std::int16_t def) {
        keys_.push_back({name,
                         [&v, def](const platform::IniFile& ini, const QString& k) {
                             const std::int64_t r = ReadInteger(ini, k, def);
                             // The range is tested on the 64-bit value, because a cast made first
                             // would turn 40000 into -25536 and hide the overflow.
                             v = r < INT16_MIN || r > INT16_MAX ? def : static_cast<std::int16_t>(r);
                         },
                         [&v] { return QString::number(v); }});
    }
    // Any number but 0 reads as -1, so a stored 1 comes back as -1 and is written as -1 at the
    // next save.
    void Flag(const QString& name, std::int16_t& v, std::int16_t def) {
        keys_.push_back(
            {name,
             [&v, def](const platform::IniFile& ini, const QString& k) { v = ReadInteger(ini, k, def) != 0 ? -1 : 0; },
             [&v] { return QString::number(v != 0 ? -1 : 0); }});
    }
    // A value stored as value x factor, written rounded to a 16-bit integer.
    void Rounded(const QString& name, double& v, double factor) {
        keys_.push_back({name,
                         [&v, factor](const platform::IniFile& ini, const QString& k) {
                             // Unlike the integer keys there is no default to give: a missing,
                             // unreadable or out-of-range number becomes 0. With factor 100 the
                             // text "5" reads as 0.05.
                             v = static_cast<double>(To32(ReadInteger(ini, k, 0), 0)) / factor;
                         },
                         [&v, factor] { return QString::number(model::RoundToInt16(v * factor)); }});
    }
    // A value stored as the product value x factor, fraction and all.
    void Scaled(const QString& name, double& v, double factor) {
        keys_.push_back({name,
                         [&v, factor](const platform::IniFile& ini, const QString& k) {
                             // Only the whole part of the text counts here, although the write
                             // keeps a fraction: with factor 1000, "500.7" reads as 0.5.
                             v = static_cast<double>(To32(ReadInteger(ini, k, 0), 0)) / factor;
                         },
                         [&v, factor] { return SettingsNumberText(v * factor); }});
    }
    void Text(const QString& name, QString& v) {
        keys_.push_back({name,
                         [&v](const platform::IniFile& ini, const QString& k) {
                             v = ini.ReadString(kSection, k, QString(), kNameBuffer);
                         },
                         [&v] { return v; }});
    }

    // The order of these calls is the order in which keys are read and written. The quoted names
    // are what existing files contain, so respelling one, however odd it looks, makes its stored
    // value count as missing. The calls make 8 + 3 x 16 + 2 x 4 + 5 = 69 keys, which
    // kReportKeyCount has to match.
    void Build() {
        ReportOutputParamVars& p = s_.ReportOutputParam;
        Int32(QStringLiteral("Direction"), p.Direction, 1);
        Int32(QStringLiteral("NumOfWave"), p.NumOfWave, 1);
        Int32(QStringLiteral("ItemUsedId"), p.ItemUsedId, 2);
        Int32(QStringLiteral("ReportDevice"), p.ReportDevice, 0);
        Flag(QStringLiteral("OutputWaveOn"), p.OutputWaveOn, -1);
        Int32(QStringLiteral("OutputWaveNumber"), p.OutputWaveNumber, 1);
        Flag(QStringLiteral("OutputReportOn"), p.OutputReportOn, -1);
        Int32(QStringLiteral("OutputReportType"), p.OutputReportType, 7);
        for (int w = 1; w <= 3; ++w) {
            ReportWaveSettingRec& r = s_.ReportWaveSetting[static_cast<std::size_t>(w)];
            WarningSetting& g = r.Warning;
            // Appends the wavelength number, so "IorSetting" for w = 2 becomes "IorSetting_2" and
            // is bound to element 2 of the array.
            const auto k = [w](const char* name) {
                return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(w);
            };
            Flag(k("ReautoearchSetting"), r.ReSearch, 0);
            // The factor is part of the file format: this loss is held in hundredths, the return
            // loss below in whole units and the warning limits in thousandths. Changing a factor
            // would rescale the values already saved.
            Rounded(k("ReautosearchSpliceLoss"), r.ReSearchSpliceLoss, 100.0);
            Rounded(k("ReautosearchReturnloss"), r.ReSearchReturnLoss, 1.0);
            Int16(k("ReautosearchFiberEnd"), r.ReSearchFiberEnd, 0);
            Flag(k("WarningSpliceLossOn"), g.SpliceLossOn, 0);
            Scaled(k("WarningSpliceLossValue"), g.SpliceLossValue, 1000.0);
            Flag(k("WarningReturnLossOn"), g.ReturnLossOn, 0);
            Scaled(k("WarningReturnLossValue"), g.ReturnLossValue, 1000.0);
            Flag(k("WarningFiberLossOn"), g.FiberLossOn, 0);
            Scaled(k("WarningFiberLossValue"), g.FiberLossValue, 1000.0);
            Flag(k("WarningTotalLossOn"), g.TotalLossOn, 0);
            Scaled(k("WarningTotalLossValue"), g.TotalLossValue, 1000.0);
            Flag(k("WarningTotalReturnLossOn"), g.TotalReturnLossOn, 0);
            Scaled(k("WarningTotalReturnLossValue"), g.TotalReturnLossValue, 1000.0);
            Flag(k("IorSetting"), r.IorOn, 0);
            // Held in millionths, so 1.4681 is stored as 1468100. The 16-bit rounding of Rounded
            // could not hold such a number.
            Scaled(k("IoValue"), r.IorValue, 1000000.0);
        }
        for (int site = 1; site <= 2; ++site) {
            ReportSiteSettingRec& r = s_.ReportSiteSetting[static_cast<std::size_t>(site)];
            const auto k = [site](const char* name) {
                return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(site);
            };
            Int32(k("UseSiteInfo"), r.UseSiteInfo, 1);
            Text(k("SiteAsName"), r.SiteAsName);
            Flag(k("InMeasuredPatchCode"), r.InMeasuredPatchCode, 0);
            Int16(k("PatchCodeExistsNo"), r.PatchCodeExistsNo, 1);
        }
        Int32(QStringLiteral("ErrorOperation"), p.ErrorOperation, 1);
        Flag(QStringLiteral("InkeepSelectFiles"), p.InkeepSelectFiles, -1);
        Int32(QStringLiteral("FiberNameSelectItem"), p.FiberNameSelectItem, 1);
        Int32(QStringLiteral("FIBERNO"), p.FIBERNO, 1);
        Flag(QStringLiteral("OutputFiberNameToFileNameMap"), p.OutputFiberNameToFileNameMap, -1);
    }

    ReportSettings& s_;
    std::vector<Key> keys_;
};

}  // namespace

// Skips leading blanks and tabs, takes at most one sign, then reads digits up to the first other
// character: " -7dB" gives -7 and "+-3" gives 0. Failure is not reported, so a caller can't tell a
// bad text from a real 0.
std::int64_t LeadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t v = 0;
    // Further digits are passed over once v reaches 2^40, so v stays below 10 x 2^40 and a digit
    // run of any length can't overflow 64 bits. The result still fails the 16-bit and 32-bit range
    // checks.
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Saturates far outside every range a key accepts.
        if (v < (std::int64_t{1} << 40)) v = v * 10 + (text[i].unicode() - '0');
    }
    return negative ? -v : v;
}

QString SettingsNumberText(double value) {
    // LeadingInteger would read a text such as "nan" as 0 in any case, so 0 is written outright.
    if (!std::isfinite(value)) return QStringLiteral("0");
    // Whole numbers skip the decimal formatting. The 1e15 bound keeps the cast within 64 bits and
    // the text within 15 digits.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(static_cast<qint64>(value));
    const double mag = std::fabs(value);
    // Counts the digits before the point, and the next line spends the rest of the 15 on decimals:
    // 1234.5 has 4, which leaves 11. Below 1 the count is 0 but is taken as 1, which leaves 14.
    const int intDigits = mag >= 1.0 ? static_cast<int>(std::floor(std::log10(mag))) + 1 : 0;
    QString text = QString::number(value, 'f', std::max(0, 15 - std::max(intDigits, 1)));
    // Zeros are cut only behind a point, since without this test a large whole number would lose
    // its own trailing zeros. 0.30000000000000004 becomes "0.30000000000000" and then "0.3".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    // A tiny negative value such as -1e-20 rounds to zeros and would otherwise leave a lone minus
    // sign in front of the 0.
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

void LoadReportSettings(const QString& iniPath, ReportSettings& s) {
    const platform::IniFile ini(iniPath);
    const Keys keys(s);
    for (const Key& k : keys.All()) k.Read(ini, k.Name);
    // UseReference has no key, so without this reset a value from an earlier run would survive the
    // load.
    for (int w = 1; w <= 3; ++w) s.ReportWaveSetting[static_cast<std::size_t>(w)].UseReference = 0;
    // Has to follow the reads, because it copies the NumOfWave they have just set.
    s.InitialNumOfWave = s.ReportOutputParam.NumOfWave;
}

bool SaveReportSettings(const QString& iniPath, const ReportSettings& s) {
    platform::IniFile ini(iniPath);
    // Keys only reads through the settings when writing.
    const Keys keys(const_cast<ReportSettings&>(s));
    // Every text is made before the file is touched, and the list keeps the table's order.
    QList<std::pair<QString, QString>> entries;
    for (const Key& k : keys.All()) entries.append({k.Name, k.Write()});
    return ini.WriteStrings(kSection, entries);
}

}  // namespace report
