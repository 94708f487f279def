// The running program: its arguments, its own path, sleeping and the clock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dat2vlb::detail::platform {

// The first thing the programs do, before any file is opened. A standard
// stream that the caller closed (`dat2vlb f.dat <&- 2>&-`) is opened on the
// null device, so that the next file opened cannot take its number and
// receive the console's text. A write to a pipe whose reader has gone is made
// a failed write (EPIPE) rather than the end of the program (SIGPIPE is
// ignored on POSIX; Windows has no such signal), so that the program can say
// so and end with its exit code, the records written before whole. Returns
// which of the streams were closed.
struct ClosedStandardStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};
ClosedStandardStreams PrepareStandardStreams();

// The command-line arguments as UTF-8, the program name first: argv as it is
// on POSIX, the system's UTF-16 command line on Windows (argv there holds
// only what the ANSI code page can spell).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The full path of the running program (/proc/self/exe, GetModuleFileNameW),
// or `fallback` when the system does not tell.
std::string ExecutablePath(const std::string& fallback);

// True when `path` is absolute: "/..." on POSIX; "C:\...", "C:/...",
// "\\server\..." or "\..." on Windows.
bool IsAbsolutePath(const std::string& path);

// The folder part of `path`, with its trailing separator ("" when it has
// none): "/opt/dat2vlb/" for "/opt/dat2vlb/dat2vlb".
std::string FolderOfPath(const std::string& path);

// The name a user types to run the program at `executablePath`: its file
// name, without the ".exe" that Windows programs carry ("dat2vlb" for
// "C:\dat2vlb\dat2vlb.exe" and for "/usr/bin/dat2vlb").
std::string CommandName(const std::string& executablePath);

void SleepMilliseconds(int milliseconds);

// How many processors the program may run on (its affinity; at least 1).
unsigned UsableProcessorCount();

// Lowers the scheduling priority of the calling thread a little below the
// program's other threads, so that on a busy machine the threads that the
// others wait for get a core first: nice 5 more for this thread alone on
// Linux, THREAD_PRIORITY_BELOW_NORMAL on Windows; nothing elsewhere (a
// process-wide priority, or none).
void LowerThisThreadsPriority();

// The current year by the local clock (2000 when the clock cannot be read).
int CurrentYear();

// The name of the language the user reads messages in, as the system gives
// it: on POSIX the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty ("ru_RU.UTF-8"), on Windows the user's interface language
// (GetUserDefaultUILanguage, as "ru-RU"); "" when nothing says.
std::string UserLanguage();

// Text of the system's ANSI code page (CP1251 on a Russian Windows) as
// UTF-8, for files that Windows programs such as Notepad write in it; on
// POSIX, where names are the bytes they are, the text as it stands.
std::string Utf8FromAnsiCodePage(std::string_view text);

}  // namespace dat2vlb::detail::platform
