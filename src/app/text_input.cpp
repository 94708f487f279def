#include "app/text_input.h"

#include <algorithm>
#include <string_view>

#include "text/cp866.h"

namespace dat2vlb {
namespace {

constexpr int kCtrlZ = 0x1A;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A line is read raw up to this many bytes: enough for 255 characters of
// four-byte UTF-8, so that the cut at 255 characters falls after conversion.
constexpr std::size_t kMaxRawLineBytes = 4 * kMaxLineLength;

// Feeds `bytes` up to a Ctrl-Z to the check; true when the Ctrl-Z was met.
bool FeedUpToCtrlZ(Utf8Check& check, std::string_view bytes) {
  const std::size_t end = bytes.find(static_cast<char>(kCtrlZ));
  check.Feed(bytes.substr(0, end));
  return end != std::string_view::npos;
}

}  // namespace

TextFileReader::~TextFileReader() = default;

bool TextFileReader::Open(const std::string& path, InputEncoding encoding) {
  // A folder does not open (EISDIR).
  if (!file_.Open(path, platform::OpenMode::kRead)) {
    osError_ = file_.Error();
    return false;
  }
  encoding_ = encoding;
  if (encoding_ == InputEncoding::kDetect) DetectEncoding();
  return true;
}

void TextFileReader::NoteReadError(int error) {
  failed_ = true;
  osError_ = error;
  atEnd_ = true;
}

// UTF-8 when the text up to its Ctrl-Z is valid UTF-8 with at least one
// multi-byte character. A regular file is read through and then from its
// start again; any other input decides at its first line that is not ASCII.
void TextFileReader::DetectEncoding() {
  if (!file_.IsRegularFile()) return;
  Utf8Check check;
  for (;;) {
    const std::optional<std::size_t> got = file_.Read(buffer_.data(), buffer_.size());
    if (!got) return NoteReadError(file_.Error());
    if (*got == 0 || FeedUpToCtrlZ(check, {buffer_.data(), *got}) || !check.Valid()) break;
  }
  if (!file_.SeekTo(0)) return NoteReadError(file_.Error());
  encoding_ = check.Valid() && check.MultiByte() ? InputEncoding::kUtf8 : InputEncoding::kCp866;
}

// A pipe's first line that is not ASCII, and what was read with it: UTF-8
// when they are valid UTF-8 (a sequence cut at the end of what was read
// counts as valid), else CP866.
void TextFileReader::DecideFromLine(const std::string& raw) {
  if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return;
  Utf8Check line;
  line.Feed(raw);
  Utf8Check rest;
  FeedUpToCtrlZ(rest, {buffer_.data() + position_, filled_ - position_});
  encoding_ = line.ValidSoFar() && rest.ValidSoFar() ? InputEncoding::kUtf8 : InputEncoding::kCp866;
}

bool TextFileReader::Fill() {
  if (atEnd_ || !file_.IsOpen()) return false;
  const std::optional<std::size_t> got = file_.Read(buffer_.data(), buffer_.size());
  if (!got) {
    NoteReadError(file_.Error());
    return false;
  }
  if (*got == 0) {
    atEnd_ = true;
    return false;
  }
  position_ = 0;
  filled_ = *got;
  return true;
}

// The bytes after the Ctrl-Z are read only to say what was not converted.
void TextFileReader::CountRestAfterCtrlZ() {
  afterEnd_.ctrlZ = true;
  ++position_;  // the Ctrl-Z itself
  for (;;) {
    for (; position_ < filled_; ++position_) {
      const char c = buffer_[position_];
      ++afterEnd_.bytes;
      if (c == '\n') ++afterEnd_.lines;
      if (c != '\n' && c != '\r' && c != static_cast<char>(kCtrlZ)) afterEnd_.onlyLineEnds = false;
    }
    if (!Fill()) break;
  }
  atEnd_ = true;
  filled_ = position_ = 0;
}

int TextFileReader::NextByte() {
  if (afterEnd_.ctrlZ) return -1;
  if (position_ >= filled_ && !Fill()) return -1;
  const int byte = static_cast<unsigned char>(buffer_[position_]);
  if (byte == kCtrlZ) {
    CountRestAfterCtrlZ();
    return -1;
  }
  ++position_;
  return byte;
}

bool TextFileReader::ReadRawLine(std::string& raw) {
  raw.clear();
  int byte = NextByte();
  if (byte < 0) return false;
  while (byte >= 0 && byte != '\n' && byte != '\r') {
    if (raw.size() < kMaxRawLineBytes) raw.push_back(static_cast<char>(byte));
    byte = NextByte();
  }
  if (byte == '\r') {
    // CR LF is one line end.
    if (position_ >= filled_) Fill();
    if (position_ < filled_ && buffer_[position_] == '\n') ++position_;
  }
  return true;
}

bool TextFileReader::ReadLine(std::string& line) {
  std::string& raw = rawLine_;
  lineLostCharacters_ = false;
  if (!ReadRawLine(raw)) return false;
  if (firstLine_ && raw.starts_with(kByteOrderMark)) {
    raw.erase(0, kByteOrderMark.size());
    if (encoding_ == InputEncoding::kDetect) encoding_ = InputEncoding::kUtf8;  // a pipe that begins with the mark
  }
  firstLine_ = false;
  if (encoding_ == InputEncoding::kDetect) DecideFromLine(raw);
  Cp866Text converted;
  switch (encoding_) {
    case InputEncoding::kUtf8:
      converted = Cp866FromUtf8Text(raw, kMaxLineLength);
      break;
    case InputEncoding::kCp1251:
      converted = Cp866FromCp1251Text(raw, kMaxLineLength);
      break;
    case InputEncoding::kDetect:
    case InputEncoding::kCp866:
      line.assign(raw, 0, std::min(raw.size(), kMaxLineLength));
      return true;
  }
  line = std::move(converted.text);
  lineLostCharacters_ = converted.lostCharacters;
  return true;
}

}  // namespace dat2vlb
