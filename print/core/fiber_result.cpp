// The multi-fibre Result block of the printed trace page: the limit block of
// the event table view and the marker result block of the marker views.
// Unlike the head blocks, these count PrintPageLines step by step, so their
// rows are written with Put and the lines added where each step says.
#include <algorithm>

#include "filesets/core/limit_check.h"
#include "model/file_name_field.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/core/page_head.h"

namespace print {

namespace {

// The text's first `bytes` bytes in UTF-8, cut before a character that does
// not fit whole.
QString LeftBytes(const QString& text, int bytes) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= bytes) return text;
    // utf8[end] is the first byte left out. With a limit of 12 and a three-byte character at bytes
    // 11 to 13, byte 12 is a continuation byte, so the cut moves back to 11.
    int end = bytes;
    // Back up over continuation bytes to the start of the character cut.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    return QString::fromUtf8(utf8.constData(), end);
}

// Rows an error-list code takes at most, with the fibre's name before it.
constexpr int kCodeRows = 5;
// Rows a fibre line takes at most (loss layout with a limit).
constexpr int kFiberRows = 6;

// Limits are held in thousandths: 350 prints as 0.350.
QString LimitValue(std::int32_t v) { return model::FormatValue(v / 1000.0, QStringLiteral("#0.000")); }

}  // namespace

// Appends at PrintRowCount and raises it. There is no check for room here, so a loop of unknown
// length must call MakeRoom or flush beforehand.
void TracePageContent::Put(int column, const QString& text, int align, int feeds) {
    engine_.SetRow(engine_.PrintRowCount, column, text, feeds, align);
    ++engine_.PrintRowCount;
}

// Replaces the feeds of the row written last instead of adding to them: EndLine(2) after
// EndLine(1) gives two feeds in all, so the caller adds only one more line. At least one row must
// be in the table, or the index falls to -1.
void TracePageContent::EndLine(int feeds) {
    engine_.PrintRow[static_cast<std::size_t>(engine_.PrintRowCount - 1)].Feeds = static_cast<std::int16_t>(feeds);
}

void TracePageContent::ResultPageHeader() {
    Put(57, S(104) + QStringLiteral(":") + texts_.Caption(QStringLiteral("DateLabel")), 0, 2);
}

QString TracePageContent::ShortName(const model::TraceRecord& rec) const {
    return LeftBytes(model::FileNameOf(rec), 12);
}

// Starts the row table afresh but leaves PrintPageLines alone, so the block goes on below what the
// page already holds. Without a fibre source the table is left empty.
void TracePageContent::PrintResultBlock() {
    engine_.PrintRowCount = 0;
    if (!fibers_) return;
    if (ws_.CurMeasState().Mode == model::StepEventTable)
        PrintLimitBlock();
    else
        PrintMarkerResultBlock();
}

void TracePageContent::PrintErrorListHeading() {
    const int unit = ws_.Units.DistUnit;
    Put(2, S(215));
    Put(12, S(216));
    Put(unit == 1 ? 21 : 20, unit >= 0 && unit <= 4 ? S(127 + unit) : QString());
    Put(34, S(217));
    Put(51, S(218), 5, 1);
}

void TracePageContent::PrintLimitBlock() {
    const FiberPrintState fs = fibers_ ? fibers_->FiberState() : FiberPrintState{};
    std::array<QString, 200> scratch;
    // MakeErrorList writes into the fibre source's code array when there is one, so the codes
    // outlive this call; otherwise a local array takes them.
    std::array<QString, 200>& codes = fs.OutOfLimitCode ? *fs.OutOfLimitCode : scratch;
    filesets::MakeErrorList(ws_, ini_, events_, codes);

    // Held to 200, the size of the code array that is indexed by fibre further down.
    const int n = std::clamp<int>(std::min<int>(ws_.FiberNum, ws_.FiberCount()), 0, 200);
    const int on = ini_.LimitOn;
    std::int16_t& lines = engine_.PrintPageLines;
    const std::int16_t perPage = engine_.PrintRowsPerPage;
    auto add = [&lines](int k) { lines = static_cast<std::int16_t>(lines + k); };
    // A row with -1 feeds ends the page. It stays in the table until the next flush, yet the line
    // count starts again at once.
    auto pageBreak = [&] {
        Put(0, QString(), 0, -1);
        lines = 0;
    };
    // Flushes at a page break of the error list; false after a Cancel.
    auto flush = [this] {
        engine_.PrintLineFlush();
        return engine_.CancelFlag != 1;
    };

    // Estimates the lines of the limit list so that it is not split over two pages. The estimate
    // does not fall short: with bit 0 alone it gives 5, while title, group heading, limit line and
    // closing blank line take 4.
    int estimate = (on & 15) != 0 ? 4 : 2;
    if ((on & 3) != 0) ++estimate;
    if ((on & 12) != 0) ++estimate;
    if ((on & 15) != 0 && (on & 256) != 0) ++estimate;
    if ((on & 0xF0) != 0) estimate += 2;
    if ((on & 0x30) != 0) ++estimate;
    if ((on & 0xC0) != 0) ++estimate;
    if (lines + estimate > perPage) pageBreak();

    Put(0, S(200), 0, 1);
    add(1);
    // The bit of value 256 does not count as a limit by itself; it only adds a line to the first
    // group.
    if ((on & 255) == 0) {
        Put(4, S(202), 0, 1);
        add(1);
    }
    // One limit line: the label, the lower value ending at 13, the upper one.
    auto limitLine = [&](int label, int bit, int upperColumn) {
        // Bits come in pairs, lower then upper, and index Limit100 alike: bit 2 prints Limit100[2]
        // before the label and bit 3 prints Limit100[3] after it. A side whose bit is clear is
        // left out, so the last row varies and the feed is set afterwards.
        Put(15, S(label));
        if ((on >> bit & 1) != 0) Put(3, LimitValue(ini_.Limit100[bit]) + QStringLiteral("  <"), 10);
        if ((on >> (bit + 1) & 1) != 0) Put(upperColumn, QStringLiteral("<  ") + LimitValue(ini_.Limit100[bit + 1]));
        EndLine(1);
        add(1);
    };
    if ((on & 15) != 0) {
        Put(2, S(203), 0, 1);
        add(1);
        if ((on & 3) != 0) limitLine(204, 0, 27);
        if ((on & 12) != 0) limitLine(205, 2, 27);
        if ((on & 256) != 0) {
            Put(10, S(206), 0, 1);
            add(1);
        }
        // Turns the last row's single feed into two, hence one more line.
        EndLine(2);
        add(1);
    }
    if ((on & 0xF0) != 0) {
        Put(2, S(207), 0, 1);
        add(1);
        if ((on & 0x30) != 0) limitLine(212, 4, 41);
        if ((on & 0xC0) != 0) limitLine(213, 6, 41);
        EndLine(2);
        add(1);
    }

    // Test files, five names a line.
    if (lines + 3 + (n + 3) / 5 > perPage) pageBreak();
    Put(0, n > 1 ? S(210) : S(209), 0, 1);
    add(1);
    for (int i = 0; i < n; ++i) {
        // With i = 7 the name goes to the second line at column 2 * 14 + 6 = 34.
        Put((i % 5) * 14 + 6, ShortName(ws_.Fiber(i).Rec), 0, i % 5 == 4 ? 1 : 0);
        if (i % 5 == 4) add(1);
    }
    EndLine(2);
    add(1);

    // Error list.
    if (lines + 4 > perPage) pageBreak();
    // Allows five rows for each line left on the page. With 60 lines to a page and 10 used that is
    // 250 rows, so the table is flushed first once it holds more than 749.
    if ((perPage - lines) * 5 > 999 - engine_.PrintRowCount && !flush()) return;
    Put(0, S(211), 0, 1);
    add(1);
    PrintErrorListHeading();

    const model::EventEntry none{};
    for (int q = 0; q < n; ++q) {
        const QString& c = codes[static_cast<std::size_t>(q)];
        if (c.isEmpty()) continue;
        const model::TraceRecord& fiber = ws_.Fiber(q).Rec;
        // The list breaks two lines before the page is full. The row already written takes the
        // page feed, then the table goes out and the heading is repeated.
        if (lines >= perPage - 2) {
            EndLine(-1);
            lines = 0;
            if (!flush()) return;
            PrintErrorListHeading();
        }
        if (!MakeRoom(kCodeRows + 1)) return;
        Put(1, ShortName(fiber));
        int previous = -1;
        // Codes are four characters each, without separators: "SP03" is kind SP for row 3 of the
        // displayed events, looked up as EventDispOrder[2]. Characters left over at the end are
        // ignored.
        const int count = static_cast<int>(c.size() / 4);
        for (int v = 0; v < count; ++v) {
            const QString code = c.mid(v * 4, 4);
            const QString kind = code.left(2);
            if (kind == QLatin1String("SP") || kind == QLatin1String("RL")) {
                const QString d = code.mid(2, 2);
                // Text that is no number converts to 0, which makes the row -1 and the event
                // unknown; the line then prints its label with kNoValue as the value.
                const int row = d.toInt() - 1;
                const int e = row >= 0 && row < static_cast<int>(events_.EventDispOrder.size())
                                  ? events_.EventDispOrder[static_cast<std::size_t>(row)]
                                  : -1;
                const bool known = e >= 0 && e < model::kMaxEvents;
                const model::EventEntry& event = known ? fiber.Events[e] : none;
                // Number and distance are printed only for an event beyond the last one shown, so
                // RL03 straight after SP03 gets just its label and value.
                if (known && e > previous) {
                    previous = e;
                    Put(16, d, 2);
                    Put(21, model::FormatValue(model::PosToDist(ws_, 2, event.Position[0]), ws_.Units.DistFormat), 9);
                }
                const bool splice = kind == QLatin1String("SP");
                Put(32, S(splice ? 204 : 205));
                Put(50,
                    model::FormatDb(ws_.Units,
                                    known ? (splice ? event.SpliceLoss : event.ReturnLoss) : model::kNoValue),
                    8);
            } else if (kind == QLatin1String("tR")) {
                Put(32, S(212));
                Put(50, model::FormatDb(ws_.Units, fiber.TotalReturnLoss), 8);
            } else if (kind == QLatin1String("tL")) {
                Put(32, S(213));
                Put(50, model::FormatDb(ws_.Units, fiber.TotalLoss), 8);
            } else {
                // An unknown kind has written no row, so no line is ended or counted for it.
                continue;
            }
            EndLine(1);
            add(1);
            if (lines >= perPage - 2) {
                EndLine(-1);
                lines = 0;
                if (!flush()) return;
                PrintErrorListHeading();
                if (v + 1 < count) {
                    // The new page repeats the name, and resetting previous makes the next code
                    // show its event number and distance again.
                    Put(2, ShortName(fiber));
                    previous = -1;
                }
            } else if (v + 1 < count && !MakeRoom(kCodeRows)) {
                return;
            }
        }
    }
}

void TracePageContent::PrintMarkerResultBlock() {
    FiberPrintState fs = fibers_ ? fibers_->FiberState() : FiberPrintState{};
    const model::TraceRecord& cur = ws_.CurWaveRec();
    const model::UnitFormatState& u = ws_.Units;
    const int n = std::clamp<int>(std::min<int>(ws_.FiberNum, ws_.FiberCount()), 0, 200);
    std::int16_t& lines = engine_.PrintPageLines;
    const std::int16_t perPage = engine_.PrintRowsPerPage;
    auto add = [&lines](int k) { lines = static_cast<std::int16_t>(lines + k); };
    const int free = perPage - lines;

    // A title edited on the current trace prints for its fibre.
    if (fs.Records && fs.CurFiber >= 0 && fs.CurFiber < n)
        model::StrToByte(model::ByteToStr(cur.Title, 33), fs.Records->FiberWaveRec(fs.CurFiber).Title, 33);

    // The table starts on this page if it fits with two lines to spare, if 15 lines are free, or
    // if the list is so long that a new page gains little. With 60 lines to a page and 10 free, 20
    // fibres move to a new page, while 58 stay: 60 <= 68, 10 >= 10 and 70 <= 70.
    if (!(free >= n + 2 || free >= 15 || (perPage <= n + 10 && free >= 10 && perPage + free <= n + 12))) {
        Put(0, QString(), 0, -1);
        lines = 0;
        ResultPageHeader();
        add(2);
    }

    const bool loss = cur.MarkerMode == 2;
    // In a marker mode other than 1 and 2 the splice layout is used, but the value columns of the
    // fibre list stay blank.
    const bool splice = cur.MarkerMode == 1;
    const bool limit = fs.LimitType > 0;
    const QString db = QStringLiteral("[dB]");
    const QString lossLabel = S(173) + db;
    const QString fiberLossLabel = S(226) + QStringLiteral("[dB/") + u.BaseUnitText + QStringLiteral("]");
    const QString torlLabel = S(212) + db;
    const QString spliceLabel = S(204) + db;
    const QString secondLabel = (cur.MeasMethod == 0 ? S(205) : S(243)) + db;

    if (loss) {
        Put(5, S(223));
        Put(22, lossLabel);
        Put(34, fiberLossLabel);
        Put(50, torlLabel, 0, 1);
    } else {
        Put(5, S(223));
        Put(22, spliceLabel);
        Put(36, secondLabel, 0, 1);
    }

    // The lowest fibre whose value of the limit item equals the record's;
    // none when no fibre does.
    auto judged = [&fs](const model::TraceRecord& r, bool& known) {
        // Items 0 and 1 are both judged by Loss. An item outside 0 to 3 clears known, and then no
        // name is printed.
        known = true;
        switch (fs.LimitItem) {
        case 0:
        case 1: return r.LossResult.Loss;
        case 2: return r.SpliceResult.SpliceLoss;
        case 3: return r.LossResult.TORL;
        default: known = false; return std::int32_t{0};
        }
    };
    auto extremeName = [&](const model::TraceRecord& extreme) {
        bool known = false;
        const std::int32_t target = judged(extreme, known);
        if (!known) return QString();
        for (int i = 0; i < n; ++i)
            if (judged(ws_.Fiber(i).Rec, known) == target) return ShortName(ws_.Fiber(i).Rec);
        return QString();
    };
    auto extremeLine = [&](int label, const model::TraceRecord& extreme, int first, int feeds) {
        auto caption = [this](const char* name, int i) {
            return texts_.Caption(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
        };
        // The parameter first picks the captions: 2 takes Loss(2) and FLoss(2), and in the loss
        // layout Loss(6) as well; 3 takes Loss(3), FLoss(3) and Loss(7).
        Put(0, S(label));
        Put(5, extremeName(extreme));
        Put(14, caption("Loss", first), 14);
        if (loss) {
            Put(28, caption("FLoss", first), 14);
            Put(42, caption("Loss", first + 4), 14, feeds);
        } else {
            Put(30, caption("FLoss", first), 14, feeds);
        }
        add(feeds);
    };
    extremeLine(244, ws_.WaveRec(1), 2, 1);
    extremeLine(245, ws_.WaveRec(2), 3, 2);

    if (limit) {
        QString item;
        switch (fs.LimitItem) {
        case 0: item = lossLabel; break;
        case 1: item = fiberLossLabel; break;
        case 2: item = spliceLabel; break;
        case 3: item = torlLabel; break;
        default: break;
        }
        const QString lo = model::FormatDb(u, fs.LowerLimit);
        const QString hi = model::FormatDb(u, fs.UpperLimit);
        const QString lt = QStringLiteral(" < ");
        // Type 1 has a lower bound, 2 an upper one and 3 both. Any other positive type leaves the
        // text empty but still takes its two lines.
        QString text;
        if (fs.LimitType == 1)
            text = lo + lt + item;
        else if (fs.LimitType == 2)
            text = item + lt + hi;
        else if (fs.LimitType == 3)
            text = lo + lt + item + lt + hi;
        Put(0, S(214));
        Put(20, text, 0, 2);
        add(2);
    }

    auto listHeading = [&](bool continued) {
        Put(0, S(215));
        if (loss) {
            Put(16, QStringLiteral("   ") + lossLabel + QStringLiteral("    "));
            Put(29, continued ? fiberLossLabel : QStringLiteral("dB/") + u.BaseUnitText);
            Put(45, torlLabel);
        } else {
            Put(15, spliceLabel);
            Put(30, secondLabel);
        }
        Put(continued ? 65 : 60, S(227));
        if (limit) Put(0, S(228), continued ? 79 : 80);
        EndLine(1);
        add(1);
    };
    listHeading(false);

    for (int i = 0; i < n; ++i) {
        if (!MakeRoom(kFiberRows)) return;
        const model::TraceRecord& f = ws_.Fiber(i).Rec;
        auto value = [&](std::int32_t v, bool shown) { return shown ? model::FormatDb(u, v) : QString(); };
        Put(0, ShortName(f));
        if (loss) {
            // The alignment alone sets the place: from column 0, widths of 23, 39 and 55 make the
            // values end at those columns.
            Put(0, value(f.LossResult.Loss, true), 23);
            Put(0, value(f.LossResult.LossPerDist, true), 39);
            Put(0, value(f.LossResult.TORL, true), 55);
        } else {
            Put(0, value(f.SpliceResult.SpliceLoss, splice), 23);
            Put(0, value(cur.MeasMethod == 0 ? f.SpliceResult.ReturnLoss : f.SpliceResult.Height, splice), 39);
        }
        Put(60, LeftBytes(model::ByteToStr(f.Title, 33), 10));
        if (limit) Put(0, f.LimitFlag == -1 ? S(229) : QString(), 80);
        EndLine(1);
        add(1);
        if (lines >= perPage) {
            // The table is flushed at every page break so that any number of
            // fibres fits.
            EndLine(-1);
            engine_.PrintLineFlush();
            if (engine_.CancelFlag == 1) return;
            lines = 0;
            ResultPageHeader();
            add(2);
            listHeading(true);
        }
    }
}

}  // namespace print
