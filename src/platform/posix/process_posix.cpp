// The running program on POSIX systems.
#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#endif
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/process.h"

namespace dat2vlb::detail::platform {

// Without this, the first file opened later could receive number 1 or 2 and collect the program's
// printed output. Ignoring SIGPIPE makes a write to a closed pipe fail with EPIPE instead of
// ending the process.
ClosedStandardStreams PrepareStandardStreams() {
  ClosedStandardStreams closed;
  // In order 0, 1, 2: open() takes the lowest free number, which is then the
  // closed stream's own.
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // F_GETFD only queries the descriptor; EBADF is the answer that shows it is closed.
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    (descriptor == STDIN_FILENO ? closed.input : descriptor == STDOUT_FILENO ? closed.output : closed.error) = true;
    // Reads from the null device report the end of input at once, and writes to it are discarded.
    const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      ::dup2(opened, descriptor);
      ::close(opened);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  return closed;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

// The link under /proc exists on Linux; where it cannot be read, the caller's fallback is
// returned. `readlink` reports a length and adds no terminator, hence the resize.
std::string ExecutablePath(const std::string& fallback) {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return fallback;
  path.resize(static_cast<std::size_t>(length));
  return path;
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The slash is kept, so folder and command name join up to the original path: "/usr/bin/x" splits
// into "/usr/bin/" and "x", and a bare "x" has an empty folder.
std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string CommandName(const std::string& executablePath) {
  return executablePath.substr(FolderOfPath(executablePath).size());
}

void SleepMilliseconds(int milliseconds) {
  if (milliseconds <= 0) return;
  // The nanoseconds must stay below one second: 1500 becomes 1 s and 500000000 ns. An interrupted
  // `nanosleep` stores the time left back into `delay`, so the loop sleeps only the remainder.
  timespec delay{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
  }
}

unsigned UsableProcessorCount() {
#ifdef __linux__
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // The affinity mask counts what this thread may run on: 2 when it is pinned to 2 of 8
  // processors. If the query fails, the online count serves instead, with 1 as the last resort.
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&allowed));
  }
#endif
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1u;
}

void LowerThisThreadsPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // On Linux the nice value of a thread id is that thread's alone.
  constexpr int kNicer = 5;
  const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
  // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failure apart.
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, thread);
  if (errno == 0) ::setpriority(PRIO_PROCESS, thread, nice + kNicer);
#endif
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr) return 2000;
  // `tm_year` counts from 1900, so 124 means 2024.
  return local.tm_year + 1900;
}

// LC_ALL overrides LC_MESSAGES, which overrides LANG. A variable set to nothing counts as unset,
// and the value is returned whole, as in "de_DE.UTF-8".
std::string UserLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

std::string Utf8FromAnsiCodePage(std::string_view text) { return std::string(text); }

}  // namespace dat2vlb::detail::platform
