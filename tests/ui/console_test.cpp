// The console encoding follows the character set of the locale: CP866 only
// where the locale names CP866, UTF-8 everywhere else.
#include "ui/console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "library/cp866.h"

namespace dat2vlb {
namespace {

// The expected values fix how a locale is read: the character set stands after the dot and ends at
// "@", and neither letter case nor a hyphen matters. The name must match as a whole, so CP8660 is
// not CP866.
TEST(ConsoleEncoding, CP866OnlyWhereTheLocaleNamesIt) {
  struct Case {
    const char* locale;
    ConsoleEncoding expected;
  };
  const Case cases[] = {
      {"ru_RU.CP866", ConsoleEncoding::kCp866},     {"ru_RU.cp866", ConsoleEncoding::kCp866},
      {"ru_RU.IBM866", ConsoleEncoding::kCp866},    {"ru_RU.ibm-866", ConsoleEncoding::kCp866},
      {"ru_RU.CP866@euro", ConsoleEncoding::kCp866}, {"Russian_Russia.866", ConsoleEncoding::kCp866},
      {"ru_RU.csIBM866", ConsoleEncoding::kCp866},  {"C", ConsoleEncoding::kUtf8},
      {"POSIX", ConsoleEncoding::kUtf8},            {"C.UTF-8", ConsoleEncoding::kUtf8},
      {"ru_RU.utf8", ConsoleEncoding::kUtf8},       {"ru_RU", ConsoleEncoding::kUtf8},
      {"ru_RU.KOI8-R", ConsoleEncoding::kUtf8},     {"ru_RU.CP1251", ConsoleEncoding::kUtf8},
      {"ru_RU.CP8660", ConsoleEncoding::kUtf8},     {"CP866", ConsoleEncoding::kUtf8},  // no character set part
      {"", ConsoleEncoding::kUtf8},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleEncodingForLocale(c.locale), c.expected) << c.locale;
}

// Sets or unsets one environment variable while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer from getenv. previous_
    // stays empty if the variable was not set, which the destructor needs to tell "unset" from
    // "set to an empty value".
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (previous_) ::setenv(name_, previous_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  std::optional<std::string> previous_;
};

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
    // All three variables are set or removed for each case, so the locale of the machine running
    // the test has no influence. They get their old values back at the end of each pass.
    const ScopedVariable all("LC_ALL", c.all), ctype("LC_CTYPE", c.ctype), lang("LANG", c.lang);
    EXPECT_EQ(ConsoleEncodingFromLocale(), c.expected)
        << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(ConsoleEncoding, TextIsPrintedInTheConsoleEncoding) {
  // One byte per character in CP866, 14 in all; the UTF-8 form of the same text takes 25, so the
  // two expectations below cannot be mixed up.
  const std::string cp866 = Cp866("Продолжить 15°");
  EXPECT_EQ(ForConsole(cp866, ConsoleEncoding::kUtf8), "Продолжить 15°");
  EXPECT_EQ(ForConsole(cp866, ConsoleEncoding::kCp866), cp866);
}

}  // namespace
}  // namespace dat2vlb
