// vlbdump's own texts in the user's language: the help, the errors of the
// command line and of the run, and the lines that say what was written, one
// table per language (vlbdump_texts_english.cpp, vlbdump_texts_russian.cpp),
// formatted as the converter's (program_texts.h): places {1} to {9}, counted
// nouns with their forms separated by "|". The listing of the charts, JSON
// and CSV stay in English: scripts and the library's field names rely on them
// (the "Message" of a damage report in JSON too; the same damage goes to
// stderr in the user's language).
//
// Error lines are written without the "vlbdump: " that starts them.
//
// To add a text: a name in VlbdumpTextId (before kCount) and a row in each
// table, in the order of VlbdumpTextId; the build checks the order.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/program_texts.h"

namespace dat2vlb {

enum class VlbdumpTextId {
  // The help.
  kHelp,
  kTryHelp,

  // Errors of the command line.
  kFormsExcludeEachOther,
  kSvgNeedsTarget,
  kOptionNeedsText,      // {1} the option
  kUnknownOption,        // {1} the option
  kNotARecordSelection,  // {1} the argument

  // Errors and lines of the run.
  kRecordBeyondLibrary,   // {1} the record, {2} the counted charts of the library
  kRecordsBeyondLibrary,  // {1} the first record, {2} the last, {3} the counted charts
  kNoChartNamed,          // {1} the text looked for
  kNoSelectedChartNamed,  // {1} the text looked for
  kSvgNoSuchDirectory,    // {1} the directory
  kSvgDrawsOneChart,      // {1} the file, {2} how many are selected
  kDrawingNotWritten,     // {1} the file
  kRecordDrawn,           // {1} the record, {2} the file
  kDatRecordNotWritten,   // {1} the record, {2} what would differ
  kDatRecordsNotWritten,  // {1} how many, {2} the counted records selected (kCountOfRecords)
  kCannotWriteStandardOutput,
  kCannotWriteStandardOutputBecause,  // {1} the system's reason
  kOutOfMemory,

  // Damage to the library, one line each (vlbdump_text.h, DamageText).
  kDamageUnreadable,          // {1} why (kReason...)
  kDamageRecordUnreadable,    // {1} the record, {2} why (kReason...)
  kReasonNoSuchFile,          //
  kReasonNotARegularFile,     //
  kReasonCannotOpen,          //
  kReasonReadFailed,          //
  kDamageShortHeader,         // {1} the counted bytes of the file (kCountBytes)
  kDamageWrongSignature,      // {1} the bytes found, in hexadecimal (or kSignatureNothing)
  kSignatureNothing,          // no bytes at all
  kDamagePartialRecord,       // {1} the file's size, {2} the record, {3} its bytes present
  kDamagePartialNamedRecord,  // the same, {4} the record's name
  kDamageInHeader,            // where overlong texts are (then ": " and the kDamageOverlongText, by "; ")
  kDamageInRecord,            // {1} the record
  kDamageOverlongText,        // {1} the field (kField...), {2} the characters it holds
  kFieldTitle,                // the texts of a library file
  kFieldPassword1,            //
  kFieldPassword2,            //
  kFieldPassword3,            //
  kFieldCaption,              //
  kFieldName,                 //
  kFieldPlace,                //

  // Counted nouns.
  kCountCharts,     // "the library holds 3 charts"
  kCountOfRecords,  // "2 of 5 records"
  kCountBytes,      // "the file is 40 bytes long"

  kCount  // keep last: the number of texts
};

inline constexpr std::size_t kVlbdumpTextCount = static_cast<std::size_t>(VlbdumpTextId::kCount);

struct VlbdumpTextEntry {
  VlbdumpTextId id;
  std::string_view text;
};
using VlbdumpTextTable = std::array<VlbdumpTextEntry, kVlbdumpTextCount>;

constexpr bool InVlbdumpTextIdOrder(const VlbdumpTextTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (static_cast<std::size_t>(table[i].id) != i) return false;
  }
  return true;
}

const VlbdumpTextTable& EnglishVlbdumpTexts();
const VlbdumpTextTable& RussianVlbdumpTexts();

// vlbdump's texts in one language, made once for the run by RunVlbdump and
// passed to whatever writes one. Copying it is cheap.
class VlbdumpTexts {
 public:
  explicit VlbdumpTexts(Language language = Language::kEnglish);

  Language TextLanguage() const { return program_.TextLanguage(); }

  // The text with {1}, {2}, ... replaced by the arguments (UTF-8).
  std::string Format(VlbdumpTextId id, std::initializer_list<std::string_view> arguments = {}) const;
  // A number with its counted noun: "1 chart", "3 charts"; "1 карта", "5 карт".
  std::string Count(VlbdumpTextId noun, unsigned long long number) const;
  // The system's reason for an error number, in the same language.
  std::string Reason(int osError) const { return program_.Reason(osError); }

 private:
  ProgramTexts program_;
  const VlbdumpTextTable* table_;
};

}  // namespace dat2vlb
