// The converter's entry point: command line, file names, configuration and
// the convert loop (one input line -> one chart record appended to the
// library).
#pragma once

#include <cstdio>
#include <cstddef>
#include <string>
#include <vector>

#include "app/program_texts.h"
#include "ui/console_text.h"
#include "ui/notices.h"

namespace dat2vlb {

class Screen;

// Everything the converter takes from its surroundings, so that tests can run
// it in-process.
struct ConverterEnvironment {
  std::vector<std::string> arguments;  // without the program name
  std::string executablePath;          // full path of the running program
  std::FILE* out = stdout;             // banner, progress and count
  std::FILE* err = stderr;             // fatal errors and the closing remarks
  Notices* notices = nullptr;
  Screen* screen = nullptr;  // mirrors the console output when notices are drawn
  ConsoleEncoding encoding = ConsoleEncoding::kUtf8;
  // Standard output is a terminal `terminalColumns` wide: the progress is one
  // line written again in place instead of the dots.
  bool progressLine = false;
  std::size_t terminalColumns = 80;
  int currentYear = 2000;                  // for dates whose year reads as 0
  Language language = Language::kEnglish;  // of the error lines, remarks and help
  // The program is the only process of its console, as when Explorer starts
  // it: every argument is a file to convert, each library is made beside its
  // input and named after the run.
  bool ownConsole = false;
};

// Exit codes besides 0 and the operating system's error numbers of a failed
// open or create.
inline constexpr int kExitReadOrWriteError = 1;
// The library would be the input file itself (the same name, a link to it or
// another letter case of it): refused before anything is written, like a
// command line that cannot be carried out.
inline constexpr int kExitInputIsLibrary = 2;
// The library's name is a symbolic link that leads nowhere, or to a file that
// is neither a chart library nor empty: refused before anything is written.
inline constexpr int kExitLibraryLinkRefused = 2;
// Another run holds the library: the number that POSIX and Windows give to
// "Device or resource busy" (EBUSY).
inline constexpr int kExitLibraryBusy = 16;

int RunConversion(const ConverterEnvironment& environment);

// Runs the converter as the program's main() would and returns its exit code.
// In a console of its own (started from Explorer) it asks for a key at the
// end, so that the window does not close before it is read.
int RunConverter(int argc, char** argv);

}  // namespace dat2vlb
