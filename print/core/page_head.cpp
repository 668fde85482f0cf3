/*
 * Lays out the text of a printed trace page as rows in the engine's table: notes, file names,
 * header fields, measuring conditions, and then marker results, the event table, a single event or
 * the dispersion blocks, depending on the view. PrintHeadBlocks restarts the row and line counts
 * and chooses the blocks. Row adds to both counts, so code that changes Feeds directly must
 * correct PrintPageLines itself. Most results are not computed again but read as captions of the
 * window through texts_. The event table can run over several pages and flushes the engine on the
 * way; after a cancel it stops early.
 */
#include "print/core/page_head.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "model/file_name_field.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"

namespace print {

namespace {

constexpr std::int32_t kNoValue = 2147483647;

// Builds the name of an indexed caption: Cell("MarkPosition", 1) is "MarkPosition(1)".
QString Cell(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

// An event takes at most 19 rows: 9 on its line, a comment, 9 landmark rows.
constexpr int kEventRows = 19;

// A landmark value as text: the pattern's digits without its padding blanks.
QString Plain(double value, const char* format) {
    return model::FormatValue(value, QLatin1String(format)).remove(QLatin1Char(' '));
}

// degrees x 1,000,000 + minutes x 10,000 + seconds x 100 as "d:m:s.ss".
QString Degrees(std::int32_t v) {
    // For 35412345, d is 35, r is 412345, m is 41 and sec is 23.45, which gives 35:41:23.45.
    const double d = std::floor(v / 1000000.0);
    const double r = v - d * 1000000.0;
    const double m = std::floor(r / 10000.0);
    const double sec = (r - m * 10000.0) / 100.0;
    return QString::number(static_cast<qint64>(d)) + QLatin1Char(':') + QString::number(static_cast<qint64>(m)) +
           QLatin1Char(':') + Plain(sec, "#0.00");
}

}  // namespace

const view::EventOrderState TracePageContent::noEvents_{};

void TracePageContent::Row(int column, const QString& text, int align, int feeds) {
    engine_.AddRow(column, text, feeds, align);
}

QString TracePageContent::S(int n) const { return platform::LoadResString(ws_.LangOffset + n); }

QString TracePageContent::GridCell(const char* grid, int row, int column) const {
    return texts_.Caption(QStringLiteral("%1(%2,%3)").arg(QLatin1String(grid)).arg(row).arg(column));
}

// The flags come before the type: a grouped event prints S(181) even if it is also a ghost, and a
// ghost prints S(183) whatever its type. Types 0 and 3 share a text, and an unknown type gives an
// empty one.
QString TracePageContent::TypeText(const model::EventEntry& e) const {
    if (e.GroupFlag != 0) return S(181);
    if (e.GhostFlag != 0) return S(183);
    switch (e.EventType) {
    case 0:
    case 3: return S(179);
    case 1: return S(180);
    case 2: return S(181);
    case 4: return S(182);
    default: return {};
    }
}

// Flushes when the coming rows would not fit into the table's kPrintRows. The printed page goes
// on, so the line count is put back after the flush. False means a cancel, and the caller must
// then stop. Call it before the first row of a line: the row written last may already be gone
// afterwards, so its Feeds can no longer be changed.
bool TracePageContent::MakeRoom(int rowsAhead) {
    if (engine_.PrintRowCount + rowsAhead <= kPrintRows) return true;
    const std::int16_t lines = engine_.PrintPageLines;
    engine_.PrintLineFlush();
    if (engine_.CancelFlag == 1) return false;
    engine_.PrintPageLines = lines;
    return true;
}

// PrintFileName 0 puts the directory in front; any other value gives the name alone.
QString TracePageContent::PathText(const model::TraceRecord& rec) const {
    QString path = ini_.PrintFileName == 0 ? model::ByteToStr(rec.FileDir) : QString();
    path += model::FileNameOf(rec);
    return model::CutNull(path);
}

// PrintFormat decides how far the page goes. 2 skips the conditions and results and goes straight
// to the scale, 1 ends after the results, and any other value prints both, with a page break
// between them when the picture would not fit.
void TracePageContent::PrintHeadBlocks() {
    engine_.PrintRowCount = 0;
    engine_.PrintPageLines = 0;
    const model::TraceRecord& cur = ws_.CurWaveRec();
    const model::SelStateBlock& sel = ws_.SelState;

    if (cur.PoorLaunch == 1) Row(0, S(106), 0, 2);
    if (ini_.PrintNotes == 1) {
        Row(0, S(105), 0, 1);
        for (int r = 0; r < model::kNotesLines; ++r)
            Row(0, model::ByteToStr2(ini_.Notes[r], model::kNotesLineLength), 0, r == model::kNotesLines - 1 ? 2 : 1);
    }
    PrintFileBlock();
    if (ini_.PrintHeader == 1) {
        Row(0, S(107), 0, 1);
        const struct {
            int Label;
            const char* Field;
            int Bytes;
        } items[] = {
            {3711, cur.DataFlag, 2},  {3713, cur.Operator, 60},    {3813, cur.Owner, 60},
            {3814, cur.Customer, 60}, {5907, cur.OrgLocation, 60}, {5908, cur.TermLocation, 60},
            {3704, cur.CableID, 60},  {3705, cur.FiberID, 60},     {3710, cur.CableCode, 60},
        };
        for (const auto& item : items) {
            Row(3, S(item.Label));
            Row(20, model::ByteToStr(item.Field, item.Bytes), 0, 1);
        }
        // The comment field is printed as two halves of 60 bytes, the second without a label.
        Row(3, S(3714));
        Row(20, model::ByteToStr(cur.Comment, 60), 0, 1);
        Row(20, model::ByteToStr(cur.Comment + 60, 60), 0, 2);
    }

    if (ini_.PrintFormat != 2) {
        const std::int16_t view = sel.DispMode[1];
        if (view == 0 || view == 1) {
            const struct {
                int Left;
                const char* LeftValue;
                int Right;
                const char* RightValue;
                int Feeds;
            } lines[] = {
                {108, "Wavelength", 112, "SmpStart", 1},
                {109, "DistRange", 113, "SmpEnd", 1},
                {110, "PulseWidth", 114, "SmpRes", 2},
                {111, "Iorlabel", 115, "AveLabel", 2},
            };
            for (const auto& l : lines) {
                // The last line holds values of the current trace alone. It is left out in view 1,
                // where PrintCDCondBlock prints the index and the averages of each loaded member.
                if (l.Left == 111 && view != 0) break;
                Row(0, S(l.Left), -24);
                Row(25, texts_.Caption(QLatin1String(l.LeftValue)));
                Row(40, S(l.Right), -24);
                // A value wider than its ten columns starts after the colon.
                const QString value = texts_.Caption(QLatin1String(l.RightValue));
                // Right-aligned from column 65, ten columns end at 75, and ColumnAfter adds one
                // blank. A value ten columns wide gives 76 and stays right-aligned; one of eleven
                // gives 77 and starts at column 65 instead. Without a printer ColumnAfter returns
                // 0, which keeps the right alignment.
                Row(65, value, ColumnAfter(65, value, 0) > 76 ? 0 : 10, l.Feeds);
            }
            if (view == 0 && cur.DeviceCode > 3) {
                QString text;
                const QString value = model::FormatValue(cur.Attenuator / 1000.0, QStringLiteral("#0.0"));
                if (cur.AttenuatorMode == 1)
                    text = S(222);
                else if (cur.AttenuatorMode == 2)
                    text = value + S(236);
                else if (cur.AttenuatorMode == 3)
                    text = value + QStringLiteral("dB");
                Row(0, S(116), -24);
                Row(25, text, 0, 2);
            }
        }
        if (cur.ZeroOffset != 0) {
            Row(0, S(117), -24);
            Row(25, model::FormatValue(model::PosToDist(ws_, 0, cur.ZeroOffset), ws_.Units.DistFormat), 8);
            Row(33, ws_.Units.UnitText, 0, 2);
        }
        // View 0 shows the trace, with either its markers or its analysis; view 1 lists the
        // dispersion conditions, and the remaining views show the dispersion results.
        if (view == 0) {
            if (cur.AnalysisMode == 2)
                PrintMarkerBlock();
            else
                PrintCondBlock();
        } else if (view == 1) {
            PrintCDCondBlock();
        } else {
            PrintCDResultBlock();
        }
        if (ini_.PrintFormat == 1) return;
        // With 30 picture rows, 35 lines used and 60 to a page, 65 > 60 moves the picture to a new
        // page: the last row takes the page feed and the file block is repeated at the top. The
        // test on PrintRowCount keeps the index from falling to -1.
        if (engine_.PrintPictureRows + engine_.PrintPageLines > engine_.PrintRowsPerPage && engine_.PrintRowCount > 0) {
            engine_.PrintRow[static_cast<std::size_t>(engine_.PrintRowCount - 1)].Feeds = -1;
            engine_.PrintPageLines = 0;
            PrintFileBlock();
        }
    }
    // The dispersion graph views of the normal mode go without the scale block.
    if (!(sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] >= model::ViewCDGraphFirst)) PrintScaleBlock();
}

void TracePageContent::PrintFileBlock() {
    const model::SelStateBlock& sel = ws_.SelState;
    const model::TraceRecord& cur = ws_.CurWaveRec();
    auto fixed = [this](const model::TraceRecord& rec) { return rec.FixedEvents != 0 ? S(219) : QString(); };
    // From 2 upwards the file lines are left out altogether; title and date are printed in any
    // case.
    if (ini_.PrintFileName < 2) {
        switch (sel.DispMode[0]) {
        case model::ModeNormal:
            for (int i = 0; i < model::kDisplaySlots; ++i) {
                const model::TraceRecord& rec = ws_.WaveRec(i);
                // View 0 lists only the traces that are switched on, while other views list all
                // loaded ones.
                const bool listed = ws_.MeasState[static_cast<std::size_t>(i)].Loaded == -1 &&
                                    (sel.DispMode[1] != 0 || rec.DispOn == 1);
                if (!listed) continue;
                // For file kind 12 a single line is printed, from slot 0, and the other slots are
                // passed over.
                if (cur.FileKind == 12) {
                    if (i == 0) Row(0, S(246) + QStringLiteral(": ") + PathText(rec), 0, 1);
                    continue;
                }
                // The star of the current trace is right-aligned over two columns from -1, so it
                // ends just before "File" at column 1.
                if (i == sel.CurWave[0]) Row(-1, QStringLiteral("*"), 2);
                // The number is filled in before the path is appended, so a percent sign in a file
                // name is not taken for a placeholder.
                Row(1, QStringLiteral("File%1: ").arg(i + 1) + PathText(rec) + fixed(rec), 0, 1);
            }
            break;
        case model::ModeBothEnds: {
            const model::TraceRecord& a = ws_.WaveRec(sel.WaveNoA);
            const model::TraceRecord& b = ws_.WaveRec(sel.WaveNoB);
            // CurWave[1] of 0 prints only the first file, 1 only the second, and any other value
            // both.
            if (sel.CurWave[1] != 1) Row(0, S(101) + PathText(a) + fixed(a), 0, 1);
            if (sel.CurWave[1] != 0) Row(0, S(102) + PathText(b) + fixed(b), 0, 1);
            break;
        }
        case model::ModeMultiFiber:
            Row(0, S(220) + QStringLiteral("  ") + PathText(cur) + fixed(ws_.WaveRec(sel.WaveNoA)), 0, 1);
            break;
        default: break;
        }
    }
    Row(0, S(103) + model::ByteToStr(cur.Title, 33));
    Row(57, S(104) + QStringLiteral(":") + texts_.Caption(QStringLiteral("DateLabel")), 0, 2);
}

void TracePageContent::PrintMarkerBlock() {
    const model::TraceRecord& cur = ws_.CurWaveRec();
    const model::UnitFormatState& u = ws_.Units;
    const QString unit = u.UnitText;
    const QString method = cur.LossMethod == 0 ? S(234) : S(235);
    auto db = [&u](std::int32_t v) { return model::FormatDb(u, v); };

    // Mode 2 prints the loss layout and returns; every other marker mode falls through to the
    // splice layout below.
    if (cur.MarkerMode == 2) {
        const model::LossResultBlock& r = cur.LossResult;
        // A loss per distance outside -99994 to 99994 prints as no value.
        const QString perDist = r.LossPerDist >= -99994 && r.LossPerDist <= 99994 ? db(r.LossPerDist) : u.NoValueText;
        // State 0 means no result, just as kNoValue does. State 2 puts "<" in front; otherwise a
        // blank takes its place, so that the digits line up.
        const QString torl = r.TORL != kNoValue && r.TORLState != 0
                                 ? (r.TORLState == 2 ? QStringLiteral("<") : QStringLiteral(" ")) + db(r.TORL)
                                 : u.NoValueText;
        Row(0, S(152));
        Row(11, S(154), -13);
        Row(25, db(r.Loss), 8);
        Row(33, QStringLiteral("dB"));
        Row(40, S(156), 0, 1);
        Row(0, S(153));
        Row(11, S(154), -13);
        Row(25, perDist, 8);
        Row(33, QStringLiteral("dB/") + u.BaseUnitText);
        Row(41, QStringLiteral("X"), -2);
        Row(44, texts_.Caption(Cell("MarkPosition2", 1)), 8);
        Row(52, unit, 0, 1);
        Row(0, S(155), -24);
        Row(25, torl, 8);
        Row(33, QStringLiteral("dB"));
        Row(41, QStringLiteral("*"), -2);
        Row(44, texts_.Caption(Cell("MarkPosition2", 0)), 8);
        Row(52, unit, 0, 1);
        Row(0, S(151));
        Row(11, S(154), -13);
        Row(25, model::FormatValue(model::PosToDist(ws_, 0, r.Distance), u.DistFormat), 8);
        Row(33, unit, 0, 1);
        Row(1, method, 0, 2);
        return;
    }

    const model::SpliceResultBlock& r = cur.SpliceResult;
    const bool height = cur.MeasMethod == 1;
    const std::int32_t refl = height ? r.Height : r.ReturnLoss;
    const QString reflText =
        refl == kNoValue ? u.NoValueText : (r.BoundFlag != 0 ? QStringLiteral("<") : QStringLiteral(" ")) + db(refl);
    const QString reflLabel = cur.MeasMethod == 0 ? S(148) : S(243) + QStringLiteral("  (V)");
    // Prints the right-hand part of a line, a marker with its position. The index is that of the
    // caption and does not follow the printed order, which runs 1, 2, 0, 5, 3, 4.
    auto marker = [&](const char* name, int index, int feeds) {
        Row(41, QLatin1String(name), -3);
        Row(44, texts_.Caption(Cell("MarkPosition", index)), 8);
        Row(52, unit, 0, feeds);
    };
    const bool multiFiber = ws_.SelState.DispMode[0] == model::ModeMultiFiber;

    Row(0, S(123), -24);
    // Held in thousandths with the sign left off, so 81500 stands for -81.5.
    Row(25, model::FormatValue(cur.BackscatterCoef / -1000.0, QStringLiteral("00.000")), 8);
    Row(33, QStringLiteral("dB"), 0, 2);
    Row(40, S(156), 0, 1);
    Row(0, S(147), -24);
    Row(25, db(r.SpliceLoss), 8);
    Row(33, QStringLiteral("dB"));
    marker("X1", 1, 1);
    Row(0, reflLabel, -24);
    Row(25, reflText, 8);
    Row(33, QStringLiteral("dB"));
    marker("X2", 2, 1);
    // The first pass pairs S(149) with marker "*", the second S(150) with marker "V". In
    // multi-fibre mode the left part is left out, but the marker still prints and ends the line.
    for (int k = 0; k < 2; ++k) {
        if (!multiFiber) {
            Row(0, S(149 + k), -24);
            Row(25, texts_.Caption(Cell("SpliceResultData", 2 + k)), 8);
            Row(33, QStringLiteral("dB/") + u.BaseUnitText);
        }
        marker(k == 0 ? "*" : "V", k == 0 ? 0 : 5, 1);
    }
    Row(1, method);
    marker("X3", 3, 1);
    marker("X4", 4, 2);
}

// Each line joins a result on the left with a setting on the right. The left rows carry no feed,
// so the right-hand dB row must come last to end the line. The event table or the single event
// follows, depending on the step the window is in.
void TracePageContent::PrintCondBlock() {
    const model::TraceRecord& cur = ws_.CurWaveRec();
    // Thresholds are held in thousandths: 50 prints as 0.05.
    auto threshold = [](std::int32_t v) { return model::FormatValue(v / 1000.0, QStringLiteral("#0.00")); };
    auto result = [this](int i) { return texts_.Caption(Cell("AutoResultData", i)); };

    Row(40, S(118), 0, 1);
    Row(0, result(0));
    Row(41, S(119), -23);
    Row(65, threshold(cur.SpliceThreshold), 8);
    Row(73, QStringLiteral("dB"), 0, 1);
    Row(0, S(124), -24);
    // Without a fibre end a caption text takes the place of the distance, and the unit is dropped.
    if (cur.FiberEndPos == kNoValue) {
        Row(25, result(3));
    } else {
        Row(25, result(1), 8);
        Row(33, ws_.Units.UnitText);
    }
    Row(41, S(120), -23);
    Row(65, threshold(cur.ReflThreshold), 8);
    Row(73, QStringLiteral("dB"), 0, 1);
    Row(0, S(125), -24);
    Row(25, result(2), 8);
    Row(33, QStringLiteral("dB"));
    Row(41, S(121), -23);
    Row(65, threshold(cur.EndThreshold), 8);
    Row(73, QStringLiteral("dB"), 0, 1);
    Row(0, ini_.AverageLossItem != 0 ? S(126) : S(4465), -24);
    Row(25, result(4), 8);
    Row(33, texts_.Caption(Cell("AutoResultUnit", 2)));
    Row(40, S(122), -24);
    Row(65, model::FormatValue(cur.BackscatterCoef / -1000.0, QStringLiteral("00.000")), 8);
    Row(73, QStringLiteral("dB"), 0, 2);

    const std::int16_t m = ws_.CurMeasState().Mode;
    if (m == model::StepEventTable || m == model::StepMixTable)
        PrintEventBlock();
    else
        PrintZoomBlock();
}

void TracePageContent::PrintEventHeading() {
    const model::SelStateBlock& sel = ws_.SelState;
    const model::UnitFormatState& u = ws_.Units;
    const bool multiFiber = sel.DispMode[0] == model::ModeMultiFiber;
    const bool mix = ws_.CurMeasState().Mode == model::StepMixTable;
    const QString refl = ws_.CurWaveRec().MeasMethod != 0 ? S(243) + QStringLiteral("(dB)") : S(134);
    const QString tLossName = model::ByteToStr(ini_.TLossName);
    // A unit outside 0 to 4 falls back to 0, so that a string number beyond the five unit headings
    // is never asked for.
    const int unit = u.DistUnit >= 0 && u.DistUnit <= 4 ? u.DistUnit : 0;

    Row(2, QStringLiteral("No."));
    Row(unit == 1 ? 8 : 7, S(127 + unit));
    if (!multiFiber) Row(19, S(185));
    bool numeric = false;
    const int item = texts_.Caption(QStringLiteral("EventItem.Tag")).toInt(&numeric);
    // An item below 5 shows one value for the fibres with its own three headings; item 5 shows the
    // full list. The numeric test matters because a tag that is no number converts to 0 and would
    // pass for item 0.
    if (multiFiber && numeric && item < 5) {
        Row(21, item == 0 ? S(132) : item == 1 ? refl : tLossName);
        Row(42, S(224));
        Row(58, S(225));
        // The limit heading appears only if that item has a limit switched on: values 1 and 2 of
        // LimitOn belong to item 0, values 4 and 8 to item 1.
        if ((item == 0 && (ini_.LimitOn & 3) != 0) || (item == 1 && (ini_.LimitOn & 12) != 0)) Row(72, S(214));
    } else if (multiFiber) {
        Row(21, S(132));
        Row(39, refl);
        Row(55, QStringLiteral("dB/") + u.BaseUnitText);
        Row(68, tLossName);
    } else {
        const bool splError = (ini_.SpliceErrorOut & 1) != 0;
        // The name starts at column 57 and the next heading at 68 with the splice error or at 69
        // in the mix table, which leaves 11 or 12 columns. The name loses characters until it is
        // narrower than that. With neither heading, room is 0 and the name stays whole.
        const int room = splError ? 11 : mix ? 12 : 0;
        QString name = tLossName;
        if (room > 0 && engine_.Prn)
            while (!name.isEmpty() && engine_.Prn->TextWidth(name) >= room * engine_.PrintColWidth) name.chop(1);
        Row(25, S(132));
        Row(37, refl);
        Row(49, QStringLiteral("dB/") + u.BaseUnitText);
        Row(57, name);
        if (splError) Row(68, S(247));
        if (mix) Row(splError ? 79 : 69, QStringLiteral("nm"));
    }
    // The line ends after its last row.
    engine_.PrintRow[static_cast<std::size_t>(engine_.PrintRowCount - 1)].Feeds = 1;
    // The last row was added with no feeds, so AddRow counted no line for it.
    ++engine_.PrintPageLines;

    if (ini_.PrintLandmark == 1) LandmarkHeading(4);
}

QString TracePageContent::ReflHeading() const {
    return ws_.CurWaveRec().MeasMethod != 0 ? S(243) + QStringLiteral("(dB)") : S(134);
}

// The second to fourth lines head the three lines of PrintLandmarkLines, and their columns must be
// kept in step with it. The single event view asks for 3 lines and so goes without the last
// heading.
void TracePageContent::LandmarkHeading(int lines) {
    Row(7, S(165), 0, 1);
    Row(7, S(166) + QStringLiteral("(") + ws_.Units.UnitText + QStringLiteral(")"));
    Row(23, S(177));
    Row(40, S(167));
    Row(57, S(168), 0, 1);
    Row(7, S(169));
    Row(23, S(170));
    Row(40, S(171));
    Row(FciColumn(), S(172), 0, 1);
    if (lines > 3) Row(7, S(178), 0, 1);
}

// Gives the first free column after a text, one blank included, but no less than least. From
// column 40, a text 16 columns wide gives 57 and one of 18 gives 59. Without a printer nothing can
// be measured, so least is returned.
int TracePageContent::ColumnAfter(int column, const QString& text, int least) const {
    if (!engine_.Prn || engine_.PrintColWidth <= 0) return least;
    const double columns = engine_.Prn->TextWidth(text) / engine_.PrintColWidth;
    return std::max(least, column + static_cast<int>(std::ceil(columns)) + 1);
}

// Used for both heading and value, so that the two stay in line when a long S(171) pushes the
// heading to the right.
int TracePageContent::FciColumn() const { return ColumnAfter(40, S(171), 57); }

void TracePageContent::PrintZoomHeading() {
    const model::UnitFormatState& u = ws_.Units;
    const bool multiFiber = ws_.SelState.DispMode[0] == model::ModeMultiFiber;
    // The configured name replaces the standard heading only if one of these two T.Loss settings
    // is in use.
    const QString tLoss =
        ini_.TLossStart != 0 || (ini_.TLossConnection & 2) != 0 ? model::ByteToStr(ini_.TLossName) : S(133);
    const int unit = u.DistUnit >= 0 && u.DistUnit <= 4 ? u.DistUnit : 0;
    Row(2, QStringLiteral("No."));
    Row(unit == 1 ? 8 : 7, S(127 + unit));
    bool numeric = false;
    const int item = texts_.Caption(QStringLiteral("EventItem.Tag")).toInt(&numeric);
    if (multiFiber && numeric && item < 5) {
        Row(21, item == 0 ? S(132) : item == 1 ? ReflHeading() : tLoss);
        Row(42, S(224));
        Row(58, S(225));
        if ((item == 0 && (ini_.LimitOn & 3) != 0) || (item == 1 && (ini_.LimitOn & 12) != 0)) Row(72, S(214));
        // The line is ended and counted by hand here, as the limit heading may or may not be its
        // last row. Landmark headings are not printed in this case.
        engine_.PrintRow[static_cast<std::size_t>(engine_.PrintRowCount - 1)].Feeds = 1;
        ++engine_.PrintPageLines;
        return;
    }
    Row(multiFiber ? 21 : 19, S(132));
    Row(multiFiber ? 39 : 38, ReflHeading());
    Row(54, tLoss, 0, 1);
    if (ini_.PrintLandmark == 1) LandmarkHeading(3);
}

void TracePageContent::PrintZoomBlock() {
    const model::TraceRecord& cur = ws_.CurWaveRec();
    const model::UnitFormatState& u = ws_.Units;
    const model::EventEntry none{};
    // CurEvent counts from 1. Outside the valid range the empty event stands in, which has the
    // effect of a blank comment.
    const model::EventEntry& event =
        cur.CurEvent >= 1 && cur.CurEvent <= model::kMaxEvents ? cur.Events[cur.CurEvent - 1] : none;
    auto zoom = [this](int k) { return GridCell("EventZoom", 1, k); };
    auto section = [this](int row, int k) { return GridCell("ZoomResult", row, k); };
    auto marker = [this, &u](const char* name, int index, int feeds) {
        Row(61, QLatin1String(name), -3);
        Row(65, texts_.Caption(QStringLiteral("MarkPosition(%1)").arg(index)) + u.UnitText, 10, feeds);
    };
    auto sectionRows = [&](int row) {
        Row(2, section(row, 0));
        Row(15, section(row, 1), 7);
        Row(30, section(row, 2), 5);
        Row(41, section(row, 3), 7);
    };

    PrintZoomHeading();
    Row(2, zoom(0));
    Row(7, zoom(1), 8);
    Row(21, zoom(2), 8);
    Row(39, zoom(3), 8);
    Row(55, zoom(4), 8, 2);
    if (ini_.PrintEventComments == 1) {
        // The event line gives up one of its two feeds so that the comment follows directly below;
        // the comment row then brings the two feeds itself.
        engine_.PrintRow[static_cast<std::size_t>(engine_.PrintRowCount - 1)].Feeds = 1;
        Row(7, model::ByteToStr(event.Comment, 62), 0, 2);
        // The event line counted 2 of which 1 now belongs to the comment.
        engine_.PrintPageLines = static_cast<std::int16_t>(engine_.PrintPageLines - 1);
    }
    if (ini_.PrintLandmark == 1) {
        const int m = event.LandmarkNo;
        if (m >= 1 && m <= model::kMaxLandmarks) {
            const model::LandmarkEntry& mark = cur.Landmarks[m - 1];
            PrintLandmarkLines(model::PosToDist(ws_, 2, mark.Position), mark);
        } else {
            // An event without a landmark leaves three blank lines, the height of
            // PrintLandmarkLines, so the rows below stay at the same place.
            PrintRowEntry& last = engine_.PrintRow[static_cast<std::size_t>(engine_.PrintRowCount - 1)];
            last.Feeds = static_cast<std::int16_t>(last.Feeds + 3);
            engine_.PrintPageLines = static_cast<std::int16_t>(engine_.PrintPageLines + 3);
        }
    }
    Row(60, S(156), 0, 1);
    marker("X1", 1, 1);

    const int unit = u.DistUnit >= 0 && u.DistUnit <= 4 ? u.DistUnit : 0;
    // Units 0 and 1 share a per-distance heading, as do 2 and 3; unit 4 has its own.
    static constexpr int kPerDist[] = {142, 142, 143, 143, 144};
    Row(2, S(145));
    Row(unit == 1 ? 16 : 15, S(137 + unit));
    Row(30, S(146));
    Row(41, S(kPerDist[unit]));
    marker("X2", 2, 1);

    sectionRows(1);
    marker("*", 0, 1);
    // No section follows the last event once the fibre end is known, so the left part stays empty
    // and only the marker is printed.
    if (cur.CurEvent != cur.EventCount || cur.FiberEndPos == kNoValue) sectionRows(2);
    marker("V", 5, 1);
    marker("X3", 3, 1);
    marker("X4", 4, 2);
}

// Walks the displayed rows, taking the values from the window's grid, and the type, comment and
// landmark from the event records. In the mix table type comes from the merged list and detail
// from the trace it belongs to; otherwise both point to the same event. With no rows, not even the
// heading is printed.
void TracePageContent::PrintEventBlock() {
    const model::SelStateBlock& sel = ws_.SelState;
    const bool mix = ws_.CurMeasState().Mode == model::StepMixTable;
    const bool multiFiber = sel.DispMode[0] == model::ModeMultiFiber;
    const bool splError = (ini_.SpliceErrorOut & 1) != 0;
    const int n = mix ? events_.MixDispCount : events_.EventDispRange[1];
    if (n <= 0) return;
    PrintEventHeading();

    const model::EventEntry none{};
    const std::int16_t group = ws_.CurMeasState().Group;
    // Kept outside the loop, so a mix row whose wavelength matches no loaded trace goes on with
    // the slot found before it.
    int slot = mix ? 0 : sel.CurWave[0];
    QHash<std::int32_t, int> seen;  // mix rows printed so far, by wavelength
    auto lastRow = [this]() -> PrintRowEntry& {
        return engine_.PrintRow[static_cast<std::size_t>(engine_.PrintRowCount - 1)];
    };

    for (int i = 1; i <= n; ++i) {
        if (!MakeRoom(kEventRows)) return;
        const model::EventEntry* type = &none;
        const model::EventEntry* detail = &none;
        const model::TraceRecord* rec = &ws_.CurWaveRec();
        if (mix) {
            const int row = events_.MixDispStart + i - 1;
            const bool known = row >= 0 && row < static_cast<int>(events_.MixEvents.size()) &&
                               row < static_cast<int>(events_.MixWavelength.size());
            const std::int32_t wavelength = known ? events_.MixWavelength[static_cast<std::size_t>(row)] : 0;
            if (known) type = &events_.MixEvents[static_cast<std::size_t>(row)];
            // Takes the first loaded slot of the current group that has the row's wavelength.
            for (int g = 0; g < model::kDisplaySlots; ++g) {
                const model::MeasStateEntry& st = ws_.MeasState[static_cast<std::size_t>(g)];
                if (st.Loaded == -1 && st.Group == group && ws_.WaveRec(g).Wavelength == wavelength) {
                    slot = g;
                    break;
                }
            }
            rec = &ws_.WaveRec(slot);
            // The count says which event of its trace a mix row is: the third row at 1550 finds k
            // = 2 and reads Events[2]. This relies on the merged list keeping the events of each
            // wavelength in the order of their record.
            const int k = seen.value(wavelength);
            seen.insert(wavelength, k + 1);
            if (known && k < model::kMaxEvents) detail = &rec->Events[k];
        } else {
            const int e = events_.EventDispOrder[static_cast<std::size_t>(std::min(i - 1, 99))];
            if (e >= 0 && e < model::kMaxEvents) type = detail = &rec->Events[e];
        }

        auto cell = [&](int k) { return GridCell("EventTbl", i, k); };
        if (multiFiber) {
            Row(2, cell(0), 2);
            Row(7, cell(1), 9);
            Row(21, cell(2), 10);
            Row(39, cell(3), 9);
            Row(55, cell(4), 9);
            Row(68, cell(5), 9, 1);
        } else {
            Row(2, cell(0), 2);
            Row(7, cell(1), 9);
            // The type is worked out from the event; grid column 2 is not read here.
            Row(19, TypeText(*type));
            Row(25, cell(3), 10);
            Row(37, cell(4), 9);
            Row(45, cell(5), 9);
            Row(56, cell(6), 9);
            if (splError) Row(67, cell(7), 9);
            if (mix) Row(splError ? 78 : 68, cell(8), 5);
            // The last row of the line depends on splError and mix, so feed and line count are set
            // once all rows are in.
            lastRow().Feeds = 1;
            ++engine_.PrintPageLines;
        }
        if (ini_.PrintEventComments == 1) Row(7, model::ByteToStr(detail->Comment, 62), 0, 1);
        if (ini_.PrintLandmark == 1) {
            const int m = detail->LandmarkNo;
            if (m >= 1 && m <= model::kMaxLandmarks) {
                const model::LandmarkEntry& mark = rec->Landmarks[m - 1];
                // The distance is worked out for the trace in slot, which in the mix table may not
                // be the current one.
                PrintLandmarkLines(model::PosToDistTraceCurZero(ws_, slot, 2, mark.Position), mark);
            } else {
                lastRow().Feeds = static_cast<std::int16_t>(lastRow().Feeds + 3);
                engine_.PrintPageLines = static_cast<std::int16_t>(engine_.PrintPageLines + 3);
            }
        }
        // Breaks after an event that fills the page, but not after the last one. Nothing here sets
        // PrintPageLines back, so the break relies on PrintLineFlush to restart it; that is also
        // why MakeRoom saves the count around its own flush. File block and heading are then
        // repeated on the new page.
        if (engine_.PrintPageLines >= engine_.PrintRowsPerPage && i < n) {
            lastRow().Feeds = -1;
            engine_.PrintLineFlush();
            if (engine_.CancelFlag == 1) return;
            PrintFileBlock();
            PrintEventHeading();
        }
    }
    lastRow().Feeds = 2;
    ++engine_.PrintPageLines;
}

// Adds exactly three lines, which both callers count on when they leave blank space for a missing
// landmark. The distance comes in ready-made because the callers convert positions differently.
void TracePageContent::PrintLandmarkLines(double distance, const model::LandmarkEntry& mark) {
    Row(7, Plain(distance, "#0.00"));
    Row(21, model::ByteToStr(mark.Code));
    Row(39, Degrees(mark.Longitude));
    Row(56, Degrees(mark.Latitude), 0, 1);
    Row(7, QString::number(mark.SheathIn));
    Row(21, QString::number(mark.SheathOut));
    // Held in tenths: 92 prints as 9.2.
    Row(39, Plain(mark.MFD / 10.0, "#0.0"));
    Row(FciColumn(), Plain(mark.CorrFactor / 100.0, "#0.0"), 0, 1);
    Row(7, model::CutAtControlChar(model::ByteToStr(mark.Comment)), 0, 1);
}

// The caption indexes run down the columns, not across: the first line shows ScaleLabel 0 and 2,
// the second 1 and 3. Only the units of the first line come from captions.
void TracePageContent::PrintScaleBlock() {
    Row(0, S(157), -10);
    Row(12, texts_.Caption(Cell("ScaleLabel", 0)), 7);
    Row(19, texts_.Caption(Cell("UnitLabel", 0)));
    Row(30, S(159), -10);
    Row(42, texts_.Caption(Cell("ScaleLabel", 2)), 7);
    Row(49, texts_.Caption(Cell("UnitLabel", 2)), 0, 1);
    Row(0, S(158), -10);
    Row(12, texts_.Caption(Cell("ScaleLabel", 1)), 7);
    Row(19, QStringLiteral("dB/div"));
    Row(30, S(160), -10);
    Row(42, texts_.Caption(Cell("ScaleLabel", 3)), 7);
    Row(49, QStringLiteral("dB"), 0, 2);
}

}  // namespace print
