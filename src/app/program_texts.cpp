/*
 * Turns a text number, a count or a system error number into a finished message in one of two
 * languages. The language picks a table once, at construction; Format and Count then index that
 * table by TextId and hand the row's text to FillTextPlaces or CountedNoun, which need no table
 * themselves. Reason maps an errno value to a TextId and goes through Format, or falls back to the
 * platform's wording.
 */
#include "app/program_texts.h"

#include <cerrno>
#include <vector>

#include "platform/files.h"

namespace dat2vlb {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The forms of a counted noun, separated by "|".
std::vector<std::string_view> Forms(std::string_view noun) {
  std::vector<std::string_view> forms;
  for (;;) {
    const std::size_t bar = noun.find('|');
    // Without a bar left, the count is npos and substr takes the whole rest, so even an empty noun
    // gives one form; CountedNoun relies on this when it takes the last one.
    forms.push_back(noun.substr(0, bar));
    if (bar == std::string_view::npos) return forms;
    noun.remove_prefix(bar + 1);
  }
}

// Which form of a counted noun a number takes: 0 one, 1 few, 2 many in
// Russian (1, 21, 101 строка; 2-4, 22-24 строки; 0, 5-20, 25 строк); 0 one
// and 1 many in English.
std::size_t FormIndex(Language language, unsigned long long number) {
  if (language == Language::kEnglish) return number == 1 ? 0 : 1;
  const unsigned long long lastTwo = number % 100;
  const unsigned long long last = number % 10;
  // The last two digits keep the teens out: 21 gives 0, but 11 falls through to 2; 22 gives 1, but
  // 112 (last two 12) gives 2.
  if (last == 1 && lastTwo != 11) return 0;
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return 1;
  return 2;
}

struct ReasonText {
  int osError;
  TextId id;
};
constexpr ReasonText kReasons[] = {
    {EBUSY, TextId::kReasonInUse},
    {ENOENT, TextId::kReasonNoSuchFile},
    {EACCES, TextId::kReasonPermissionDenied},
    {EEXIST, TextId::kReasonFileExists},
    {EISDIR, TextId::kReasonIsDirectory},
    {ENOTDIR, TextId::kReasonNotDirectory},
    {ENOSPC, TextId::kReasonNoSpace},
    {EROFS, TextId::kReasonReadOnly},
    {ENAMETOOLONG, TextId::kReasonNameTooLong},
    {EMFILE, TextId::kReasonTooManyOpenFiles},
    {EIO, TextId::kReasonInputOutput},
    {EPIPE, TextId::kReasonBrokenPipe},
};

}  // namespace

Language LanguageOfLocale(std::string_view locale) {
  const std::size_t end = locale.find_first_of("_-.@");
  const std::string_view language = locale.substr(0, end);
  const bool russian = language.size() == 2 && LowerAscii(language[0]) == 'r' && LowerAscii(language[1]) == 'u';
  return russian ? Language::kRussian : Language::kEnglish;
}

ProgramTexts::ProgramTexts(Language language)
    : language_(language), table_(language == Language::kRussian ? &RussianTexts() : &EnglishTexts()) {}

std::string FillTextPlaces(std::string_view text, std::initializer_list<std::string_view> arguments) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Anything but a brace, one digit 1-9 and a brace is copied as it stands, such as "{0}" or
    // "{10}".
    const bool place =
        text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}';
    if (!place) {
      result.push_back(text[i]);
      continue;
    }
    const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
    // The argument goes straight to the result and is not scanned again, so a file name containing
    // "{2}" stays intact.
    if (index < arguments.size()) result += *(arguments.begin() + index);
    i += 2;
  }
  return result;
}

std::string CountedNoun(Language language, std::string_view forms, unsigned long long number) {
  const std::vector<std::string_view> all = Forms(forms);
  const std::size_t index = FormIndex(language, number);
  // A noun with fewer forms than the index asks for uses its last form.
  return std::to_string(number) + " " + std::string(all[index < all.size() ? index : all.size() - 1]);
}

std::string ProgramTexts::Format(TextId id, std::initializer_list<std::string_view> arguments) const {
  // Indexing by the id's number is right only while the rows stand in TextId order.
  return FillTextPlaces((*table_)[static_cast<std::size_t>(id)].text, arguments);
}

std::string ProgramTexts::Count(TextId noun, unsigned long long number) const {
  return CountedNoun(language_, (*table_)[static_cast<std::size_t>(noun)].text, number);
}

std::string ProgramTexts::Reason(int osError) const {
  if (osError == 0) return Format(TextId::kUnknownError);
  for (const ReasonText& reason : kReasons) {
    if (reason.osError != osError) continue;
    // English keeps the system's own words, as it always printed them.
    if (language_ == Language::kEnglish && reason.id != TextId::kReasonInUse) break;
    return Format(reason.id);
  }
  return detail::platform::ErrorText(osError);
}

}  // namespace dat2vlb
