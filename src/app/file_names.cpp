#include "app/file_names.h"

#include "text/cp866.h"

namespace dat2vlb {

using detail::Cp866FromUtf8;
using detail::ToLowerCp866;
using detail::ToUpperCp866;
using detail::Utf8Check;

namespace {

constexpr std::size_t kTitleMax = 20;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::size_t ExtensionDot(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return dot;
  for (std::size_t i = dot + 1; i < name.size(); ++i) {
    if (IsSeparator(name[i])) return std::string_view::npos;
  }
  return dot;
}

}  // namespace

std::string CutAtCharacter(std::string_view name, std::size_t maxBytes) {
  if (name.size() <= maxBytes) return std::string(name);
  Utf8Check check;
  check.Feed(name);
  std::size_t cut = maxBytes;
  // In UTF-8 a character is not split: the cut goes back to its first byte.
  if (check.Valid()) {
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  }
  return std::string(name.substr(0, cut));
}

bool HasExtension(std::string_view name) { return ExtensionDot(name) != std::string_view::npos; }

std::string WithDefaultExtension(std::string_view name, std::string_view extension) {
  if (HasExtension(name)) return std::string(name);
  return std::string(name) + "." + std::string(extension);
}

std::string WithForcedExtension(std::string_view name, std::string_view extension) {
  const std::size_t dot = ExtensionDot(name);
  if (dot == std::string_view::npos) return std::string(name) + "." + std::string(extension);
  return std::string(name.substr(0, dot + 1)) + std::string(extension);
}

FileNamePartCut FileNamePartOf(std::string_view name) {
  const std::size_t last = name.find_last_of(":\\/");
  const std::string_view part = last == std::string_view::npos ? name : name.substr(last + 1);
  Utf8Check check;
  check.Feed(part);
  // Where the name part ends after its first kFileNamePartMax characters.
  std::size_t end = 0;
  for (std::size_t characters = 0; end < part.size() && characters < kFileNamePartMax; ++characters) {
    ++end;
    if (!check.Valid()) continue;
    while (end < part.size() && (static_cast<unsigned char>(part[end]) & 0xC0) == 0x80) ++end;
  }
  return {std::string(part.substr(0, end)), end < part.size()};
}

std::string FileNamePart(std::string_view name) { return FileNamePartOf(name).part; }

std::string LibraryTitle(std::string_view libraryName) {
  // File names come from the system in UTF-8 (on Windows converted from its
  // UTF-16); a name that is no UTF-8 is taken as CP866 bytes already.
  Utf8Check check;
  check.Feed(libraryName);
  const std::string cp866Name =
      check.Valid() && check.MultiByte() ? Cp866FromUtf8(libraryName) : std::string(libraryName);
  std::string title(cp866Name.substr(0, cp866Name.find('.')));
  for (char& c : title) c = ToLowerCp866(c);
  if (!title.empty()) title[0] = ToUpperCp866(title[0]);
  if (title.size() > kTitleMax) title.resize(kTitleMax);
  return title;
}

}  // namespace dat2vlb
