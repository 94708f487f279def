#!/usr/bin/env python3
"""The public library exports the API and nothing else of dat2vlb.

Every symbol the archive defines for other objects in namespace dat2vlb (its
functions, data, vtables and type information) is either in dat2vlb::detail,
where the computation keeps what a program must not rely on, or made of names
the headers of include/dat2vlb declare. A function of the computation that
falls out of detail shows up here by name.

    check_exports.py NM ARCHIVE INCLUDE_DIR
"""
import pathlib
import re
import subprocess
import sys


def public_names(include_dir):
    text = "".join(p.read_text(encoding="utf-8") for p in sorted(pathlib.Path(include_dir).rglob("*.h")))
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
    nm, archive, include_dir = sys.argv[1:4]
    listing = subprocess.run([nm, "-C", "--defined-only", archive], check=True, capture_output=True,
                             text=True).stdout
    names = public_names(include_dir)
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
        print(f"outside dat2vlb::detail but not in include/dat2vlb: {offence}")
    print(f"check_exports: {exported} symbols of dat2vlb defined, {len(set(offences))} outside the API and detail")
    return 1 if offences or exported == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
