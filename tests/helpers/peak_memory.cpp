// peak_memory REPORT PROGRAM [ARGUMENT...]
//
// Runs PROGRAM with its arguments (standard input, output and error as they
// are) and writes its exit code and its peak resident memory in kilobytes to
// REPORT, as "EXIT PEAK". A small process of its own starts the program, so
// that the peak is the program's: Linux carries the peak of the process that
// forked over into the program it executes.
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
