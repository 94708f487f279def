#include "app/text_input.h"

#include <algorithm>
#include <string_view>

#include "text/cp866.h"

namespace dat2vlb {

using detail::Cp866FromCp1251Text;
using detail::Cp866FromUtf8Text;
using detail::Cp866Text;
using detail::Utf8Check;

namespace {

constexpr int kCtrlZ = 0x1A;
// The bytes DetectByteForm looks at.
constexpr std::size_t kByteFormBytes = 64;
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
  if (!file_.Open(path, detail::platform::OpenMode::kRead)) {
    osError_ = file_.Error();
    return false;
  }
  encoding_ = encoding;
  // A forced encoding reads the bytes as they stand.
  formDetected_ = encoding_ != InputEncoding::kDetect;
  if (encoding_ == InputEncoding::kDetect) DetectEncoding();
  return true;
}

void TextFileReader::NoteReadError(int error) {
  failed_ = true;
  osError_ = error;
  atEnd_ = true;
}

bool TextFileReader::FillFromFile(char* data, std::size_t size, std::size_t& got) {
  const std::optional<std::size_t> read = file_.Read(data, size);
  if (!read) {
    NoteReadError(file_.Error());
    return false;
  }
  got = *read;
  return true;
}

// A regular file: UTF-16 from its first bytes, else the lines surveyed up to
// the Ctrl-Z (see Open); then read again from its start. Any other input
// decides as it comes (Fill, DecideFromLine).
void TextFileReader::DetectEncoding() {
  if (!file_.IsRegularFile()) return;
  formDetected_ = true;
  if (!DetectByteFormOfFile()) return;
  if (form_ != ByteForm::kBytes) {
    encoding_ = InputEncoding::kUtf8;
    if (!file_.SeekTo(0)) NoteReadError(file_.Error());
    return;
  }
  LineEncodingSurvey survey;
  for (;;) {
    std::size_t got = 0;
    if (!FillFromFile(buffer_.data(), buffer_.size(), got)) return;
    if (got == 0 || !survey.Feed({buffer_.data(), got})) break;
  }
  survey.Finish();
  if (!file_.SeekTo(0)) return NoteReadError(file_.Error());
  if (survey.Utf8Lines() > 0 && survey.Utf8Lines() >= survey.OtherLines()) {
    encoding_ = InputEncoding::kUtf8;
    perLineFallback_ = true;
    fallbackDecided_ = true;
    fallback_ = survey.OtherLinesEvidence().LooksLikeCp1251() ? InputEncoding::kCp1251 : InputEncoding::kCp866;
  } else if (survey.AllLinesEvidence().LooksLikeCp1251()) {
    encoding_ = InputEncoding::kCp1251;
    cp1251Detected_ = true;
  } else {
    encoding_ = InputEncoding::kCp866;
  }
}

// Reads the first bytes of a regular file to see whether it is UTF-16.
bool TextFileReader::DetectByteFormOfFile() {
  std::size_t filled = 0;
  for (;;) {
    std::size_t got = 0;
    if (!FillFromFile(buffer_.data() + filled, kByteFormBytes - filled, got)) return false;
    filled += got;
    if (got == 0 || filled >= kByteFormBytes) break;
  }
  form_ = DetectByteForm({buffer_.data(), filled});
  if (form_ != ByteForm::kBytes) utf16Decoder_.emplace(form_ == ByteForm::kUtf16BigEndian);
  if (!file_.SeekTo(0)) {
    NoteReadError(file_.Error());
    return false;
  }
  return true;
}

// A pipe's first line that is not ASCII, and what was read with it: UTF-8
// when they are valid UTF-8 (a sequence cut at the end of what was read
// counts as valid), else CP1251 or CP866 by where their letters fall.
void TextFileReader::DecideFromLine(const std::string& raw) {
  if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return;
  Utf8Check line;
  line.Feed(raw);
  Utf8Check rest;
  const std::string_view restOfBlock(buffer_.data() + position_, filled_ - position_);
  FeedUpToCtrlZ(rest, restOfBlock);
  if (line.ValidSoFar() && rest.ValidSoFar()) {
    encoding_ = InputEncoding::kUtf8;
    perLineFallback_ = true;
    return;
  }
  CodePageEvidence evidence;
  evidence.Add(raw);
  evidence.Add(restOfBlock.substr(0, restOfBlock.find(static_cast<char>(kCtrlZ))));
  cp1251Detected_ = evidence.LooksLikeCp1251();
  encoding_ = cp1251Detected_ ? InputEncoding::kCp1251 : InputEncoding::kCp866;
}

bool TextFileReader::Fill() {
  if (atEnd_ || !file_.IsOpen()) return false;
  if (!formDetected_) {
    // A pipe: its first bytes say whether it is UTF-16.
    formDetected_ = true;
    std::size_t filled = 0;
    for (;;) {
      std::size_t got = 0;
      if (!FillFromFile(buffer_.data() + filled, buffer_.size() - filled, got)) return false;
      filled += got;
      if (got == 0 || filled >= kByteFormBytes) break;
    }
    form_ = DetectByteForm({buffer_.data(), filled});
    if (form_ == ByteForm::kBytes) {
      if (filled == 0) {
        atEnd_ = true;
        return false;
      }
      position_ = 0;
      filled_ = filled;
      return true;
    }
    utf16Decoder_.emplace(form_ == ByteForm::kUtf16BigEndian);
    encoding_ = InputEncoding::kUtf8;
    utf16Bytes_.assign(buffer_.data(), filled);
  }
  if (utf16Decoder_) return FillFromUtf16();
  std::size_t got = 0;
  if (!FillFromFile(buffer_.data(), buffer_.size(), got)) return false;
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  position_ = 0;
  filled_ = got;
  return true;
}

// The next block of UTF-16 as UTF-8 in the buffer.
bool TextFileReader::FillFromUtf16() {
  std::string decoded;
  while (decoded.empty()) {
    if (utf16Bytes_.empty()) {
      utf16Bytes_.resize(kBufferSize);
      std::size_t got = 0;
      if (!FillFromFile(utf16Bytes_.data(), utf16Bytes_.size(), got)) return false;
      utf16Bytes_.resize(got);
      if (got == 0) {
        utf16Decoder_->Finish(decoded);
        if (decoded.empty()) {
          atEnd_ = true;
          return false;
        }
        break;
      }
    }
    utf16Decoder_->Feed(utf16Bytes_, decoded);
    utf16Bytes_.clear();
  }
  if (decoded.size() > buffer_.size()) buffer_.resize(decoded.size());
  std::copy(decoded.begin(), decoded.end(), buffer_.begin());
  position_ = 0;
  filled_ = decoded.size();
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
  lineCut_ = false;
  lineEnded_ = false;
  int byte = NextByte();
  if (byte < 0) return false;
  while (byte >= 0 && byte != '\n' && byte != '\r') {
    if (raw.size() < kMaxRawLineBytes) {
      raw.push_back(static_cast<char>(byte));
    } else {
      lineCut_ = true;
    }
    byte = NextByte();
  }
  lineEnded_ = byte >= 0;
  if (byte == '\r') {
    // CR LF is one line end.
    if (position_ >= filled_) Fill();
    if (position_ < filled_ && buffer_[position_] == '\n') ++position_;
  }
  return true;
}

namespace {

Cp866Text ConvertIn(InputEncoding encoding, const std::string& raw) {
  switch (encoding) {
    case InputEncoding::kUtf8: return Cp866FromUtf8Text(raw, kMaxLineLength);
    case InputEncoding::kCp1251: return Cp866FromCp1251Text(raw, kMaxLineLength);
    case InputEncoding::kDetect:
    case InputEncoding::kCp866: break;
  }
  return Cp866Text{raw.substr(0, std::min(raw.size(), kMaxLineLength)), false};
}

}  // namespace

Cp866Text TextFileReader::ConvertLine(const std::string& raw) {
  if (encoding_ == InputEncoding::kUtf8 && perLineFallback_ && !IsValidUtf8Line(raw, lineCut_)) {
    lineReadInFallback_ = true;
    if (!fallbackDecided_) {
      // A pipe: each such line by its own letters.
      CodePageEvidence evidence;
      evidence.Add(raw);
      fallback_ = evidence.LooksLikeCp1251() ? InputEncoding::kCp1251 : InputEncoding::kCp866;
    }
    return ConvertIn(fallback_, raw);
  }
  return ConvertIn(encoding_, raw);
}

bool TextFileReader::ReadLine(std::string& line) {
  std::string& raw = rawLine_;
  lineLostCharacters_ = false;
  lineReadInFallback_ = false;
  if (!ReadRawLine(raw)) return false;
  if (firstLine_) {
    firstLine_ = false;
    if (raw.starts_with(kByteOrderMark)) {
      raw.erase(0, kByteOrderMark.size());
      if (encoding_ == InputEncoding::kDetect) {
        // A pipe that begins with the mark.
        encoding_ = InputEncoding::kUtf8;
        perLineFallback_ = true;
      }
      // A file of the mark alone holds no line.
      if (raw.empty() && !lineEnded_) return false;
    }
  }
  if (encoding_ == InputEncoding::kDetect) DecideFromLine(raw);
  Cp866Text converted = ConvertLine(raw);
  line = std::move(converted.text);
  lineLostCharacters_ = converted.lostCharacters;
  return true;
}

}  // namespace dat2vlb
