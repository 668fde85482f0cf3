"""Compares the workbook report's speed of builds in one run, taking turns.

  compare_workbook_report.py [--rounds N] BUILD [BUILD ...]

Each round runs, for every build folder in turn, bench_workbook
(BM_WorkWorkbook2000Rows: CPU time an iteration) and bench_report_with_graphs
(the workbook report job's CPU seconds, the job's whole process and the
openpyxl peer's, write-only and ordinary). It prints the median of each
figure over the rounds, and the job and whole process as fractions of the
faster openpyxl peer's CPU seconds in the same build's runs.
"""

import json
import os
import statistics
import subprocess
import sys


def run(binary, filter_):
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    out = subprocess.run([binary, "--benchmark_filter=" + filter_, "--benchmark_format=json"],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    return json.loads(out)["benchmarks"]


def figures(build):
    got = {}
    for b in run(os.path.join(build, "bench", "bench_workbook"), "BM_WorkWorkbook2000Rows"):
        got["workbook_2000_rows_cpu_ms"] = b["cpu_time"]
    for b in run(os.path.join(build, "bench", "bench_report_with_graphs"), "Workbook|Openpyxl"):
        name = b["name"]
        key = ("job" if "WithGraphs200" in name else "whole_process" if "WholeProcess" in name
               else "openpyxl_write_only" if "write_only" in name else "openpyxl_ordinary")
        got[key + "_cpu_s"] = b.get("cpu_s")
    return got


def main(argv):
    rounds = 3
    if len(argv) > 2 and argv[0] == "--rounds":
        rounds, argv = int(argv[1]), argv[2:]
    if not argv:
        sys.exit(__doc__)
    runs = {build: [] for build in argv}
    for _ in range(rounds):
        for build in argv:
            runs[build].append(figures(build))
    for build, results in runs.items():
        print(build)
        medians = {}
        for key in sorted(results[0]):
            values = [r[key] for r in results if r.get(key) is not None]
            if values:
                medians[key] = statistics.median(values)
                print("  %-30s %10.3f   (%s)" % (key, medians[key], " ".join("%.3f" % v for v in values)))
        peers = [medians[k] for k in ("openpyxl_write_only_cpu_s", "openpyxl_ordinary_cpu_s") if k in medians]
        if peers:
            for key in ("job_cpu_s", "whole_process_cpu_s"):
                if key in medians:
                    print("  %-30s %10.3f x openpyxl" % (key, medians[key] / min(peers)))


if __name__ == "__main__":
    main(sys.argv[1:])
