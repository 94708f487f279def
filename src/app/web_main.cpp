// The page's two programs (Emscripten): the converter and vlbdump, entered as
// their main() functions are, with the arguments that the page's worker puts
// together. The worker writes the input into Emscripten's file system in
// memory, runs one of them, and reads the library, the drawing or the export
// back; standard output and standard error are its devices (progress dots,
// notices, remarks). No other code runs in the page: parsing, computing,
// writing, exporting and drawing are the console programs' own.
#include <emscripten/emscripten.h>

#include "app/driver.h"
#include "app/vlbdump.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int ConvertForPage(int argc, char** argv) { return dat2vlb::RunConverter(argc, argv); }

EMSCRIPTEN_KEEPALIVE int VlbdumpForPage(int argc, char** argv) { return dat2vlb::RunVlbdump(argc, argv); }

}  // extern "C"
