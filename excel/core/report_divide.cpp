/*
 * Runs the assembly of one report kind from set-up to clean-up. InitDivideJob fills the shared
 * state D from the report parameters and the sorted work-file lists; AssembleDivideKind then opens
 * the template sheet and has the picture, page and chunk parts fill it in the kind's order. The
 * parts work on the same D, so the set-up must come first. A cancel midway only cuts the filling
 * short: the book is still closed and the work files are removed. A failure returns before that
 * clean-up.
 */
#include "excel/core/report_divide.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <tuple>
#include <dirent.h>
#include <sys/stat.h>

#include "excel/core/excel_link.h"
#include "report/core/report_state.h"

namespace excel {

namespace {

// The names in the folder that start with one of the prefixes and are no
// folder (nor a link to one), in no order. The folder also holds the job's
// result workbooks, one more a fibre: only the names are read for those.
QStringList NamesStartingWith(const QString& folder, std::initializer_list<const char*> prefixes) {
    QStringList names;
    QByteArray path = QFile::encodeName(folder);
    // The slash is needed below, where an entry's name is appended to the path for stat.
    if (!path.endsWith('/')) path += '/';
    DIR* dir = ::opendir(path.constData());
    // A folder that cannot be opened gives the same empty list as one without matching names.
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (std::none_of(prefixes.begin(), prefixes.end(),
                         [name](const char* p) { return std::strncmp(name, p, std::strlen(p)) == 0; }))
            continue;
        if (e->d_type == DT_DIR) continue;
        // A link's entry does not tell what it points to, and some file systems give no type at
        // all, so these names cost a stat, which follows the link. If stat fails, as for a
        // dangling link, the name stays in the list.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            if (::stat((path + name).constData(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        }
        names << QFile::decodeName(name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace

// D is declared before the parts in the class and so is built before them; each part also takes
// only parts declared ahead of it. Keep that order when adding a member.
ReportDivide::ReportDivide(ExcelLink& link, report::ReportState& state, JobProgress& progress)
    : Link(link),
      State(state),
      Progress(progress),
      Books(link, state, D),
      Pages(link.Sheets, state, progress, D, Books),
      Pictures(progress, D, Pages),
      Chunks(progress, D, Books, Pages) {}

// ---- Entry points

std::int16_t ReportDivide::ExecReportDivideExcel(std::int16_t kind) {
    if (IsCancelled()) return kFalse;
    D.FirstBlankMode = 0;
    D.DivideKind = kind;
    D.PicIndex = 1;
    D.RowShift = 0;
    // Books still held from an earlier call are let go before the state is set up anew.
    Books.ReleaseDivideBooks();
    if (!Link.Sheets.ExcelApp) Link.Sheets.ExcelApp = std::make_unique<workbook::Application>();
    if (InitDivideJob() != kTrue) return kFalse;
    try {
        // The range test guards the table lookup in AssembleDivideKind, which does not check the
        // kind itself. A kind outside the table assembles nothing and goes straight on to the
        // clean-up.
        if (kind >= 0 && kind < static_cast<int>(kDivideKinds.size()) && AssembleDivideKind() != kTrue) return kFalse;
    } catch (const DivideBookNotSaved&) {
        // Its message is shown; the work files stay as after a failed close.
        return kFalse;
    }
    // Reached only when the assembly succeeded, so a failed call keeps its work files. Work
    // workbooks may be files or kept in memory, hence both the deletion and the drop.
    Books.ReleaseDivideBooks();
    Link.Sheets.ExcelApp->Quit();
    Link.Sheets.ExcelApp.reset();
    const QString folder = Link.Folder.GetWorkFolder();
    Link.Folder.DeleteFiles(folder, QStringLiteral("tmp"));
    Link.Sheets.DropKeptWorkBooks();
    Link.Folder.DeleteFiles(folder, QStringLiteral("png"));
    // A fresh instance for the job's next step.
    Link.Sheets.ExcelApp = std::make_unique<workbook::Application>();
    Link.Sheets.ExcelApp->SetDisplayAlerts(false);
    return kTrue;
}

// Neither ExecReportDivideExcel nor InitDivideJob sets the number back, so without this call the
// numbering carries on from the previous kind.
void ReportDivide::ResetDivideFileNo() { D.OutBookNo = 1; }

std::int16_t ReportDivide::InitDivideJob() {
    if (IsCancelled()) return kFalse;
    if (Link.Folder.GetWorkFolder().isEmpty()) return kFalse;
    D.OutBookName = Books.MakeDivideBookName(State.Job.ReportOutFile);
    D.TemplatePath = Link.Template.GetTemplatePath();
    ListDivideWorkFiles();

    const report::ReportOutputParamVars& p = State.ReportOutputParam;
    static constexpr std::array<std::int16_t, 6> kPicsPerPage{1, 2, 3, 4, 6, 8};
    // OutputWaveNumber is an index into the table, not a count: 3 gives 4 pictures a page and 5
    // gives 8. Anything outside 0 to 5 falls back to 1.
    D.PicsPerPage = p.OutputWaveNumber >= 0 && p.OutputWaveNumber < 6
                        ? kPicsPerPage[static_cast<std::size_t>(p.OutputWaveNumber)]
                        : std::int16_t{1};
    D.DivideWaveCount = p.NumOfWave >= 1 && p.NumOfWave <= 3 ? static_cast<std::int16_t>(p.NumOfWave) : std::int16_t{1};
    D.DividePageNo = 1;
    D.BreakAfterGraphs = 1;

    // An event table with Direction 1 depends on the pictures per page: with one, GraphPageState
    // is 0 and the break after the graphs stays; with several, it is 2 and the break is dropped.
    // Both-ends reports and the other event tables get 0 without a break, and the remaining kinds
    // 1 with one.
    const bool eventTableBoth = D.DivideKind == report::kKindEventTable && p.Direction == 1;
    if (D.DivideKind == report::kKindBothEnds || (D.DivideKind == report::kKindEventTable && !eventTableBoth)) {
        D.GraphPageState = 0;
        D.BreakAfterGraphs = 0;
    } else if (eventTableBoth) {
        if (D.PicsPerPage == 1) {
            D.GraphPageState = 0;
        } else {
            D.GraphPageState = 2;
            D.BreakAfterGraphs = 0;
        }
    } else {
        D.GraphPageState = 1;
    }

    // The flags are 16-bit truth values, so on is -1. Both on gives mode 1, tables alone 2, graphs
    // alone 3, and any other combination 0.
    const bool graphs = p.OutputWaveOn == -1;
    const bool tables = p.OutputReportOn == -1;
    if (graphs && tables) {
        D.ContentMode = 1;
    } else {
        D.ContentMode = graphs && p.OutputReportOn == 0 ? 3 : p.OutputWaveOn == 0 && tables ? 2 : 0;
        // Unless graphs and tables are both on, this overrides the state chosen by kind above;
        // BreakAfterGraphs keeps its value.
        D.GraphPageState = 1;
    }
    return kTrue;
}

// Every WorkFile<w>_<digits>.tmp and TmpMetaFile_<w>_<digits>.png, by
// wavelength and then by number.
void ReportDivide::ListDivideWorkFiles() {
    const QString folder = Link.Folder.GetWorkFolder();
    // Both patterns are anchored at each end and accept wavelengths 1 to 3 only, so other names
    // that merely share the prefix are passed over.
    static const QRegularExpression table(QStringLiteral("^WorkFile([123])_([0-9]+)\\.tmp$"));
    static const QRegularExpression graph(QStringLiteral("^TmpMetaFile_([123])_([0-9]+)\\.png$"));
    using Entry = std::tuple<int, QString, QString>;  // wavelength, number (digits), name
    std::vector<Entry> tables, graphs;
    // Names on disk and names of books kept in memory are merged without duplicates, so a book
    // found in both places is assembled once. Cutting a path at the folder's length gives a bare
    // name only because the folder ends in a slash.
    QStringList names = NamesStartingWith(folder, {"WorkFile", "TmpMetaFile_"});
    // The work workbooks kept in memory count as the folder's files.
    for (const QString& path : Link.Sheets.KeptWorkBooks())
        if (path.startsWith(folder) && !path.mid(folder.size()).contains(QLatin1Char('/')) &&
            !names.contains(path.mid(folder.size())))
            names << path.mid(folder.size());
    for (const QString& name : names) {
        if (const auto m = table.match(name); m.hasMatch())
            tables.emplace_back(m.captured(1).toInt(), m.captured(2), name);
        else if (const auto g = graph.match(name); g.hasMatch())
            graphs.emplace_back(g.captured(1).toInt(), g.captured(2), name);
    }
    // Numbers compared as numbers of any length: leading zeros dropped, the
    // shorter number first.
    const auto numberKey = [](const QString& digits) {
        // The loop stops before the last digit, so "000" still leaves "0". "007" becomes (1, "7")
        // and "10" becomes (2, "10"), which puts 7 before 10 where plain text order would not.
        qsizetype i = 0;
        while (i + 1 < digits.size() && digits[i] == QLatin1Char('0')) ++i;
        const QString n = digits.mid(i);
        return std::make_pair(n.size(), n);
    };
    const auto order = [&](const Entry& a, const Entry& b) {
        if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
        const auto ka = numberKey(std::get<1>(a)), kb = numberKey(std::get<1>(b));
        if (ka != kb) return ka < kb;
        // "7" and "007" have equal keys; comparing the names settles their order, which would
        // otherwise depend on how the folder was read.
        return std::get<2>(a) < std::get<2>(b);
    };
    std::sort(tables.begin(), tables.end(), order);
    std::sort(graphs.begin(), graphs.end(), order);
    // The lists are rebuilt at every set-up, so files of an earlier kind do not linger.
    // WorkFile1_12.tmp comes before WorkFile2_1.tmp, as the wavelength counts first.
    D.TableFiles.clear();
    D.MetaFiles.clear();
    for (const Entry& e : tables) D.TableFiles.push_back(folder + std::get<2>(e));
    for (const Entry& e : graphs) D.MetaFiles.push_back(folder + std::get<2>(e));
    D.TableFileCount = static_cast<int>(D.TableFiles.size());
    D.MetaFileCount = static_cast<int>(D.MetaFiles.size());
}

// ---- Assembly by kind

std::int16_t ReportDivide::AssembleDivideKind() {
    const int kind = D.DivideKind;
    const DivideKindConstants& k = kDivideKinds[static_cast<std::size_t>(kind)];
    D.DivideSheetName = QString::fromLatin1(k.SheetName);
    D.HeaderBlock = CellBlock{1, 1, static_cast<double>(k.HeaderRows), static_cast<double>(k.HeaderColumns)};
    D.RowsPerPage = static_cast<std::int16_t>(k.RowsPerPage);
    D.LineLimit = static_cast<std::int16_t>(k.LineLimit);
    D.FirstBlankMode = static_cast<std::int16_t>(k.FirstBlankMode);
    D.SpecialRowOffset = static_cast<std::int16_t>(k.SpecialRowOffset);
    D.LineCounter = 1;
    if (kind != report::kKindTracesOnly) {
        D.DstRow = 1;
        D.DstCol = 1;
    }

    Books.OpenDivideBook(1, D.TemplatePath, D.DivideSheetName);
    // The sheet comes from the template with its own content in these cells, which is cleared
    // before anything is placed.
    if (kind != report::kKindTracesOnly) D.Dst().GetRange(QStringLiteral("A1:R19")).Clear();
    Pages.CalcDividePageHeight(1);
    Pictures.SetDividePictureLayout(D.PicsPerPage);

    const report::ReportOutputParamVars& p = State.ReportOutputParam;
    // Most cases test for a cancel again between pictures and tables, because the cancel may come
    // while the pictures are being placed and the tables should then be left out.
    switch (kind) {
    case report::kKindTracesOnly: Pictures.PlaceAllPictures(false); break;
    case report::kKindBothEnds:
        Pictures.PlaceAllPictures(true);
        if (!IsCancelled()) Pages.CopyBothEndsTables();
        break;
    case report::kKindTraceSummary:
        Pictures.PlaceAllPictures(false);
        for (int i = 1; i <= D.TableFileCount && !IsCancelled(); ++i) Pages.CopyPlainTable(D.TableFile(i));
        break;
    case report::kKindFiberAcceptance:
        for (int w = 1; w <= D.DivideWaveCount && !IsCancelled(); ++w) {
            Pictures.PlaceWavePictures(static_cast<std::int16_t>(w));
            if (IsCancelled()) break;
            // The table is picked by its position in the sorted list, so this matches the
            // wavelength only while each wavelength has exactly one table file.
            Pages.CopyPlainTable(D.TableFile(w));
            Pages.NewDividePage();
        }
        break;
    case report::kKindBothEndsSpliceSummary:
    case report::kKindSpliceSummary:
        // This test covers the pictures as well as the tables: in modes 0 and 3 these kinds place
        // neither.
        if (D.ContentMode == 1 || D.ContentMode == 2) {
            for (int w = 1; w <= D.DivideWaveCount && !IsCancelled(); ++w) {
                Pictures.PlaceWavePictures(static_cast<std::int16_t>(w));
                if (IsCancelled()) break;
                Chunks.CopySpliceTable(static_cast<std::int16_t>(w));
            }
        }
        break;
    case report::kKindBothEndsSpliceLoss:
        for (int w = 1; w <= D.DivideWaveCount && !IsCancelled(); ++w) {
            Pictures.PlaceWavePictures(static_cast<std::int16_t>(w));
            if (IsCancelled()) break;
            Pages.CopySpliceReportTables(w);
        }
        break;
    case report::kKindEventTable:
        if (p.Direction != 1) {
            Pictures.PlaceAllPictures(true);
            if (!IsCancelled()) Pages.CopyEventTableList();
        } else if (p.OutputWaveOn != 0) {
            // With graphs on, each group's pictures come directly before its own two-way tables;
            // with graphs off, the tables are copied as one list.
            for (int g = 1; g <= D.DivideWaveCount && !IsCancelled(); ++g) {
                Pictures.PlaceGroupPictures(static_cast<std::int16_t>(g));
                if (IsCancelled()) break;
                Pages.CopyEventTableTwoWay(g);
            }
        } else {
            Pages.CopyEventTableList();
        }
        break;
    default: break;
    }

    // A report workbook that could not be saved fails the call, whatever
    // the kind: the job must not end as if it had been delivered.
    return Books.CloseDivideBook(1, D.OutBookName);
}

}  // namespace excel
