/*
 * Builds the CSV text of the dispersion view in force and writes it to a file. WriteCDTextFile
 * chooses between the graph text and the fibre end text; each is gathered line by line in a Lines
 * object, and the complete text then goes to WriteTextFile. The graph text takes coefficients,
 * levels and the zero-dispersion point from the cdcalc library without passing it any trace data,
 * so they belong to the fit the library already holds. The fibre end text is made from the four
 * trace records and their sample points.
 */
#include "dispersion/core/cd_text_file.h"

#include <QFile>
#include <algorithm>

#include "libs/cdcalc/cdcalc.h"
#include "model/file_name_field.h"
#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/file_replace.h"
#include "platform/strings.h"

namespace dispersion {

namespace {

constexpr double kLightCmPerS = 29979245800.0;
const QString kCrLf = QStringLiteral("\r\n");
const QString kNone = QStringLiteral("----");

QString Pattern(double value, const char* pattern) { return model::FormatPattern(value, QString::fromLatin1(pattern)); }

// A text field of a record: up to its first control character.
QString Field(const char* field, int len) { return model::CutAtControlChar(model::ByteToStr(field, len)); }
// CDCsvQuote puts a comma and an opening quote before the text, as GuardTraceText's cutting shows,
// so the calls add no comma of their own before it.
QString TraceQuote(const QString& text) { return model::CDCsvQuote(text, true); }

// Collects the output and adds the language offset to each resource number, so the builders name a
// string by one number in any language. Each line, the last included, ends with CR LF.
class Lines {
public:
    explicit Lines(int langOffset) : lang_(langOffset) {}
    QString T(int n) const { return platform::LoadResString(lang_ + n); }
    QString Heading(int n) const { return QLatin1Char('<') + T(n) + QLatin1Char('>'); }
    void Add(const QString& line) {
        out += line;
        out += kCrLf;
    }
    QString out;

private:
    int lang_;
};

}  // namespace

// Writes the trace's header fields, the four wavelengths, delays and lengths, the formula with its
// coefficients, the cursor results, and last the table over the whole band. The band is the same
// whatever part of the axis is on screen.
QString CDGraphText(const model::Workspace& ws, const DispersionState& state, const QString& dateCaption) {
    Lines l(ws.LangOffset);
    const model::TraceRecord& cur = ws.CurWaveRec();
    const int f = state.CDData.AproxFormula;
    // Guards the name table and the resource numbers below, which are both indexed by the formula;
    // for any other value the texts stay empty.
    const bool knownFormula = f >= 0 && f <= 2;
    const bool thz = state.CDUnitFlag == 1;
    const QString unit = thz ? QStringLiteral("THz") : QStringLiteral("nm");

    l.Add(l.T(7101) + model::CDCsvQuote(QStringLiteral("V3.1")));
    l.Add(l.Heading(104) + model::CDCsvQuote(dateCaption));
    // The title is written unquoted; it is cut before any line break.
    l.Add(l.Heading(227) + QLatin1Char(',') + GuardTraceText(Field(cur.Title, 33)));
    l.Add(l.Heading(3817) + QLatin1Char(',') + l.T(3711) + TraceQuote(Field(cur.DataFlag, 2)));
    l.Add(QLatin1Char(',') + l.T(3713) + TraceQuote(Field(cur.Operator, 60)));
    l.Add(QLatin1Char(',') + l.T(3813) + TraceQuote(Field(cur.Owner, 60)));
    l.Add(QLatin1Char(',') + l.T(3814) + TraceQuote(Field(cur.Customer, 60)));
    l.Add(QLatin1Char(',') + l.T(5907) + TraceQuote(Field(cur.OrgLocation, 60)));
    l.Add(QLatin1Char(',') + l.T(5908) + TraceQuote(Field(cur.TermLocation, 60)));
    l.Add(QLatin1Char(',') + l.T(3704) + TraceQuote(Field(cur.CableID, 60)));
    l.Add(QLatin1Char(',') + l.T(3705) + TraceQuote(Field(cur.FiberID, 60)));
    l.Add(QLatin1Char(',') + l.T(3710) + TraceQuote(Field(cur.CableCode, 60)));
    l.Add(QLatin1Char(',') + l.T(3714) + TraceQuote(Field(cur.Comment, 60)));
    // The comment is read as two halves of 60 bytes. Each is cut at its own first control
    // character, so this half is written even if the first one ended early.
    l.Add(TraceQuote(Field(cur.Comment + 60, 60)));

    for (int i = 0; i < 4; ++i)
        l.Add((i == 0 ? l.T(7102) : QString()) + QLatin1Char(',') + l.T(7103 + i) +
              model::CDCsvQuote(model::GeneralNumberText(ws.WaveRec(i).ActualWavelength / 1000.0)) +
              QStringLiteral(",nm"));
    // Limited to the four traces, so that a reference outside them cannot index past the records.
    const int ref = std::clamp<int>(state.CDData.RefWave, 0, 3);
    l.Add(l.T(7107) + QLatin1Char(',') + l.T(7116) + QLatin1Char(',') + Pattern(ws.WaveRec(ref).Wavelength, "#000") +
          QStringLiteral(",nm"));
    for (int i = 0; i < 4; ++i) {
        const model::TraceRecord& r = ws.WaveRec(i);
        // The marker times 1.5 is a path in cm, which the speed of light turns into seconds and
        // 1e12 into ps. A marker of 1000000 gives 50034614 ps. The refractive index plays no part
        // in a delay.
        const QString delay = r.DispOn == 1 ? Pattern(r.Markers[0] * 1.5 / kLightCmPerS * 1e12, "####0") : kNone;
        l.Add((i == 0 ? l.T(7108) : QString()) + QLatin1Char(',') + l.T(7103 + i) + QLatin1Char(',') + delay +
              QStringLiteral(",ps"));
    }
    for (int i = 0; i < 4; ++i) {
        const model::TraceRecord& r = ws.WaveRec(i);
        // The index is stored in millionths: 1467000 is 1.467.
        const double ior = r.IOR / 1000000.0;
        // Here the path is divided by the index and 0.00001 turns cm into km: marker 1000000,
        // offset 0 and index 1.5 give 10.00000. The placeholder needs its own comma, as it does
        // not pass through CDCsvQuote.
        const QString length =
            r.DispOn == 1 ? model::CDCsvQuote(Pattern(
                                (static_cast<double>(r.Markers[0]) - r.ZeroOffset) * 1.5 / ior * 0.00001, "##0.00000"))
                          : QString(QLatin1Char(',') + kNone);
        l.Add((i == 0 ? l.T(7109) : QString()) + QLatin1Char(',') + l.T(7103 + i) + length +
              QStringLiteral(",km,IOR,") + Pattern(ior, "#.000000"));
    }

    static const char* const kNames[] = {"SMF:", "DSF:", "Any:"};
    const QString name = knownFormula ? QString::fromLatin1(kNames[f]) : QString();
    // The texts of the three formulas have consecutive resource numbers: formula 1 takes 7112,
    // 7119 and 7122 in the lines below.
    auto formula = [&](int first) { return knownFormula ? l.T(first + f) : QString(); };
    l.Add(l.T(7110) + QLatin1Char(',') + name + QLatin1Char(',') + l.T(250) + QStringLiteral(":,") + formula(7111));
    l.Add(QStringLiteral(",,") + l.T(251) + QStringLiteral(":,") + formula(7118));
    l.Add(QStringLiteral(",,") + l.T(252) + QStringLiteral(":,") + formula(7121));
    double coef[5] = {};
    cdcalc::a_CDGetCoef(coef);
    static const char* const kCoef[] = {"a = ", "b = ", "c = ", "d = ", "e = "};
    // Formula 2 has five coefficients, the others three.
    for (int k = 0; k < (f == 2 ? 5 : 3); ++k)
        l.Add((k == 0 ? l.T(7114) : QString()) + QLatin1Char(',') + QString::fromLatin1(kCoef[k]) +
              model::CDCsvQuote(model::GeneralNumberText(coef[k])));

    // The cursor results, as the graph view computes them.
    const double marker = state.CDMarkerWave;
    // The library calculates by wavelength, so a THz cursor is converted for the calls while the
    // line below still shows it in the axis unit.
    const double wl = thz ? cdcalc::a_FreqToWlen(marker, 3) : marker;
    l.Add(l.T(7115) + QLatin1Char(',') + l.T(7116) + QLatin1Char(',') + Pattern(marker, thz ? "###0.000" : "###0.0") +
          QLatin1Char(',') + unit);
    // The table loop below reuses these variables, so the cursor lines must be added before it.
    double delay = 0.0, dispersion = 0.0, slope = 0.0, total = 0.0;
    cdcalc::a_CDCalcLevel(wl, &delay, &dispersion, &slope);
    cdcalc::a_CDGetTotalDispersion(wl, &total);
    l.Add(l.Heading(4463) + QLatin1Char(',') + Pattern(total, " ####0.00") + QStringLiteral(",ps/nm"));
    double zero = 0.0;
    QString zeroText = QStringLiteral("****");
    // A result other than 0 means there is no such wavelength; the asterisks stay and the unit
    // still follows them.
    if (cdcalc::a_CDGetZeroDispWavelen(&zero) == 0)
        zeroText = thz ? Pattern(cdcalc::a_WlenToFreq(zero, 3), "0.0000") : Pattern(zero, "0.0");
    l.Add(l.Heading(4462) + QLatin1Char(',') + zeroText + QLatin1Char(',') + unit);
    l.Add(l.Heading(250) + QLatin1Char(',') + model::FormatCDValue(delay, 8) + QStringLiteral(",ps/km"));
    l.Add(l.Heading(251) + QLatin1Char(',') + Pattern(dispersion, "###0.00") + QStringLiteral(",ps/nm/km"));
    l.Add(l.Heading(252) + QLatin1Char(',') + Pattern(slope, "0.00000") + QStringLiteral(",ps/nm/nm/km"));

    l.Add(l.Heading(7117));
    l.Add((thz ? l.T(7302) + QStringLiteral("[THz]") : l.T(108) + QStringLiteral("[nm]")) + QLatin1Char(',') +
          l.T(250) + QStringLiteral("[ps/km],") + l.T(251) + QStringLiteral("[ps/nm/km],") + l.T(252) +
          QStringLiteral("[ps/nm/nm/km],") + l.T(4463) + QStringLiteral("[ps/nm]"));
    // Both ends of the band are included: 450 nm in steps of 0.1 make 4501 rows, 60 THz in steps
    // of 0.001 make 60001.
    const int rows = thz ? 60001 : 4501;
    // Room for about 48 characters a row, so that the long table does not make the string grow
    // again and again.
    l.out.reserve(l.out.size() + rows * 48);
    for (int k = 0; k < rows; ++k) {
        // Computed from the row number instead of by repeated adding, so rounding errors do not
        // pile up. Row 3000 is 1550.0 nm; in THz row 46586 is 193.414.
        const double axis = thz ? 240.0 - 0.001 * k : 1250.0 + 0.1 * k;
        const double rowWl = thz ? cdcalc::a_FreqToWlen(axis, 1) : axis;
        cdcalc::a_CDCalcLevel(rowWl, &delay, &dispersion, &slope);
        cdcalc::a_CDGetTotalDispersion(rowWl, &total);
        l.Add(Pattern(axis, thz ? "###0.000" : "###0.0") + QLatin1Char(',') + model::FormatCDValue(delay, 8) +
              QLatin1Char(',') + Pattern(dispersion, "###0.00") + QLatin1Char(',') + Pattern(slope, "0.00000") +
              QLatin1Char(',') + Pattern(total, " ####0.00"));
    }
    return l.out;
}

// Writes the measuring conditions, taken from trace 0 or as one cell for each of the four traces,
// then a row for each sample point with a distance and a level per trace.
QString WriteCDFiberEndText(const model::Workspace& ws, const QString& dateCaption) {
    Lines l(ws.LangOffset);
    const model::TraceRecord& r0 = ws.WaveRec(0);
    // Joins one cell per trace, each led by a comma, so a caption can stand directly before the
    // result.
    auto four = [&](auto cell) {
        QString s;
        for (int i = 0; i < 4; ++i) s += QLatin1Char(',') + cell(ws.WaveRec(i), i);
        return s;
    };
    l.Add(l.T(7101) + model::CDCsvQuote(QStringLiteral("V3.1")));
    l.Add(l.T(6444) + QLatin1Char(':') + TraceQuote(model::CutAtControlChar(model::FileNameOf(r0))));
    l.Add(l.T(4310) + QLatin1Char(':') + model::CDCsvQuote(dateCaption));
    l.Add(l.T(6451) + QLatin1Char(',') +
          Pattern(model::PosToDistParam(ws.Units, 0, 1500000, 0, r0.AcqRange), "0.0000") +
          model::CDCsvQuote(ws.Units.UnitText));
    l.Add(l.T(6452) + QLatin1Char(',') + QString::number(r0.PulseWidths[0].PulseWidth) +
          model::CDCsvQuote(QStringLiteral("ns")));
    l.Add(l.T(6729) + QStringLiteral(":,") + QString::number(r0.PointStep) + model::CDCsvQuote(QStringLiteral("cm")));
    l.Add(l.T(5906) + QStringLiteral("[nm]:") +
          four([](const model::TraceRecord& r, int) -> QString { return QString::number(r.Wavelength); }));
    l.Add(l.T(7202) + QStringLiteral("[nm]:") + four([](const model::TraceRecord& r, int) -> QString {
              return Pattern(r.ActualWavelength / 1000.0, "0.000");
          }));
    l.Add(l.T(4308) + QLatin1Char(':') +
          four([](const model::TraceRecord& r, int) -> QString { return Pattern(r.IOR / 1000000.0, "#.000000"); }));
    l.Add(l.T(6731) + QLatin1Char(':') + four([](const model::TraceRecord& r, int) -> QString {
              return model::DirectNumberText(r.Averages) + QLatin1Char('(') + model::DirectNumberText(r.AverageTime) +
                     QStringLiteral("s)");
          }));
    l.Add(l.T(6470) + QLatin1Char('[') + ws.Units.BaseUnitText + QStringLiteral("]:") +
          four([&](const model::TraceRecord& r, int i) -> QString {
              // A trace that is not shown keeps its cell with the placeholder, so the columns stay
              // in line.
              return r.DispOn == 1 ? Pattern(model::PosToDistTrace(ws, i, 3, r.Markers[0]), "##0.00000") : kNone;
          }));
    l.Add(QString());
    l.Add(l.T(7124) + model::CDCsvQuote(QLatin1Char('[') + ws.Units.BaseUnitText + QStringLiteral(",dB]")));

    const model::SamplingSegment& seg = r0.Sampling.Segments[0];
    bool shown[4];
    for (int i = 0; i < 4; ++i) shown[i] = ws.WaveRec(i).DispOn == 1;
    // Points beyond the rows' length have no level to write.
    const int last = std::min<int>(seg.LastPoint, model::kPointRowLength);
    for (int p = std::max(seg.FirstPoint, 0); p < last; ++p) {
        // Trace 0's start and interval give the position for the four traces, and each then
        // converts it to its own distance. With start 0 and interval 2.5, point 1 is at 2 and
        // point 3 at 8, as halves go to the even number.
        const auto pos = static_cast<std::int32_t>(r0.SmpStart + model::RoundHalfEven(p * seg.Interval));
        QString row;
        for (int i = 0; i < 4; ++i) {
            if (i > 0) row += QLatin1Char(',');
            row += Pattern(model::PosToDistTrace(ws, i, 3, pos), "##0.00000");
            row += QLatin1Char(',');
            // Levels are stored in thousandths of a dB: 12345 becomes 12.345. A trace that is not
            // shown still gets its distance and an empty level, which keeps four pairs of columns.
            if (shown[i]) row += Pattern(ws.Wave(i).Data16[static_cast<std::size_t>(p)] / 1000.0, "#0.000");
        }
        l.Add(row);
    }
    return l.out;
}

// Runs the text through the trace quoting, then takes off the leading comma and quote and the
// closing quote and makes doubled quotes single again. Other changes made by the quoting stay. An
// empty text gives three characters and so comes back empty.
QString GuardTraceText(const QString& text) {
    const QString q = model::CDCsvQuote(text, true);
    return q.mid(2, q.size() - 3).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

QString ProposedCsvName(const QString& fileName) {
    if (fileName.size() < 3) return fileName + QStringLiteral(".CSV");
    return fileName.left(fileName.size() - 3) + QStringLiteral("CSV");
}

// Writes UTF-8 without a byte order mark and hands back the result of the replacement, which
// CDTextOutput takes as success when it is 0.
int WriteTextFile(const QString& path, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return platform::ReplaceFileContents(QFile::encodeName(path).toStdString(), bytes.constData(),
                                         static_cast<std::size_t>(bytes.size()));
}

// The text is complete before the file is touched. The graph state matters for the graph text
// alone; the fibre end text does not use it.
int WriteCDTextFile(const QString& path, const model::Workspace& ws, const DispersionState& state,
                    const QString& dateCaption) {
    const QString text =
        ws.SelState.DispMode[1] == 1 ? WriteCDFiberEndText(ws, dateCaption) : CDGraphText(ws, state, dateCaption);
    return WriteTextFile(path, text);
}

}  // namespace dispersion
