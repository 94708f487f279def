#!/usr/bin/env python3
"""A public archive exports its API and nothing else of dat2vlb.

Every symbol the archive defines for other objects in namespace dat2vlb (its
functions, data, vtables and type information) is either in dat2vlb::detail,
where the components keep what a program must not rely on, or made of names
its public headers declare. An internal function that falls out of detail
shows up here by name.

    check_exports.py NM ARCHIVE HEADERS...

Each of HEADERS is a folder (every header below it) or one header, read with
the headers of dat2vlb it includes ("dat2vlb/chart.h", found beside it):
libdat2vlb is held to include/, libdat2vlb_vlb to dat2vlb/vlb.h.
"""
import pathlib
import re
import subprocess
import sys


def public_headers(header_or_folder):
    path = pathlib.Path(header_or_folder)
    if path.is_dir():
        return set(path.rglob("*.h"))
    found, waiting = set(), [path]
    while waiting:
        header = waiting.pop()
        if header in found:
            continue
        found.add(header)
        for included in re.findall(r'^#include "(dat2vlb/[^"]+)"', header.read_text(encoding="utf-8"), re.M):
            waiting.append(header.parent.parent / included)
    return found


def public_names(headers):
    text = "".join(p.read_text(encoding="utf-8") for p in sorted(headers))
    return set(re.findall(r"[A-Za-z_]\w*", text))


def qualified_name(symbol):
    # "vtable for dat2vlb::X", "typeinfo name for ...": the type named.
    symbol = re.sub(r"^(vtable|typeinfo name|typeinfo|VTT|construction vtable) for ", "", symbol)
    symbol = symbol.replace("[abi:cxx11]", "")
    depth, name = 0, ""
    for c in symbol:  # up to the parameter list, template arguments left out
        if c in "<(" and not name.endswith("operator"):
            if c == "(":
                break
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0:
            name += c
    # A template function's name comes after its return type, and the type
    # information of a function type ends in its result's pointer: the name
    # is the last word, without a pointer or reference.
    words = name.split()
    return words[-1].rstrip("*&") if words else ""


def main():
    nm, archive, header_args = sys.argv[1], sys.argv[2], sys.argv[3:]
    listing = subprocess.run([nm, "-C", "--defined-only", archive], check=True, capture_output=True,
                             text=True).stdout
    headers = set().union(*(public_headers(h) for h in header_args))
    names = public_names(headers)
    exported, offences = 0, []
    for line in listing.splitlines():
        parts = line.split(" ", 2)
        # The kinds another object can link to: code, data, read-only data,
        # zero-filled data, weak and unique symbols.
        if len(parts) != 3 or parts[1] not in ("T", "D", "R", "B", "V", "W", "u"):
            continue
        name = qualified_name(parts[2])
        if not name.startswith("dat2vlb::"):
            continue
        exported += 1
        if name.startswith("dat2vlb::detail::"):
            continue
        parts_of_name = [p.lstrip("~") for p in name.split("::")[1:]]
        if any(not p.startswith("operator") and p not in names for p in parts_of_name):
            offences.append(parts[2])
    for offence in sorted(set(offences)):
        print(f"outside dat2vlb::detail but not in the public headers: {offence}")
    print(f"check_exports: {pathlib.Path(archive).name} defines {exported} symbols of dat2vlb, "
          f"{len(set(offences))} outside the API ({len(headers)} headers) and detail")
    return 1 if offences or exported == 0 or not headers else 0


if __name__ == "__main__":
    sys.exit(main())
