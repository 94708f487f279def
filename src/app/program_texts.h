// The programs' own texts in the user's language: the error lines, the
// remarks after the run and the help, one table per language
// (program_texts_english.cpp, program_texts_russian.cpp). The notices of the
// system itself are its own CP866 texts and are not in these tables.
//
// Error lines and remarks are written without the "dat2vlb: " that starts
// them on standard error. A text may hold the places {1} to {9}, filled with the arguments of
// ProgramTexts::Format in their order. A counted noun ("line|lines",
// "строка|строки|строк") holds its forms separated by "|": one and many in
// English; one, few and many in Russian.
//
// To add a text: a name in TextId (before kCount) and a row in each table,
// in the order of TextId; the build checks the order.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dat2vlb {

enum class Language { kEnglish, kRussian };

// The language of a locale or language name: Russian for "ru_RU.UTF-8",
// "ru-RU", "ru" or "RU_ru.cp866" (the language part, before any "_", "-",
// "." or "@", is "ru" in any letter case); English for anything else, "C"
// and "" included.
Language LanguageOfLocale(std::string_view locale);

enum class TextId {
  // Error lines. {1} a file, {2} the system's reason, unless said otherwise.
  kCannotWriteStandardOutput,  // {1} reason
  kCannotReadConfiguration,
  kCannotOpenInput,
  kCannotReadInput,
  kCannotUseLibrary,  // {1} what (kLibraryAction...), {2} library, {3} reason
  kLibraryActionCreate,
  kLibraryActionWrite,
  kLibraryActionPosition,
  kLibraryActionLock,
  kLibraryActionClose,
  kUnknownError,
  kUsageErrorLine,            // {1} the error, {2} the program's name
  kInputIsLibrary,            // {1} library, {2} input
  kLibraryBusy,               // {1} library
  kRecordsNotWritten,         // {1} the counted records
  kEphemerisDirectoryCut,     // {1} configuration file, {2} the folder as cut
  kEphemerisFolderMissing,    // {1} the folder, {2} configuration file
  kLibraryLinkNotALibrary,    // {1} library, {2} the link's target
  kLibraryLinkDangling,       // {1} library, {2} the link's target
  kLibraryLinkTargetUnknown,  // the target where the system does not tell it
  kLibraryMadeInThisRun,      // {1} library, {2} input

  // Started from Explorer (the only process of its console).
  kLibraryWrittenTo,  // {1} the library's path
  kDropAFile,         // after the usage of a double-click
  kPressAKeyToClose,

  // Reasons the system gives, by error number. English takes the system's
  // own words for all but kReasonInUse.
  kReasonInUse,  // EBUSY: on Windows a file that another program holds open
  kReasonNoSuchFile,
  kReasonPermissionDenied,
  kReasonFileExists,
  kReasonIsDirectory,
  kReasonNotDirectory,
  kReasonNoSpace,
  kReasonReadOnly,
  kReasonNameTooLong,
  kReasonTooManyOpenFiles,
  kReasonInputOutput,
  kReasonBrokenPipe,

  // Counted nouns.
  kCountLines,
  kCountRecords,
  kCountBytes,
  kCountLineEnds,

  // The remarks after the run.
  kLinesRemark,      // {1} counted lines, {2} what they have, {3} their numbers
  kLineListAndMore,  // {1} the first numbers, {2} how many more
  kRemarkUnreadableDate,
  kRemarkUnreadableTime,
  kRemarkUnreadableCoordinate,
  kRemarkUnknownPlaceWithCoordinates,
  kRemarkPolarNoticeNotShown,
  kRemarkUnreadableZone,
  kRemarkZoneFarFromLongitude,
  kRemarkUnsignedZone,
  kRemarkLmtOffsetDisagrees,
  kRemarkLmtNotInCapitals,
  kRemarkPackedDecimalCoordinate,
  kRemarkCurrentYearTaken,  // {1} the year
  kRemarkCharactersNotInCp866,
  kRemarkNotUtf8ReadAsCp866,
  kRemarkNotUtf8ReadAsCp1251,
  kRemarkInputReadAsCp1251,
  kRemarkDayNumberMinusOne,
  kRemarkDateOutsideBothCalendars,
  kRemarkNameCut,           // {1} the most characters
  kRemarkPlaceCut,          // {1} the most characters
  kRemarkTextAfterCtrlZ,    // {1} the last line read, {2} counted bytes, {3} counted line ends
  kRemarkBodiesFromTheory,  // {1} the bodies and their charts, {2} where files were looked for
  kRemarkBodyCharts,        // {1} a body, {2} its charts
  kRemarkLookedInCurrentDirectory,
  kRemarkLookedInCurrentDirectoryAndFolder,  // {1} the folder
  kRemarkChironOutsideEra,
  kLibraryNameCut,  // {1} input, {2} the most characters, {3} the library's name
  kBodyJupiter,
  kBodySaturn,
  kBodyUranus,
  kBodyNeptune,
  kBodyPluto,
  kBodyChiron,
  kBodyCeres,
  kBodyPallas,
  kBodyJuno,
  kBodyVesta,

  // The usage, the help and the version (of dat2vlb).
  kUsage,             // {1} the program's name
  kHelpIntroduction,  // {1} the program's name
  kHelpEncoding,
  kHelpHelp,
  kHelpJobs,
  kHelpVersion,
  kVersion,             // {1} name, {2} version, {3} first year, {4} last year, {5} Chiron's first year
  kUnknownOption,       // {1} option
  kOptionTakesNoValue,  // {1} option
  kOptionNeedsValue,    // {1} option, {2} the name of its value
  kUnknownEncoding,     // {1} the value given
  kJobsOutOfRange,      // {1} the most threads, {2} the value given
  kSecondInputFile,     // {1} the second argument

  kCount  // keep last: the number of texts
};

inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::kCount);

// One row of a language's table.
struct TextEntry {
  TextId id;
  std::string_view text;
};
using TextTable = std::array<TextEntry, kTextCount>;

// Whether a table holds every text once, in the order of TextId.
constexpr bool InTextIdOrder(const TextTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (static_cast<std::size_t>(table[i].id) != i) return false;
  }
  return true;
}

const TextTable& EnglishTexts();
const TextTable& RussianTexts();

// The text with its places {1}, {2}, ... replaced by the arguments; a place
// without an argument gives nothing. Every table of texts formats this way.
std::string FillTextPlaces(std::string_view text, std::initializer_list<std::string_view> arguments);

// A number with the form of a counted noun ("line|lines") that fits it in
// `language`.
std::string CountedNoun(Language language, std::string_view forms, unsigned long long number);

// The texts of one language, made by the driver for the run and passed to
// whatever writes a text of the program. Copying it is cheap.
class ProgramTexts {
 public:
  explicit ProgramTexts(Language language = Language::kEnglish);

  Language TextLanguage() const { return language_; }

  // The text with {1}, {2}, ... replaced by the arguments (UTF-8).
  std::string Format(TextId id, std::initializer_list<std::string_view> arguments = {}) const;
  // A number with its counted noun: "1 line", "3 lines"; "1 строка",
  // "3 строки", "5 строк".
  std::string Count(TextId noun, unsigned long long number) const;
  // The system's reason for the error number `osError`: the table's where
  // it has one, else the system's own words.
  std::string Reason(int osError) const;

 private:
  Language language_;
  const TextTable* table_;
};

}  // namespace dat2vlb
