#!/usr/bin/python3
"""Build data/cty_wt.dat from AD1C's country files (country-files.com).

cty.dat has the entities and their prefix/call aliases but no DXCC number,
cty.csv has the number (third field) for the same entities in the same
order. The logger needs both, so every cty.dat entry is written back
verbatim, preceded by a "# ADIF <number>" line taken from cty.csv.

Usage: make_cty_wt.py [INPUT_DIR [OUTPUT_FILE]]
"""

import csv
import pathlib
import re
import sys

DEFAULT_INPUT = pathlib.Path("/usr/share/hamradio-files")
DEFAULT_OUTPUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "cty_wt.dat"
# hamradio-files does not carry the release inside cty.dat/cty.csv, so fall
# back to the Debian package version the data came from.
FALLBACK_RELEASE = "20230502 (Debian hamradio-files)"


def read_entities(cty_dat):
    """Return [(header_line, [alias_lines])] in file order, text kept as is."""
    entities = []
    complete = True  # last entity's aliases already ended by ';'
    for line in cty_dat.read_text(encoding="cp1252").splitlines():
        line = line.rstrip()
        if not line:
            continue
        if line[0].isspace():
            if complete:
                sys.exit(f"cty.dat: alias line outside an entity: {line!r}")
            entities[-1][1].append(line)
            complete = line.endswith(";")
        else:
            if not complete or line.count(":") != 8:
                sys.exit(f"cty.dat: unexpected entity line {line!r}")
            entities.append((line, []))
            complete = False
    if not complete:
        sys.exit("cty.dat: last entity not ended by ';'")
    return entities


def primary_prefix(header_line):
    return header_line.split(":")[7].strip().lstrip("*")


def read_numbers(cty_csv):
    """Map primary prefix -> list of DXCC numbers, in file order."""
    numbers = {}
    with cty_csv.open(encoding="cp1252", newline="") as f:
        for row in csv.reader(f):
            if row:
                numbers.setdefault(row[0].lstrip("*"), []).append(row[2].strip())
    return numbers


def find_release(*paths):
    for path in paths:
        match = re.search(r"Release\s+([\w.]+)", path.read_text(encoding="cp1252"))
        if match:
            return match.group(1)
    return FALLBACK_RELEASE


def main():
    input_dir = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_INPUT
    output = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_OUTPUT
    cty_dat, cty_csv = input_dir / "cty.dat", input_dir / "cty.csv"

    entities = read_entities(cty_dat)
    numbers = read_numbers(cty_csv)

    # The reader skips exactly four lines, then splits on ';' and looks for
    # "ADIF", so neither may appear in this header.
    lines = [
        "# Fichier des pays au format WinTest cty_wt.dat, avec numeros DXCC",
        f"# Source AD1C country-files.com, Release {find_release(cty_dat, cty_csv)}",
        "# Genere par tools/make_cty_wt.py a partir de cty.dat et cty.csv",
        "# MIT licence, see cty_wt.dat.LICENSE",
    ]
    assert not any(";" in l or "ADIF" in l.upper() for l in lines)

    missing = []
    for header, aliases in entities:
        prefix = primary_prefix(header)
        candidates = numbers.get(prefix, [])
        number = candidates.pop(0) if candidates else ""
        if not number.isdigit():
            missing.append(f"{header.split(':')[0].strip()} ({prefix}) {number!r}")
            continue
        lines += [f"# ADIF {number}", header, *aliases]

    if missing:
        print("No DXCC number in cty.csv for:", file=sys.stderr)
        for name in missing:
            print("  " + name, file=sys.stderr)
        sys.exit(1)

    output.parent.mkdir(parents=True, exist_ok=True)
    with output.open("w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{output}: {len(entities)} entities", file=sys.stderr)


if __name__ == "__main__":
    main()
