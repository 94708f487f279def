// The converter run in this process, its output captured, where a test needs
// to step into the run (through its notices) or to choose its language.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/driver.h"
#include "support/captured_stream.h"
#include "support/temp_dir.h"

namespace dat2vlb::testing {

struct CapturedRun {
  int exitCode = 0;
  std::string out, err;
};

// Runs the converter with `arguments` inside `dir`, as if it had been started
// from there.
inline CapturedRun ConvertInProcess(const TempDir& dir, Notices& notices, std::vector<std::string> arguments,
                                    Language language = Language::kEnglish) {
  CapturedStream out, err;
  ConverterEnvironment environment;
  environment.arguments = std::move(arguments);
  environment.executablePath = dir.File("dat2vlb");
  environment.out = out.get();
  environment.err = err.get();
  environment.notices = &notices;
  environment.language = language;
  CapturedRun run;
  {
    CurrentDirectory inside(dir.Path());
    run.exitCode = RunConversion(environment);
  }
  run.out = out.Text();
  run.err = err.Text();
  return run;
}

}  // namespace dat2vlb::testing
