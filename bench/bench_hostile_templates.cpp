// Hostile report templates: a package of 52 million empty shared strings, a
// small package of 7 million tiny elements, a sheet of a million one-cell
// rows, and a package whose four media parts hold 255 MiB each. Goal: each refused in under a second with a peak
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
std::vector<Part> SkeletonParts(bool sharedStrings) {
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
                                           kRel + "/worksheet\" Target=\"sheet.xml\"/>" +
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

// A one-sheet package ("xl/sheet.xml") whose big part is streamed; with
// strings, the big part is the shared strings and the sheet is empty.
bool MakePackage(const QString& path, const Repeated& big, bool strings) {
    int error = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    std::vector<Part> parts = SkeletonParts(true);
    if (strings) parts.push_back({"xl/sheet.xml", "<worksheet " + kNs + "><sheetData/></worksheet>"});
    bool ok = AddParts(z, parts);
    auto* source = new Repeated(big);  // freed by libzip
    zip_source_t* s = zip_source_function(z, RepeatedSource, source);
    if (!s) delete source;
    ok = ok && s && zip_file_add(z, strings ? "xl/sharedStrings.xml" : "xl/sheet.xml", s, 0) >= 0;
    if (!ok) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

void Refuse(benchmark::State& state, const Repeated& big, bool strings) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/hostile.xltx";
    if (!MakePackage(path, big, strings)) {
        state.SkipWithError("the package cannot be made");
        return;
    }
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
    int error = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    bool ok = z != nullptr;
    std::vector<Part> parts = SkeletonParts(false);
    parts.push_back({"xl/sheet.xml", "<worksheet " + kNs + "><sheetData/></worksheet>"});
    ok = ok && AddParts(z, parts);
    for (int i = 1; i <= 4 && ok; ++i) {
        auto* source = new Repeated{"", "\x89", "", zip_uint64_t{255} << 20};  // freed by libzip
        zip_source_t* s = zip_source_function(z, RepeatedSource, source);
        if (!s) delete source;
        const std::string name = "xl/media/image" + std::to_string(i) + ".png";
        const zip_int64_t index = s ? zip_file_add(z, name.c_str(), s, 0) : -1;
        ok = index >= 0 && zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) == 0;
    }
    if (!ok || zip_close(z) != 0) {
        if (z && !ok) zip_discard(z);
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
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["peak_MiB"] = bench::PeakRssMiB();
    state.counters["peak_before_MiB"] = before;
}
BENCHMARK(BM_RefuseFourMediaPartsOf255MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QCoreApplication>(argc, argv); }
