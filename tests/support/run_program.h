// Runs a program as a user would, with standard input, output and error
// redirected (standard input is never a terminal here: it is the null device).
//
// On POSIX systems the program runs through the shell; on Windows it is
// started with CreateProcessW and handles of its own for the three streams.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// How the captured streams are read: as text (the CR LF that a Windows
// console program ends its lines with is read as LF, as a Windows program
// reading text in text mode would), or as the bytes the program wrote.
enum class Streams { kText, kBytes };

inline std::string AsText(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(bytes[i]);
  }
  return text;
}

inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else
      quoted.push_back(c);
  }
  return quoted + "'";
}

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

#ifdef _WIN32

inline std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// One argument quoted so that the C runtime's parser of the command line
// gives it back unchanged: backslashes count only before a double quote.
inline std::wstring QuoteWindowsArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') quoted.append(2 * backslashes + 1, L'\\');
    else
      quoted.append(backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The environment of this process changed as `changes` says, as a block for
// CreateProcessW: "NAME=VALUE" sets a variable, "-u NAME" removes one (as
// env(1) does); other words are left out.
inline std::wstring EnvironmentBlock(const std::string& changes) {
  std::vector<std::wstring> variables;
  if (wchar_t* own = ::GetEnvironmentStringsW()) {
    for (const wchar_t* entry = own; *entry != L'\0'; entry += std::wcslen(entry) + 1) variables.emplace_back(entry);
    ::FreeEnvironmentStringsW(own);
  }
  const auto remove = [&](const std::wstring& name) {
    const std::wstring prefix = name + L"=";
    std::erase_if(variables,
                  [&](const std::wstring& v) { return ::_wcsnicmp(v.c_str(), prefix.c_str(), prefix.size()) == 0; });
  };
  std::istringstream words(changes);
  std::string word;
  while (words >> word) {
    if (word == "-u" && words >> word) {
      remove(WideFromUtf8(word));
      continue;
    }
    const std::wstring assignment = WideFromUtf8(word);
    const std::size_t equals = assignment.find(L'=');
    if (equals == std::wstring::npos || equals == 0) continue;
    remove(assignment.substr(0, equals));
    variables.push_back(assignment);
  }
  std::wstring block;
  for (const auto& variable : variables) block += variable + L'\0';
  return block + L'\0';
}

inline HANDLE InheritableFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs `program` with `arguments` (UTF-8) in `workingDirectory`; standard
// output and error are captured in files there. `environment` holds the
// changes of the environment for the program (the forms of the POSIX
// runner's shell prefix that have a meaning here: NAME=VALUE, env -u NAME).
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::filesystem::path& workingDirectory, const std::string& environment = "",
                             Streams streams = Streams::kText) {
  const auto outFile = workingDirectory / ".stdout";
  const auto errFile = workingDirectory / ".stderr";
  std::wstring programPath = WideFromUtf8(program);
  for (auto& c : programPath) {
    if (c == L'/') c = L'\\';
  }
  std::wstring commandLine = QuoteWindowsArgument(programPath);
  for (const auto& argument : arguments) commandLine += L" " + QuoteWindowsArgument(WideFromUtf8(argument));
  std::wstring environmentBlock = EnvironmentBlock(environment);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = InheritableFile(outFile, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = InheritableFile(errFile, GENERIC_WRITE, CREATE_ALWAYS);

  ProgramRun run;
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                       environmentBlock.data(), workingDirectory.c_str(), &startup, &process)) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code)) run.exitCode = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  } else {
    run.err = "CreateProcessW failed with error " + std::to_string(::GetLastError());
  }
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
  run.out = Slurp(outFile);
  run.err += Slurp(errFile);
  if (streams == Streams::kText) {
    run.out = AsText(run.out);
    run.err = AsText(run.err);
  }
  std::error_code ignored;
  std::filesystem::remove(outFile, ignored);
  std::filesystem::remove(errFile, ignored);
  return run;
}

#else

// Runs `program` with `arguments` in the directory `workingDirectory`;
// standard output and error are captured in files there. `environment` is
// put in front of the command (assignments, or a wrapping command). Text and
// bytes are the same here.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::filesystem::path& workingDirectory, const std::string& environment = "",
                             Streams = Streams::kText) {
  const std::string directory = workingDirectory.string();
  const std::string outFile = directory + "/.stdout";
  const std::string errFile = directory + "/.stderr";
  std::string command = "cd " + ShellQuote(directory) + " && " + environment + " " + ShellQuote(program);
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

// Runs `program` with standard output a pipe whose reader has gone before the
// program starts, so that its first write to standard output meets a broken
// pipe (EPIPE, or death by SIGPIPE where the program does not handle it: the
// exit code is then 128 + the signal, as a shell gives it). SIGPIPE has its
// default action in the program whatever this process does with it.
// Standard input is the null device; standard error is captured.
inline ProgramRun RunProgramIntoBrokenPipe(const std::string& program, const std::vector<std::string>& arguments,
                                           const std::filesystem::path& workingDirectory) {
  const std::string errFile = (workingDirectory / ".stderr").string();
  int ends[2];
  ProgramRun run;
  if (::pipe(ends) != 0) return run;
  ::close(ends[0]);  // the reader is gone
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int input = ::open("/dev/null", O_RDONLY);
    const int error = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || error < 0 || ::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
    ::dup2(input, 0);
    ::dup2(ends[1], 1);
    ::dup2(error, 2);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  run.err = Slurp(errFile);
  std::remove(errFile.c_str());
  return run;
}

#endif

}  // namespace dat2vlb::testing
