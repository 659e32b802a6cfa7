#!/usr/bin/env python3
"""Whole-process comparison of `scrib-tool search` with the sqlite3 command line on the archive
of make_archive.py, from a cold or a warm page cache, with each process's peak resident size.

Each query prints every row it finds (title, publication, year, month, author, call sign,
column). Before timing, each query's rows are checked to be the same records in both programs
(title, publication and year). Then, RUNS times, every query runs in both programs, the two in
turn (which one goes first alternates from round to round); in cold mode the page cache is
dropped before every run (`sync; echo 3 > /proc/sys/vm/drop_caches`, as root; without the right
to do so the cold mode says so and stops). Time is from the spawn to the end of the process;
peak RSS and the major page faults are the process's own (wait4's ru_maxrss and ru_majflt, read
by bench/cold/measure.cpp). Processes run on the CPUs given (the runner
sets its own affinity, which they inherit).

  bench/cold/run.py BUILD_DIR DATA_DIR [--runs 7] [--mode cold|warm] [--cpus 0] [--queries a,b]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

QUERIES = ["rare word", "two words", "author Sm*", "call sign", "common word"]


def read_queries(data):
    q = {}
    with open(os.path.join(data, "queries.txt")) as f:
        for line in f:
            kind, word, _ = line.split()
            q[kind] = word
    return q


def commands(build, data):
    q = read_queries(data)
    tool = os.path.join(build, "bin", "scrib-tool")
    db = os.path.join(data, "db")
    sqlite_db = os.path.join(data, "fts.sqlite")
    columns = "r.title, r.pub, r.year, r.month, r.ulast, r.first, r.call, r.col"
    match = "SELECT %s FROM fts JOIN recs r ON r.id = fts.rowid WHERE fts MATCH " % columns
    call = q["call"]
    scrib = {
        "rare word": ["--title", q["rare"]],
        "two words": ["--title", q["common"] + " " + q["second"]],
        "author Sm*": ["--last", "Sm*"],
        "call sign": ["--call", call],
        "common word": ["--title", q["common"]],
    }
    sql = {
        "rare word": match + "'%s'" % q["rare"],
        "two words": match + "'%s %s'" % (q["common"], q["second"]),
        "author Sm*": "SELECT %s FROM recs r WHERE r.ulast >= 'SM' AND r.ulast < 'SN'" % columns,
        "call sign": "SELECT %s FROM recs r WHERE r.call = '%s' OR (r.call >= '%s/' AND r.call < '%s0')"
                     % (columns, call, call, call),
        "common word": match + "'%s'" % q["common"],
    }
    out = {}
    for name in QUERIES:
        out[name] = {
            "scrib-tool": [tool, "search", "--db", db, "--order", "found"] + scrib[name],
            "sqlite3": ["sqlite3", "-readonly", "-separator", "\t", sqlite_db, sql[name]],
        }
    return out


def same_rows(cmds):
    def rows(argv, scrib):
        text = subprocess.run(argv, check=True, capture_output=True).stdout.decode("latin-1")
        out = []
        for line in text.splitlines():
            f = line.split("\t")
            pub = f[1][1:] if scrib else "%02d" % int(f[1])
            out.append((f[0], pub, f[2]))
        return sorted(out)
    a = rows(cmds["scrib-tool"], True)
    b = rows(cmds["sqlite3"], False)
    return len(a), a == b


def drop_caches():
    subprocess.run(["sync"], check=True)
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")


def timed(measure, argv):
    """Milliseconds from spawn to exit, peak RSS in MB and major faults, as cold_measure reads them."""
    done = subprocess.run([measure] + argv, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit("%s failed (%d): %s" % (argv[0], done.returncode, done.stderr.decode()))
    ms, kb, faults = done.stderr.decode().split()[-3:]
    return float(ms), int(kb) / 1024.0, int(faults)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("data")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--mode", choices=["cold", "warm"], default="cold")
    ap.add_argument("--cpus", default="0")
    ap.add_argument("--queries", default=",".join(QUERIES))
    args = ap.parse_args()
    names = args.queries.split(",")
    cpus = {int(c) for c in args.cpus.split(",")}
    os.sched_setaffinity(0, cpus)
    if args.mode == "cold":
        try:
            drop_caches()
        except OSError as e:
            print("cold mode skipped: cannot drop the page cache (%s); run as root" % e)
            return
    cmds = commands(args.build, args.data)
    measure = os.path.join(args.build, "bin", "cold_measure")
    for name in names:
        n, same = same_rows(cmds[name])
        print("%-12s rows %7d  same rows: %s" % (name, n, "yes" if same else "NO"))
    results = {(name, prog): [] for name in names for prog in ("scrib-tool", "sqlite3")}
    if args.mode == "warm":
        for name in names:
            for prog in ("scrib-tool", "sqlite3"):
                timed(measure, cmds[name][prog])
    for r in range(args.runs):
        for name in names:
            order = ("scrib-tool", "sqlite3") if r % 2 == 0 else ("sqlite3", "scrib-tool")
            for prog in order:
                if args.mode == "cold":
                    drop_caches()
                results[(name, prog)].append(timed(measure, cmds[name][prog]))
    load = open("/proc/loadavg").read().split()[:3]
    print("%s cache, whole process, median of %d runs alternated, CPUs %s, load %s"
          % (args.mode, args.runs, args.cpus, " ".join(load)))
    print("%-12s %-40s %-40s %s" % ("query", "scrib-tool ms (min-max), RSS, faults",
                                    "sqlite3 ms (min-max), RSS, faults", "ratio"))
    for name in names:
        cells = []
        medians = []
        for prog in ("scrib-tool", "sqlite3"):
            times = [t for t, _, _ in results[(name, prog)]]
            rss = statistics.median(m for _, m, _ in results[(name, prog)])
            faults = statistics.median(f for _, _, f in results[(name, prog)])
            medians.append(statistics.median(times))
            cells.append("%7.2f (%6.2f-%7.2f) %6.1f MB %5d" % (medians[-1], min(times), max(times), rss, faults))
        print("%-12s %-40s %-40s %.2f" % (name, cells[0], cells[1], medians[0] / medians[1]))


if __name__ == "__main__":
    main()
