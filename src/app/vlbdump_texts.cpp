/*
 * Looks up a text by the number of its id in the table of one language, then fills in its
 * arguments or picks the form of a counted noun.
 */
#include "app/vlbdump_texts.h"

namespace dat2vlb {

// Any language but Russian gets the English table.
VlbdumpTexts::VlbdumpTexts(Language language)
    : program_(language), table_(language == Language::kRussian ? &RussianVlbdumpTexts() : &EnglishVlbdumpTexts()) {}

std::string VlbdumpTexts::Format(VlbdumpTextId id, std::initializer_list<std::string_view> arguments) const {
  return FillTextPlaces((*table_)[static_cast<std::size_t>(id)].text, arguments);
}

std::string VlbdumpTexts::Count(VlbdumpTextId noun, unsigned long long number) const {
  return CountedNoun(TextLanguage(), (*table_)[static_cast<std::size_t>(noun)].text, number);
}

}  // namespace dat2vlb
