/*
 * Chooses the encoding for a console stream, brings text into it and replaces characters that
 * would act on the terminal instead of being shown. ConsoleSafeText expects text already in the
 * console encoding, so conversion comes before it. ConsoleStreamBuffer collects output in a
 * pending string and writes it in pieces that end between UTF-8 characters, or completely on a
 * flush. After a failed write it keeps the error and accepts nothing more.
 */
#include "ui/console_text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "text/cp866.h"
#include "platform/console.h"

namespace dat2vlb {

using detail::Cp866FromUtf8;
using detail::Utf8Check;
using detail::Utf8FromCp866;

namespace {

// The character set of a locale value: the text after its ".", up to a "@"
// modifier, in lower case and without "-" and "_" ("ru_RU.IBM-866@x" gives
// "ibm866").
std::string CharacterSetOf(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return "";
  std::string_view name = locale.substr(dot + 1);
  name = name.substr(0, name.find('@'));
  std::string normalised;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    normalised.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return normalised;
}

constexpr char kReplacement = '?';

// Covers the C0 and C1 controls with DEL, and the Unicode marks, embeddings, overrides and
// isolates that change text direction. Tab and newline count as controls too.
bool IsControlOrBidiControl(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The length of the well-formed UTF-8 sequence at the start of `text` and
// its character; 0 when the bytes there are not one (no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text, char32_t& character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The text must not be empty, as its first byte is read unchecked.
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    character = lead;
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
    // The narrowed second byte keeps out overlong forms (after E0 and F0), surrogates (after ED)
    // and values beyond U+10FFFF (after F4). The leads C0 and C1 could only start overlong forms
    // and match no branch.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    // Each further byte adds six bits: D0 AF gives 0x10, then 0x400 | 0x2F = U+042F.
    character = (character << 6) | (next & 0x3F);
  }
  return length;
}

}  // namespace

std::string ConsoleSafeText(std::string_view text, ConsoleEncoding encoding) {
  std::string safe;
  safe.reserve(text.size());
  if (encoding == ConsoleEncoding::kCp866) {
    // The bytes from 0x80 up are letters and frame characters in CP866.
    for (const char c : text) {
      const auto b = static_cast<unsigned char>(c);
      safe.push_back(b < 0x20 || b == 0x7F ? kReplacement : c);
    }
    return safe;
  }
  while (!text.empty()) {
    char32_t character = 0;
    const std::size_t length = Utf8SequenceAt(text, character);
    if (length == 0 || IsControlOrBidiControl(character)) {
      safe.push_back(kReplacement);
      // A malformed sequence loses one byte, so reading can resume at the next valid start. A
      // control is dropped whole: C2 9B becomes a single "?".
      text.remove_prefix(length == 0 ? 1 : length);
      continue;
    }
    safe.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return safe;
}

ConsoleEncoding ConsoleEncodingForLocale(std::string_view locale) {
  const std::string set = CharacterSetOf(locale);
  const bool cp866 = set == "cp866" || set == "ibm866" || set == "866" || set == "csibm866";
  return cp866 ? ConsoleEncoding::kCp866 : ConsoleEncoding::kUtf8;
}

ConsoleEncoding ConsoleEncodingFromLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return ConsoleEncodingForLocale(value);
  }
  return ConsoleEncoding::kUtf8;
}

bool SameStream(std::FILE* first, std::FILE* second) {
  return first == second || detail::platform::SameDestination(first, second);
}

ConsoleEncoding ConsoleEncodingFor(std::FILE* stream) {
  if (detail::platform::TakesUnicodeText(stream)) return ConsoleEncoding::kUtf8;
  // A known console code page settles the choice without the locale; any page but 866 gives UTF-8.
  if (const std::optional<unsigned> codePage = detail::platform::ConsoleOutputCodePage()) {
    return *codePage == 866 ? ConsoleEncoding::kCp866 : ConsoleEncoding::kUtf8;
  }
  return ConsoleEncodingFromLocale();
}

std::string InConsoleEncoding(std::string_view text, ConsoleEncoding encoding) {
  if (encoding == ConsoleEncoding::kUtf8) return std::string(text);
  Utf8Check check;
  check.Feed(text);
  // Only valid UTF-8 with multibyte characters is converted. Plain ASCII is the same in both
  // encodings, and invalid UTF-8 is taken to be in the console's encoding already: a lone 9F
  // passes unchanged.
  return check.Valid() && check.MultiByte() ? Cp866FromUtf8(text) : std::string(text);
}

std::string ForConsole(std::string_view cp866, ConsoleEncoding encoding) {
  if (encoding == ConsoleEncoding::kUtf8) return Utf8FromCp866(cp866);
  return std::string(cp866);
}

ConsoleStreamBuffer::int_type ConsoleStreamBuffer::overflow(int_type character) {
  // An eof argument asks only for a flush; success must return something other than eof, here 0.
  if (traits_type::eq_int_type(character, traits_type::eof())) return sync() == 0 ? 0 : traits_type::eof();
  const char c = traits_type::to_char_type(character);
  return xsputn(&c, 1) == 1 ? character : traits_type::eof();
}

std::streamsize ConsoleStreamBuffer::xsputn(const char* text, std::streamsize count) {
  if (failed_) return 0;
  pending_.append(text, static_cast<std::size_t>(count));
  // The last character stays pending even when complete, until more text or a flush follows: with
  // D0 AF at the end, the cut moves back from AF to D0. CP866 letters from 80 to BF look like
  // continuation bytes too, which only holds back more.
  if (pending_.size() >= kBufferSize) {
    // Up to the start of the last character, which may not be complete yet.
    std::size_t cut = pending_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(pending_[cut]) & 0xC0) == 0x80) --cut;
    if (cut > 0 && !WriteOut(cut)) return 0;
  }
  return count;
}

int ConsoleStreamBuffer::sync() {
  if (failed_) return -1;
  // A flush writes everything, including the character xsputn held back.
  return WriteOut(pending_.size()) ? 0 : -1;
}

bool ConsoleStreamBuffer::WriteOut(std::size_t bytes) {
  if (bytes == 0) return true;
  // Cleared so that error_ cannot pick up the code of an earlier, unrelated failure.
  errno = 0;
  if (!detail::platform::WriteText(stream_, std::string_view(pending_).substr(0, bytes))) {
    failed_ = true;
    error_ = errno;
    return false;
  }
  // Bytes leave the pending text only after they were written.
  pending_.erase(0, bytes);
  return true;
}

}  // namespace dat2vlb
