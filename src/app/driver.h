// The converter's entry point: command line, file names, configuration and
// the convert loop.
#pragma once

namespace dat2vlb {

// Runs the converter as the program's main() would and returns its exit code.
int RunConverter(int argc, char** argv);

}  // namespace dat2vlb
