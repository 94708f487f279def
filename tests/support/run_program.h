// Runs a program as a user would, with standard input, output and error
// redirected (standard input is never a terminal here).
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dat2vlb::testing {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted.push_back(c);
  }
  return quoted + "'";
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Runs `program` with `arguments` in the directory `workingDirectory`;
// standard output and error are captured in files there.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory, const std::string& environment = "") {
  const std::string outFile = workingDirectory + "/.stdout";
  const std::string errFile = workingDirectory + "/.stderr";
  std::string command = "cd " + ShellQuote(workingDirectory) + " && " + environment + " " + ShellQuote(program);
  for (const auto& argument : arguments) command += " " + ShellQuote(argument);
  command += " < /dev/null > " + ShellQuote(outFile) + " 2> " + ShellQuote(errFile);
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(outFile);
  run.err = Slurp(errFile);
  std::remove(outFile.c_str());
  std::remove(errFile.c_str());
  return run;
}

}  // namespace dat2vlb::testing
