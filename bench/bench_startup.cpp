// Start-up in a process of its own: the program from its start to its main
// window first shown, against a bare Qt main window of the same size (goal:
// at most 1.3 times the bare window), against the same first view built
// straight from Qt widgets, and against the bare window with one label. Each child reports the time from just
// before it was started to its window's first paint, and its peak memory;
// the children run in a settings folder of their own. The platform is the
// one QT_QPA_PLATFORM names (offscreen when unset), so under an X server
// (xvfb-run) the windows are real ones.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string g_dir;  // the folder of this program and of its children

struct ChildReport {
    double Seconds = 0, PeakMiB = 0;
};

// Runs one child program and reads its report; false when it failed.
bool RunChild(const std::string& name, const QTemporaryDir& config, ChildReport& r) {
    const std::string path = g_dir + "/" + name;
    const long long start =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const char* v = *e;
        if (std::strncmp(v, "QL_BENCH_START_NS=", 18) == 0 || std::strncmp(v, "XDG_CONFIG_HOME=", 16) == 0 ||
            std::strncmp(v, "XDG_RUNTIME_DIR=", 16) == 0)
            continue;
        env.emplace_back(v);
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_CONFIG_HOME=" + config.path().toStdString());
    env.push_back("XDG_RUNTIME_DIR=" + config.path().toStdString());
    env.push_back("QL_BENCH_START_NS=" + std::to_string(start));
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string arg0 = path;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(text.c_str(), "%lf %lf", &r.Seconds, &r.PeakMiB) == 2;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One child per iteration; the iteration's time is the child's own report.
void RunStartups(benchmark::State& state, const std::string& child) {
    QTemporaryDir config;
    ChildReport r;
    if (!RunChild(child, config, r)) {  // the program's files into the page cache
        state.SkipWithError("child failed");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        if (!RunChild(child, config, r)) {
            state.SkipWithError("child failed");
            return;
        }
        state.SetIterationTime(r.Seconds);
        peak = std::max(peak, r.PeakMiB);
    }
    state.counters["peak_rss_MiB"] = peak;
}

void BM_StartupBareQtWindow(benchmark::State& state) { RunStartups(state, "startup_bare_window"); }
BENCHMARK(BM_StartupBareQtWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_StartupMainWindow(benchmark::State& state) { RunStartups(state, "startup_main_window"); }
BENCHMARK(BM_StartupMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The four in turn, so that the ratios compare runs under the same load:
// the medians of each, the program's time over the bare window's, and over
// the window built straight from Qt widgets with what the program shows first
// (with that window's own time over the bare window's, and that of the bare
// window with one label).
void BM_StartupRatioToBareWindow(benchmark::State& state) {
    QTemporaryDir config;
    std::vector<double> bare, label, plain, program;
    ChildReport r;
    for (auto _ : state) {
        for (auto [child, times] :
             {std::pair{"startup_bare_window", &bare}, std::pair{"startup_label_window", &label},
              std::pair{"startup_plain_window", &plain}, std::pair{"startup_main_window", &program}}) {
            if (!RunChild(child, config, r)) {
                state.SkipWithError("child failed");
                return;
            }
            times->push_back(r.Seconds);
        }
        state.SetIterationTime(r.Seconds);
    }
    const double b = Median(bare), l = Median(label), w = Median(plain), p = Median(program);
    state.counters["bare_ms"] = b * 1000.0;
    state.counters["label_ms"] = l * 1000.0;
    state.counters["label_ratio"] = b > 0 ? l / b : 0.0;
    state.counters["plain_ms"] = w * 1000.0;
    state.counters["program_ms"] = p * 1000.0;
    state.counters["ratio"] = b > 0 ? p / b : 0.0;
    state.counters["plain_ratio"] = b > 0 ? w / b : 0.0;
    state.counters["ratio_to_plain"] = w > 0 ? p / w : 0.0;
}
BENCHMARK(BM_StartupRatioToBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv[0]);
    const std::size_t slash = path.rfind('/');
    g_dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
