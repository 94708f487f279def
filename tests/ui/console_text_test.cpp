// The console encoding follows the character set of the locale: CP866 only
// where the locale names CP866, UTF-8 everywhere else.
#include "ui/console_text.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "text/cp866.h"

namespace dat2vlb {

using detail::Cp866;

namespace {

// Only the part between the dot and an "@" decides, compared as a whole and without regard to case
// or hyphens. A bare "CP866" has no dot and therefore falls back to UTF-8.
TEST(ConsoleEncoding, CP866OnlyWhereTheLocaleNamesIt) {
  struct Case {
    const char* locale;
    ConsoleEncoding expected;
  };
  const Case cases[] = {
      {"ru_RU.CP866", ConsoleEncoding::kCp866},
      {"ru_RU.cp866", ConsoleEncoding::kCp866},
      {"ru_RU.IBM866", ConsoleEncoding::kCp866},
      {"ru_RU.ibm-866", ConsoleEncoding::kCp866},
      {"ru_RU.CP866@euro", ConsoleEncoding::kCp866},
      {"Russian_Russia.866", ConsoleEncoding::kCp866},
      {"ru_RU.csIBM866", ConsoleEncoding::kCp866},
      {"C", ConsoleEncoding::kUtf8},
      {"POSIX", ConsoleEncoding::kUtf8},
      {"C.UTF-8", ConsoleEncoding::kUtf8},
      {"ru_RU.utf8", ConsoleEncoding::kUtf8},
      {"ru_RU", ConsoleEncoding::kUtf8},
      {"ru_RU.KOI8-R", ConsoleEncoding::kUtf8},
      {"ru_RU.CP1251", ConsoleEncoding::kUtf8},
      {"ru_RU.CP8660", ConsoleEncoding::kUtf8},
      {"CP866", ConsoleEncoding::kUtf8},  // no character set part
      {"", ConsoleEncoding::kUtf8},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleEncodingForLocale(c.locale), c.expected) << c.locale;
}

#ifdef _WIN32
// An empty value removes the variable.
void SetVariable(const char* name, const char* value) { ::_putenv_s(name, value); }
// _putenv_s has no separate call for removal. It also means that on Windows an empty value and an
// unset variable are the same state.
void UnsetVariable(const char* name) { ::_putenv_s(name, ""); }
// Binary mode keeps the C runtime from translating line ends. As with pipe(), ends[0] is for
// reading, ends[1] for writing, and 0 means success.
int OpenPipe(int ends[2]) { return ::_pipe(ends, 4096, _O_BINARY); }
#else
void SetVariable(const char* name, const char* value) { ::setenv(name, value, 1); }
void UnsetVariable(const char* name) { ::unsetenv(name); }
int OpenPipe(int ends[2]) { return ::pipe(ends); }
#endif

// Sets or unsets one environment variable while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Taken before the change and as a copy, since the pointer from getenv need not survive it.
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value != nullptr) SetVariable(name, value);
    else
      UnsetVariable(name);
  }
  ~ScopedVariable() {
    // An empty previous_ means that the variable did not exist, so it is removed again rather than
    // left with an empty value.
    if (previous_) SetVariable(name_, previous_->c_str());
    else
      UnsetVariable(name_);
  }
  // A copy would restore the variable a second time, perhaps over a newer value.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// The order is LC_ALL, LC_CTYPE, LANG. A variable that is set ends the search even if it names no
// CP866: with LC_CTYPE at C.UTF-8, a LANG of ru_RU.CP866 is not looked at.
TEST(ConsoleEncoding, TheFirstLocaleVariableThatIsSetDecides) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    ConsoleEncoding expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, ConsoleEncoding::kUtf8},
      {nullptr, nullptr, "C", ConsoleEncoding::kUtf8},
      {nullptr, nullptr, "ru_RU.CP866", ConsoleEncoding::kCp866},
      {nullptr, "C.UTF-8", "ru_RU.CP866", ConsoleEncoding::kUtf8},
      {"ru_RU.IBM866", "C.UTF-8", "C", ConsoleEncoding::kCp866},
      {"", "ru_RU.CP866", "C", ConsoleEncoding::kCp866},  // an empty value counts as unset
  };
  for (const Case& c : cases) {
    const ScopedVariable all("LC_ALL", c.all), ctype("LC_CTYPE", c.ctype), lang("LANG", c.lang);
    // The message prints "-" for an unset variable, as a null char pointer must not be sent to a
    // stream.
    EXPECT_EQ(ConsoleEncodingFromLocale(), c.expected)
        << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(ConsoleEncoding, TextIsPrintedInTheConsoleEncoding) {
  const std::string cp866 = Cp866("Продолжить 15°");
  EXPECT_EQ(ForConsole(cp866, ConsoleEncoding::kUtf8), "Продолжить 15°");
  EXPECT_EQ(ForConsole(cp866, ConsoleEncoding::kCp866), cp866);
}

// Standard output and standard error are the same stream when they reach
// one file, terminal or pipe, whichever way they were opened.
TEST(ConsoleStreams, TheSameFileOrPipeIsOneStream) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  // The process id keeps test runs that go on side by side from using each other's files.
  const std::string first = (folder / ("dat2vlb-streams-a-" + std::to_string(::getpid()))).string();
  const std::string second = (folder / ("dat2vlb-streams-b-" + std::to_string(::getpid()))).string();
  std::FILE* a = std::fopen(first.c_str(), "w");
  // Opened on its own, not duplicated, so the two streams share the file but no descriptor. Mode
  // "a" does not truncate what "w" has just created.
  std::FILE* aAgain = std::fopen(first.c_str(), "a");
  std::FILE* b = std::fopen(second.c_str(), "w");
  ASSERT_TRUE(a && aAgain && b);
  int pipeEnds[2];
  ASSERT_EQ(OpenPipe(pipeEnds), 0);
  std::FILE* pipeWriter = ::fdopen(pipeEnds[1], "w");
  // dup gives this stream a descriptor of its own for the same pipe end; otherwise the two fclose
  // calls below would close one descriptor twice.
  std::FILE* pipeWriterAgain = ::fdopen(::dup(pipeEnds[1]), "w");
#ifndef _WIN32  // streams in memory, without a file behind them, exist only on POSIX systems
  char buffer[16];
  std::FILE* memory = fmemopen(buffer, sizeof buffer, "w");
  // Both streams write to the same array and still count as different. Neither has a descriptor,
  // so two failed lookups must not be taken for a match.
  std::FILE* otherMemory = fmemopen(buffer, sizeof buffer, "w");
#endif

  EXPECT_TRUE(SameStream(a, a));
  EXPECT_TRUE(SameStream(a, aAgain));
  EXPECT_FALSE(SameStream(a, b));
  EXPECT_TRUE(SameStream(pipeWriter, pipeWriterAgain));
  EXPECT_FALSE(SameStream(pipeWriter, a));
#ifndef _WIN32
  EXPECT_FALSE(SameStream(memory, otherMemory));
  EXPECT_FALSE(SameStream(memory, a));
  // Closing flushes into buffer, so it has to happen while the array still exists.
  for (std::FILE* stream : {memory, otherMemory}) std::fclose(stream);
#endif

  // fclose also closes the descriptors given to fdopen, which leaves only the reading end of the
  // pipe to close by hand.
  for (std::FILE* stream : {a, aAgain, b, pipeWriter, pipeWriterAgain}) std::fclose(stream);
  ::close(pipeEnds[0]);
  // Removed only after every stream on them is closed, because Windows does not delete a file that
  // is open this way.
  std::remove(first.c_str());
  std::remove(second.c_str());
}

}  // namespace
}  // namespace dat2vlb
