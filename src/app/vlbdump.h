// vlbdump: shows what a chart library holds, as text for people or as JSON or
// CSV for scripts, and reports damage to the file.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/vlbdump_options.h"
#include "app/vlbdump_texts.h"
#include "ui/console_text.h"

namespace dat2vlb {

// Exit codes of vlbdump.
inline constexpr int kVlbdumpOk = 0;
inline constexpr int kVlbdumpDamaged = 1;          // the file is damaged; what could be read was shown
inline constexpr int kVlbdumpUsage = 2;            // the command line is wrong
inline constexpr int kVlbdumpUnreadable = 3;       // the file cannot be read at all
inline constexpr int kVlbdumpNotFound = 4;         // a selected record number or name is not in the library
inline constexpr int kVlbdumpOutOfMemory = 5;      // the memory ran out; what was written before stays
inline constexpr int kVlbdumpCannotWrite = 6;      // a drawing (--svg) or standard output cannot be written
inline constexpr int kVlbdumpNotCarriedWhole = 7;  // --dat: some records would convert back into other charts
                                                   // and were not written

// A part of a name to look for, in any case. The argument comes in the
// console's encoding; on a CP866 console a UTF-8 argument (from a script) is
// understood too.
class NamePattern {
 public:
  NamePattern(std::string_view argument, ConsoleEncoding encoding);
  bool Matches(std::string_view cp866Name) const;

 private:
  std::vector<std::string> foldedCandidates_;  // CP866, upper case
};

// Runs vlbdump on `arguments` (without the program name), writing to `out`
// and `err` in `console` encoding (JSON and CSV are always UTF-8), its own
// texts in the language of `texts`.
int RunVlbdump(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, ConsoleEncoding console,
               const VlbdumpTexts& texts = VlbdumpTexts());

// As main() would: the standard streams, the locale's encoding and the
// user's language.
int RunVlbdump(int argc, char** argv);

}  // namespace dat2vlb
