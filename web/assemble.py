#!/usr/bin/env python3
"""Puts the page together: dist/web/dat2vlb.html as one file.

    python3 web/assemble.py MODULE.js MODULE.wasm DATA_FOLDER VERSION OUTPUT.html

The template web/dat2vlb.html gets the style (web/page.css), the page's script
(web/page.js), the worker's script (the Emscripten module's script followed by
web/worker.js) and the WebAssembly, both as base64, and every ephemeris file
of DATA_FOLDER as base64 in a data block of its own. Nothing outside the page
is referred to, so that it works opened from a file, without a server.
"""
import base64
import sys
from pathlib import Path

WEB = Path(__file__).resolve().parent


def base64_text(data):
    return base64.b64encode(data).decode("ascii")


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__.strip())
    module, wasm, data, version, output = sys.argv[1:]
    worker = Path(module).read_text(encoding="utf-8") + "\n" + (WEB / "worker.js").read_text(encoding="utf-8")
    ephemeris = sorted(Path(data).glob("*.EPH"))
    if not ephemeris:
        sys.exit("no ephemeris files in %s" % data)
    blocks = "\n".join('<script type="application/octet-stream" class="ephemeris-file" data-name="%s">%s</script>'
                       % (path.name, base64_text(path.read_bytes())) for path in ephemeris)
    parts = {
        "@@STYLE@@": (WEB / "page.css").read_text(encoding="utf-8"),
        "@@SCRIPT@@": (WEB / "page.js").read_text(encoding="utf-8"),
        "@@VERSION@@": version,
        "@@WASM@@": base64_text(Path(wasm).read_bytes()),
        "@@WORKER@@": base64_text(worker.encode("utf-8")),
        "@@EPHEMERIS@@": blocks,
    }
    page = (WEB / "dat2vlb.html").read_text(encoding="utf-8")
    for mark, text in parts.items():
        if mark not in page:
            sys.exit("the template has no " + mark)
        page = page.replace(mark, text)
    # The style and the page's script are the only texts inlined as they
    # stand: they must not end their element early.
    for name in ("page.css", "page.js"):
        if "</" in (WEB / name).read_text(encoding="utf-8"):
            sys.exit("web/%s holds '</', which would end its element in the page" % name)
    Path(output).parent.mkdir(parents=True, exist_ok=True)
    Path(output).write_text(page, encoding="utf-8")
    print("%s: %d bytes (%d ephemeris files)" % (output, Path(output).stat().st_size, len(ephemeris)))


if __name__ == "__main__":
    main()
