#!/usr/bin/python3
"""Write tests/fixtures/golden/log.tsv: one realistic contest log for the
golden-log test of the scoring.

The log is a 24 h contest worked by a French station, band after band as
propagation moves. Most QSOs are filler drawn from MASTER.SCP (real calls)
and from the club's member list; the cases the rules have to tell apart
(repeats on a band, portable and prefixed forms, shorter calls, NM, DCD,
Liste Rouge, the club station, far continents, calls no country matches, a
band outside the five) are written out below so that they are always there
and easy to find. A fixed seed makes the output the same at every run.

The expected points and marks (expected.tsv) are not made here: they come
from one run of the scoring, checked row by row against the club's rules.
After a deliberate change of the log or of the rules, run this script, then
the test with ZVK_GOLDEN_WRITE=/some/file, check the differences by hand and
copy that file over expected.tsv.

Usage: make_golden_log.py [MASTER_SCP [OUTPUT_FILE]]
"""

import pathlib
import random
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_SCP = pathlib.Path("/usr/share/hamradio-files/MASTER.SCP")
DEFAULT_OUTPUT = ROOT / "tests" / "fixtures" / "golden" / "log.tsv"
MEMBER_LIST = ROOT / "data" / "ZVK_mini_2021.csv"

SEED = 20240316
DAY1, DAY2 = "16/03/2024", "17/03/2024"  # contest from Saturday 12:00 UTC
CONTEST_MINUTES = 24 * 60

# Filler pools, by prefix only: which country a call really resolves to is
# the scoring's business, and the expected file is checked against it.
EUROPE_NM = re.compile(r"^(F[1-8]|DL|DK|DJ|DF|ON|G[034]|M0|I[0-9]|IK|IZ|EA[1-7]|HB9|PA|OK|OM|SP|OE|LX|CT1|EI)[0-9]?[A-Z]{1,3}$")
DX_NM = re.compile(r"^(W|K|N|AA|JA|JH|JR|VK|ZS|PY|VE|VA|LU)[0-9][A-Z]{1,3}$")
FRENCH = re.compile(r"^F[4568][A-Z]{3}$")

# Each run: band, number of QSOs, and the written-out cases as blocks. A
# block's QSOs stay together in that order; blocks keep their order and are
# spread among the filler. A QSO is (call, member[, band, mark before the
# recalculation]); band None means the run's band.
NM, DCD, LR = "NM", "DCD", "Liste Rouge"
CLUB_STATION = "F8ZVK"
STALE_80 = " M - - - -"
RUNS = [
    ("20", 28, [
        [(CLUB_STATION, "1")],                  # club station: 20 points
        [("F5ICC", "2771")],
        [("F4GGJ", "153")],
        [("F5IC", NM)],                         # inside F5ICC, no "/": not a repeat
        [("F4GGJ/QRP", "153")],                 # repeat of F4GGJ
        [("G4UDG/MM", "570")],
        [("W3HM", "2209")],
        [("F5ICC", "2771")],                    # plain repeat
        [("G4UDG", "570")],                     # inside the earlier G4UDG/MM
    ]),
    ("15", 24, [
        [("F5ICC", "2771")],                    # same call, new band
        [("F5NRE", "2255")],
        [("EA8/F5NRE", "2255")],                # prefixed repeat
        [("ZS4ZO", "1023")],
        [("PY1BA", "1655")],
        [("F5IN", NM), ("3B8CW", NM)],          # digit-first call no country matches
    ]),
    ("10", 18, [
        [("EA8/F4HAQ", "1952")],                # member in the Canaries: other continent
        [("VK2QQ", "709")],
        [("F8ZVK/P", "1")],                     # club station portable: a member
        [("F4HAQ", "1952")],                    # inside the earlier EA8/F4HAQ
        [("JA2UVD", "810")],
        [("F5ICC", "2771")],
    ]),
    ("20", 22, [
        [("F5NRE", "2255")],
        [("ON5JE", NM)],                        # logged before the number was known
        [("F8ZVK", "1")],                       # repeat of the club station
        [("K5XOM", "95")],
        [("ON5JE", "1912")],                    # repeat of the NM row above
        [("VE3WH", "949")],
    ]),
    ("40", 30, [
        [("F6BLY", "829")],
        [("F8ZVK", "1")],
        [("F5IG", NM)],
        [("F6BLY/P", "829")],                   # portable repeat
        [("DL7GEM/M", "486")],
        [("F5IGF", "2946")],                    # holds F5IG, no "/": not a repeat
        [("F5ICC", "2771")],
        [("F8ZVK", "1")],
        [("DL7GEM", "486")],                    # inside the earlier DL7GEM/M
    ]),
    ("80", 40, [
        [("F6BLY/P", "829")],                   # portable first on this band
        [("F6AUS", DCD)],
        [("F6FEA/P", NM)],
        [("F5SYM", "220", "160", STALE_80)],    # band edited after logging: no points, no multi
        [("F6FE", NM)],                         # inside F6FEA/P: repeat
        [("F6BLY", "829")],                     # inside the earlier F6BLY/P
        [("F6FE/QRP", NM)],                     # repeats the F6FE row, itself a repeat
        [("F6FEH", NM)],                        # holds F6FE, no "/": not a repeat
        [("F5MSB", LR)],
        [("F6AUS", DCD)],                       # repeat of a DCD row
        [("F5ICC", "2771")],
        [("F5SYM", "220", "160", "")],          # repeat on the odd band too
        [("F5PP", NM), ("D0AG", NM)],           # no country, right after a European
    ]),
    ("40", 22, [
        [("TA1APD", NM)],                       # European Turkey
        [("UA2AGW", NM)],                       # Kaliningrad
        [("RA9AA", NM)],                        # Asiatic Russia
        [("ON8TB", "")],                        # member cell left empty
        [("EA8AA", NM)],
        [("JA1ABV", "")],
        [("F5MSB", LR)],                        # other band: still no multiplier
    ]),
    ("80", 26, [
        [("F8ZVK", "1")],
        [("K1ZM", LR)],
        [("F8ZVK/P", "1")],                     # holds the F8ZVK above
    ]),
    ("40", 24, [
        [("F5ICC", "2771")],
        [("F5PEG", "2461*")],
    ]),
    ("20", 26, [
        [("F4GGJ", "153")],                     # third time on this band
        [("F5PEG", "2461*")],
    ]),
    ("15", 22, [
        [("F8ZVK/P", "1")],
        [("F5PEG", "2461*")],
    ]),
    ("10", 18, [
        [("F5ICC", "2771")],
        [("F5PEG", "2461*")],
    ]),
]
LOW_BANDS = {"80", "40"}


def read_scp(path):
    calls = []
    for line in path.read_text(encoding="latin-1").splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            calls.append(line)
    return sorted(set(calls))


def read_members():
    members = {}
    for line in MEMBER_LIST.read_text(encoding="cp1252").splitlines():
        fields = line.split(";")
        if len(fields) >= 2 and fields[0]:
            members[fields[0]] = fields[1]
    return members


def main():
    scp_path = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_SCP
    output = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_OUTPUT
    scp = read_scp(scp_path)
    scp_set = set(scp)
    members = read_members()
    rng = random.Random(SEED)

    written = [qso for _, _, blocks in RUNS for block in blocks for qso in block]
    # The home call of "EA8/F4HAQ" or "F4GGJ/QRP" is its longest piece; the
    # club station is on the member list rather than in MASTER.SCP.
    missing = sorted({max(qso[0].split("/"), key=len) for qso in written}
                     - scp_set - {CLUB_STATION})
    if missing:
        sys.exit("not in MASTER.SCP: " + " ".join(missing))

    # Filler never touches a written-out call, not even as a part of it, so
    # the cases above stay exactly as described.
    reserved = {qso[0] for qso in written}

    def free(call):
        return not any(call in r or r in call for r in reserved)

    members_free = sorted(c for c in members if free(c))
    pools = {
        "eu": [c for c in scp if EUROPE_NM.match(c) and c not in members and free(c)],
        "dx": [c for c in scp if DX_NM.match(c) and c not in members and free(c)],
        "fr": [c for c in scp if FRENCH.match(c) and c not in members and free(c)],
    }
    status = {}  # call -> member cell, the same all contest long
    worked = {}  # band -> calls already in the log on it

    def filler(band):
        done = worked.setdefault(band, set())
        again = [c for c in sorted(status) if c not in done]
        if again and rng.random() < 0.15:
            return rng.choice(again)
        low = band in LOW_BANDS
        kinds = ["member", "star", "eu", "dx", "lr", "empty"]
        weights = [25, 5, 58, 7, 3, 2] if low else [22, 4, 40, 29, 3, 2]
        while True:
            kind = rng.choices(kinds, weights)[0]
            if kind == "member":
                call = rng.choice(members_free)
                member = members[call]
            else:
                call = rng.choice(pools["dx" if kind == "dx" else "fr" if kind in ("star", "lr", "empty") else "eu"])
                member = {"star": f"{rng.randint(100, 2999)}*", "lr": LR, "empty": ""}.get(kind, NM)
            if call not in done and status.get(call, member) == member:
                status[call] = member
                return call

    rows = []  # (band, call, member, mark before)
    for band, count, blocks in RUNS:
        filler_count = count - sum(len(b) for b in blocks)
        # Positions among the filler where each block goes, in order.
        slots = sorted(rng.sample(range(filler_count + 1), len(blocks)))
        slot_iter = iter(zip(slots, blocks))
        next_slot = next(slot_iter, None)
        for i in range(filler_count + 1):
            while next_slot and next_slot[0] == i:
                for qso in next_slot[1]:
                    call, member = qso[0], qso[1]
                    qso_band = qso[2] if len(qso) > 2 else band
                    mark = qso[3] if len(qso) > 3 else ""
                    rows.append((qso_band, call, member, mark))
                    worked.setdefault(qso_band, set()).add(call)
                next_slot = next(slot_iter, None)
            if i < filler_count:
                call = filler(band)
                worked[band].add(call)
                rows.append((band, call, status[call], ""))

    minutes = sorted(rng.sample(range(CONTEST_MINUTES), len(rows)))
    lines = [
        "# Golden contest log, made by tools/make_golden_log.py (do not edit by hand).",
        "# date\ttime\tband\tcall\tmember\tmark before the recalculation (quoted)",
    ]
    for (band, call, member, mark), minute in zip(rows, minutes):
        clock = 12 * 60 + minute
        date = DAY1 if clock < CONTEST_MINUTES else DAY2
        clock %= CONTEST_MINUTES
        lines.append(f"{date}\t{clock // 60:02d}:{clock % 60:02d}\t{band}\t{call}\t{member}\t\"{mark}\"")
    # The entry row under the last QSO, as the log window leaves it.
    lines.append(f"\t\t{RUNS[-1][0]}\t\t\t\"\"")
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text("\n".join(lines) + "\n", encoding="utf-8", newline="\n")
    print(f"{output}: {len(rows)} QSOs")


if __name__ == "__main__":
    main()
