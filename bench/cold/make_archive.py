#!/usr/bin/env python3
"""Writes a synthetic archive for the cold-start benchmark, independently of Scrib's own code:
the catalogue texts of PUBLICATIONS publications (RECORDS records each), built into master files
and w2r.bin by `scrib-tool mkdb`, and the same records in an SQLite database (an FTS5 table of
each record's title and keyword words, a table of the records with B-tree indexes on the last
name and the call sign), through Python's sqlite3 module (Debian's libsqlite3).

Titles are 3-8 words w00000..w39999 drawn with Zipf weights (s = 1.0), 0-3 keyword words
likewise: synthetic words that no stemmer changes and that are no stop words, so that FTS5's
plain tokens find exactly the records Scrib's word roots find. 20,000 authors drawn with Zipf
weights, with 400 last names (and 20 starting with "Sm" for rare authors) and 400 first names, each with a call sign (one in ten written with
a portable suffix); years 1960-1999; 60 % of the records in one of 10 columns.

Writes OUT/cat/*.cat, OUT/db (master files, w2r.bin), OUT/fts.sqlite and OUT/queries.txt (the
words and the call sign the benchmark asks for, with their row counts).

  bench/cold/make_archive.py SCRIB_TOOL OUT [RECORDS [PUBLICATIONS]]   (default 100000, 10)
"""

import bisect
import itertools
import os
import random
import sqlite3
import subprocess
import sys

VOCABULARY = 40000
AUTHORS = 20000
COLUMNS = ["Column %02d" % i for i in range(10)]
SYLLABLES = ["ba", "ke", "lo", "mi", "nu", "ra", "se", "ti", "vo", "za", "do", "fe", "gu", "ha", "jo", "pi",
             "qua", "ri", "so", "tu"]


def zipf_picker(rng, n, s=1.0):
    cumulative = list(itertools.accumulate(1.0 / (k + 1) ** s for k in range(n)))
    total = cumulative[-1]
    return lambda: bisect.bisect_left(cumulative, rng.random() * total)


def names(rng, count, first_letters):
    out = set()
    while len(out) < count:
        out.add(rng.choice(first_letters) + "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(1, 3))))
    return sorted(out)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    tool, out = sys.argv[1], sys.argv[2]
    per_pub = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
    pubs = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    rng = random.Random(19600101)
    word = zipf_picker(rng, VOCABULARY)
    author = zipf_picker(rng, AUTHORS)
    # Last names: none of the common ones starts with "Sm"; every 300th author past the 2,000
    # most frequent has one that does, so that the author-prefix query finds some hundreds.
    last_names = names(rng, 400, "BCDFGHJKLMNPRTVW")
    sm_names = ["Sm" + n for n in names(rng, 20, "aeiouy")]
    first_names = names(rng, 400, "ABCDEGHIJKLMNOPRSTW")
    authors = []
    for a in range(AUTHORS):
        last = rng.choice(sm_names) if a >= 2000 and a % 300 == 299 else rng.choice(last_names)
        call = "%s%d%s" % (rng.choice("KNW") + rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), rng.randint(0, 9),
                           "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(3)))
        if a % 10 == 9:
            call += "/%d" % rng.randint(1, 9)
        authors.append((last, rng.choice(first_names), call))

    os.makedirs(os.path.join(out, "cat"), exist_ok=True)
    db_path = os.path.join(out, "fts.sqlite")
    if os.path.exists(db_path):
        os.remove(db_path)
    db = sqlite3.connect(db_path)
    db.executescript("""
        PRAGMA journal_mode = OFF;
        PRAGMA synchronous = OFF;
        CREATE TABLE recs(id INTEGER PRIMARY KEY, pub INTEGER, year INTEGER, month INTEGER, title TEXT,
                          col TEXT, ulast TEXT, first TEXT, call TEXT);
        CREATE VIRTUAL TABLE fts USING fts5(words, content='', detail=none);
    """)
    counts = {}
    files = []
    row_id = 0
    for p in range(pubs):
        short = "P%02d" % p
        path = os.path.join(out, "cat", short + ".cat")
        files.append(path)
        rows = []
        with open(path, "w", encoding="latin-1", newline="\n") as f:
            f.write("format 2\nfile %s.DAT\nshort %s\ntitle Publication %d\npublisher Bench Press\n"
                    % (short, short, p))
            for year in range(1960, 2000, 10):
                f.write("disc %d %s_%d\n" % (year, short, year))
            for c in COLUMNS:
                f.write("column %s\n" % c)
            for year in range(1960, 2000):
                for month in range(1, 13):
                    f.write("issue %d %d %s\\%02d\\%02d\npages 120 1 0\n" % (year, month, short, year % 100, month))
            f.write("records\n")
            for r in range(per_pub):
                title_words = ["w%05d" % word() for _ in range(rng.randint(3, 8))]
                keywords = ["w%05d" % word() for _ in range(rng.randint(0, 3))]
                last, first, call = authors[author()]
                year = rng.randint(1960, 1999)
                month = rng.randint(1, 12)
                column = rng.choice(COLUMNS) if rng.random() < 0.6 else ""
                page = rng.randint(1, 110)
                title = " ".join(title_words).capitalize()
                f.write("%d\t%d\t%d\t%d\t%d\t%s\t%s\t%s\t%s\t%s\t%s\n" % (
                    r + 1, year, month, page, page + rng.randint(0, 9), title, column, last, first, call,
                    " ".join(keywords)))
                row_id += 1
                rows.append((row_id, p, year, month, title, column, last.upper(), first, call,
                             " ".join(title_words + keywords)))
                for w in set(title_words + keywords):
                    counts[w] = counts.get(w, 0) + 1
        db.executemany("INSERT INTO recs VALUES (?,?,?,?,?,?,?,?,?)", [r[:9] for r in rows])
        db.executemany("INSERT INTO fts(rowid, words) VALUES (?,?)", [(r[0], r[9]) for r in rows])
    db.executescript("""
        CREATE INDEX recs_last ON recs(ulast, first);
        CREATE INDEX recs_call ON recs(call);
        INSERT INTO fts(fts) VALUES ('optimize');
    """)
    # The call sign of middling frequency without a portable suffix.
    distinct = db.execute("SELECT count(DISTINCT call) FROM recs WHERE call NOT LIKE '%/%'").fetchone()[0]
    call = db.execute("SELECT call FROM recs WHERE call NOT LIKE '%/%' GROUP BY call ORDER BY count(*) DESC, call"
                      " LIMIT 1 OFFSET ?", (min(2000, distinct // 4),)).fetchone()[0]
    db.commit()
    db.close()

    subprocess.run([tool, "mkdb", "--out", os.path.join(out, "db")] + files, check=True, stdout=subprocess.DEVNULL)

    # The rare word: the first word with 14 records (or the closest above); the common word at
    # rank 40 and the rarer one at rank 300, as the two-word query asks.
    rare = min(counts, key=lambda w: (abs(counts[w] - 14), w))
    with open(os.path.join(out, "queries.txt"), "w") as q:
        q.write("rare %s %d\ncommon w00040 %d\nsecond w00300 %d\ncall %s 0\n"
                % (rare, counts[rare], counts.get("w00040", 0), counts.get("w00300", 0), call))


if __name__ == "__main__":
    main()
