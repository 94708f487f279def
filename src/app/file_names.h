// The file-name rules of the converter. A name's extension is the text after
// its last "."; a directory separator after that "." means the name has none.
// Both "\" and "/" separate directories (and ":" ends a drive prefix).
#pragma once

#include <string>
#include <string_view>

namespace dat2vlb {

// At most `maxBytes` of `name`; a UTF-8 name is cut before a whole
// character, never inside one (CP866 bytes are cut where they reach the limit).
std::string CutAtCharacter(std::string_view name, std::size_t maxBytes);

bool HasExtension(std::string_view name);
// The name unchanged when it has an extension, otherwise with "." + extension.
std::string WithDefaultExtension(std::string_view name, std::string_view extension);
// The name with its extension replaced, or with "." + extension appended.
std::string WithForcedExtension(std::string_view name, std::string_view extension);
// The most characters of a file name part: the length the library's name
// field holds.
inline constexpr std::size_t kFileNamePartMax = 64;

// The text after the last ":", "\" or "/", at most kFileNamePartMax
// characters: letters of UTF-8 (32 Cyrillic letters are 64 characters, not
// 32), bytes of a name that is no UTF-8.
struct FileNamePartCut {
  std::string part;
  bool cut = false;  // the name part was longer
};
FileNamePartCut FileNamePartOf(std::string_view name);
std::string FileNamePart(std::string_view name);
// The library title: the part of the library name before its first ".", in
// lower case with the first character in upper case (CP866), at most 20
// characters. The name is UTF-8 as the system gives it ("Клиенты.vlb" gives
// the CP866 title "Клиенты"), or CP866 bytes when it is no UTF-8.
std::string LibraryTitle(std::string_view libraryName);

}  // namespace dat2vlb
