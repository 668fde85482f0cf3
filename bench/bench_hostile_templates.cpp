// Hostile report templates: a package of 52 million empty shared strings, a
// small package of 7 million tiny elements, a sheet of a million one-cell
// rows, a package whose four media parts hold 255 MiB each, a sheet part of
// 255 MiB under a name other than XML's, and a sheet over the markup budget
// beside 250 MiB of media. Goal: each refused in under a second with a peak
// resident memory under 100 MiB (the counter peak_MiB; run one benchmark a process,
// --benchmark_filter=NAME, to read a benchmark's own peak). The packages are
// written from streamed parts, so making them costs little memory.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/peak_rss.h"
#include "bench/qt_bench_main.h"
#include "platform/workbook/workbook.h"

namespace {

const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kPkg = "http://schemas.openxmlformats.org/package/2006/relationships";
const std::string kNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + kRel + "\"";

// A part made of a head, a unit repeated and a tail, produced as it is read.
struct Repeated {
    std::string Head, Unit, Tail;
    zip_uint64_t Times = 0;
    zip_uint64_t Pos = 0;
    zip_uint64_t Size() const { return Head.size() + Unit.size() * Times + Tail.size(); }
    char At(zip_uint64_t o) const {
        if (o < Head.size()) return Head[o];
        o -= Head.size();
        if (o < Unit.size() * Times) return Unit[o % Unit.size()];
        return Tail[o - Unit.size() * Times];
    }
};

zip_int64_t RepeatedSource(void* user, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto* r = static_cast<Repeated*>(user);
    switch (cmd) {
    case ZIP_SOURCE_OPEN: r->Pos = 0; return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min(length, r->Size() - r->Pos);
        char* out = static_cast<char*>(data);
        for (zip_uint64_t i = 0; i < n; ++i) out[i] = r->At(r->Pos + i);
        r->Pos += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = r->Size();
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: delete r; return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
    }
}

using Part = std::pair<std::string, std::string>;

// The content types, relationships and workbook of a one-sheet package whose
// sheet is "xl/sheet.xml"; with sharedStrings the workbook also relates to
// "xl/sharedStrings.xml".
std::vector<Part> SkeletonParts(bool sharedStrings, const std::string& sheet = "sheet.xml") {
    return {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"" + kPkg + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook " + kNs + "><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + kPkg + "\"><Relationship Id=\"rId1\" Type=\"" +
                                           kRel + "/worksheet\" Target=\"" + sheet + "\"/>" +
                                           (sharedStrings ? "<Relationship Id=\"rId2\" Type=\"" + kRel +
                                                                "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                                                          : std::string()) +
                                           "</Relationships>"},
    };
}

// Adds the parts from buffers that live until the package is closed.
bool AddParts(zip_t* z, const std::vector<Part>& parts) {
    bool ok = true;
    for (const auto& [name, text] : parts) {
        zip_source_t* s = ok ? zip_source_buffer(z, text.data(), text.size(), 0) : nullptr;
        ok = ok && s && zip_file_add(z, name.c_str(), s, 0) >= 0;
    }
    return ok;
}

// A package of the small parts and the streamed big ones, deflated.
bool MakePackage(const QString& path, const std::vector<Part>& parts,
                 const std::vector<std::pair<std::string, Repeated>>& big) {
    int error = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    bool ok = AddParts(z, parts);
    for (const auto& [name, part] : big) {
        auto* source = new Repeated(part);  // freed by libzip
        zip_source_t* s = ok ? zip_source_function(z, RepeatedSource, source) : nullptr;
        if (!s) delete source;
        const zip_int64_t index = s ? zip_file_add(z, name.c_str(), s, 0) : -1;
        ok = index >= 0 && zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) == 0;
    }
    if (!ok) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

// A one-sheet package ("xl/sheet.xml") whose big part is streamed; with
// strings, the big part is the shared strings and the sheet is empty.
bool MakePackage(const QString& path, const Repeated& big, bool strings) {
    std::vector<Part> parts = SkeletonParts(true);
    if (strings) parts.push_back({"xl/sheet.xml", "<worksheet " + kNs + "><sheetData/></worksheet>"});
    return MakePackage(path, parts, {{strings ? "xl/sharedStrings.xml" : "xl/sheet.xml", big}});
}

// Opens the package made at `path` as often as the benchmark asks; it must
// be refused each time.
void RefuseMade(benchmark::State& state, const QString& path, bool made) {
    if (!made) {
        state.SkipWithError("the package cannot be made");
        return;
    }
    const double before = bench::PeakRssMiB();
    bool refused = false;
    for (auto _ : state) {
        workbook::Application app;
        try {
            app.Open(path);
        } catch (const workbook::Error&) {
            refused = true;
        }
    }
    if (!refused) state.SkipWithError("the hostile package was opened");
    state.counters["peak_MiB"] = bench::PeakRssMiB();
    state.counters["peak_before_MiB"] = before;
}

void Refuse(benchmark::State& state, const Repeated& big, bool strings) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/hostile.xltx";
    RefuseMade(state, path, MakePackage(path, big, strings));
}

}  // namespace

static void BM_Refuse52MillionSharedStrings(benchmark::State& state) {
    Refuse(state, Repeated{"<sst " + kNs + ">", "<si/>", "</sst>", 52000000}, true);
}
BENCHMARK(BM_Refuse52MillionSharedStrings)->Unit(benchmark::kMillisecond);

static void BM_Refuse7MillionTinyElements(benchmark::State& state) {
    Refuse(state, Repeated{"<worksheet " + kNs + "><sheetData/>", "<x/>", "</worksheet>", 7000000}, false);
}
BENCHMARK(BM_Refuse7MillionTinyElements)->Unit(benchmark::kMillisecond);

static void BM_RefuseAMillionOneCellRows(benchmark::State& state) {
    Refuse(state,
           Repeated{"<worksheet " + kNs + "><sheetData>", "<row><c><v>1</v></c></row>", "</sheetData></worksheet>",
                    1000000},
           false);
}
BENCHMARK(BM_RefuseAMillionOneCellRows)->Unit(benchmark::kMillisecond);

// Four media parts of 255 MiB beside an ordinary sheet: parts that are not
// parsed but carried, over their cap together.
static void BM_RefuseFourMediaPartsOf255MiB(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/media.xltx";
    std::vector<Part> parts = SkeletonParts(false);
    parts.push_back({"xl/sheet.xml", "<worksheet " + kNs + "><sheetData/></worksheet>"});
    std::vector<std::pair<std::string, Repeated>> media;
    for (int i = 1; i <= 4; ++i)
        media.push_back(
            {"xl/media/image" + std::to_string(i) + ".png", Repeated{"", "\x89", "", zip_uint64_t{255} << 20}});
    RefuseMade(state, path, MakePackage(path, parts, media));
}
BENCHMARK(BM_RefuseFourMediaPartsOf255MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

// A sheet part of 255 MiB whose name is not XML's: judged by its stated size
// before it is read.
static void BM_RefuseASheetPartOf255MiBNamedBin(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/bin.xltx";
    const Repeated sheet{"<worksheet " + kNs + "><sheetData/>", "<x/>", "</worksheet>", (zip_uint64_t{255} << 20) / 4};
    RefuseMade(state, path, MakePackage(path, SkeletonParts(false, "sheet.bin"), {{"xl/sheet.bin", sheet}}));
}
BENCHMARK(BM_RefuseASheetPartOf255MiBNamedBin)->Unit(benchmark::kMillisecond)->Iterations(1);

// A sheet over the markup budget beside 250 MiB of media: refused before any
// carried part is read.
static void BM_RefuseASheetOverTheBudgetBeside250MiBOfMedia(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/beside.xltx";
    const Repeated sheet{"<worksheet " + kNs + "><sheetData/>", "<x/>", "</worksheet>", 2100000};
    const Repeated media{"", "\x89", "", zip_uint64_t{250} << 20};
    RefuseMade(state, path,
               MakePackage(path, SkeletonParts(false), {{"xl/sheet.xml", sheet}, {"xl/media/image1.png", media}}));
}
BENCHMARK(BM_RefuseASheetOverTheBudgetBeside250MiBOfMedia)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QCoreApplication>(argc, argv); }
