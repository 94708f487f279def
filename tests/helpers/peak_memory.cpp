// peak_memory REPORT PROGRAM [ARGUMENT...]
//
// Runs PROGRAM with its arguments (standard input, output and error as they
// are) and writes its exit code and its peak resident memory in kilobytes to
// REPORT, as "EXIT PEAK". A small process of its own starts the program, so
// that the peak is the program's: Linux carries the peak of the process that
// forked over into the program it executes. On Windows the peak is the
// program's peak working set.
#ifdef _WIN32
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/run_program.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak_memory REPORT PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  std::wstring commandLine;
  for (int i = 2; i < argc; ++i) commandLine += (i > 2 ? L" " : L"") + dat2vlb::testing::QuoteWindowsArgument(argv[i]);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(argv[2], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    return 2;
  }
  // The peak is read while the program runs, every few milliseconds, and once
  // more at its end: Wine knows the memory of a process only while it lives.
  SIZE_T peak = 0;
  const auto measure = [&] {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (::K32GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
      peak = std::max(peak, counters.PeakWorkingSetSize);
    }
  };
  while (::WaitForSingleObject(process.hProcess, 2) == WAIT_TIMEOUT) measure();
  measure();
  DWORD code = 0;
  const bool measured = ::GetExitCodeProcess(process.hProcess, &code) && peak > 0;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  if (!measured) return 2;
  std::FILE* report = ::_wfopen(argv[1], L"w");
  if (report == nullptr) return 2;
  std::fprintf(report, "%lu %llu\n", code, static_cast<unsigned long long>(peak / 1024));
  return std::fclose(report) == 0 ? 0 : 2;
}

#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak_memory REPORT PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return 2;
  std::FILE* report = std::fopen(argv[1], "w");
  if (report == nullptr) return 2;
  std::fprintf(report, "%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss);
  return std::fclose(report) == 0 ? 0 : 2;
}

#endif
