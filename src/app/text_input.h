// Reading a DOS text file line by line: lines end with CR LF, a bare LF or a
// bare CR; Ctrl-Z ends the text; a line longer than 255 characters is cut
// there and the rest of it skipped. Lines come out in CP866 whatever the
// encoding of the file: UTF-16 (little- or big-endian, with or without a
// byte-order mark), UTF-8 and CP1251 are converted, a UTF-8 byte-order mark
// is skipped, and characters CP866 cannot hold become "?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/text_input_encoding.h"
#include "platform/files.h"
#include "text/cp866.h"

namespace dat2vlb {

inline constexpr std::size_t kMaxLineLength = 255;

// How the bytes of the input are read. kDetect decides from the text (see
// TextFileReader::Open); the others force that encoding on every line.
enum class InputEncoding { kDetect, kCp866, kUtf8, kCp1251 };

// What followed the Ctrl-Z that ended the text.
struct TextAfterEnd {
  bool ctrlZ = false;        // the text ended at a Ctrl-Z
  std::uint64_t bytes = 0;   // bytes after it
  std::uint64_t lines = 0;   // line ends among them
  bool onlyLineEnds = true;  // nothing but CR, LF and Ctrl-Z after it
};

class TextFileReader {
 public:
  TextFileReader() = default;
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Opens a regular file (or a pipe or device) for reading; false with
  // osError() set when it cannot be opened. A directory does not open.
  //
  // With kDetect: a text that begins with a UTF-16 byte-order mark, or with
  // two characters that are each a byte beside a 0 byte, is UTF-16. Any other
  // is taken line by line: the lines with a byte above 127 are counted, those
  // that are valid UTF-8 and those that are not. When the UTF-8 lines are at
  // least as many, the file is UTF-8: each valid line is read as UTF-8, and
  // each other line in the fallback code page (readInFallback() names it).
  // Otherwise the whole file is read in one 8-bit code page. The code page,
  // fallback or not, is CP1251 when some of its bytes are CP866's
  // box-drawing characters 0xB0..0xDF (CP1251's capitals А..Я, which no name
  // holds in CP866) and more of them fall on CP1251's letters there and on
  // 0xF2..0xFF than on CP866's letters А..п (0x80..0xAF); else CP866. A regular file is read through once for this, up to its Ctrl-Z;
  // where a block of the reading ends plays no part. Input that cannot be
  // read twice (a pipe, a device) is converted as it comes: its first line
  // with a byte above 127 decides, together with the rest of what was read
  // with it (up to 64 KiB); the lines before it are ASCII, the same in every
  // encoding.
  bool Open(const std::string& path, InputEncoding encoding = InputEncoding::kDetect);
  // The next line in CP866 without its line end; false at the end of the text
  // or on a read error (see failed()).
  bool ReadLine(std::string& line);

  bool Failed() const { return failed_; }
  int OsError() const { return osError_; }
  // The encoding the text is read in (UTF-16 is read as the UTF-8 it
  // becomes); kDetect while a pipe has shown only ASCII.
  InputEncoding Encoding() const { return encoding_; }
  // The code page of the lines of a detected UTF-8 file that are not UTF-8.
  InputEncoding FallbackEncoding() const { return fallback_; }
  // The text is UTF-16.
  bool Utf16() const { return form_ != ByteForm::kBytes; }
  // The whole text was found to be CP1251 (not forced).
  bool Cp1251Detected() const { return cp1251Detected_; }
  // The last line held characters that CP866 cannot hold (or malformed
  // UTF-8), now "?".
  bool LineLostCharacters() const { return lineLostCharacters_; }
  // The last line was not valid UTF-8 in a file detected as UTF-8 and was
  // read in fallbackEncoding().
  bool LineReadInFallback() const { return lineReadInFallback_; }
  // After ReadLine returned false: what followed the end of the text.
  const TextAfterEnd& AfterEnd() const { return afterEnd_; }

 private:
  bool Fill();  // false at end of file or on error
  bool FillFromUtf16();
  bool FillFromFile(char* data, std::size_t size, std::size_t& got);  // false on error
  int NextByte();                                                     // -1 at the end of the text
  bool ReadRawLine(std::string& raw);
  void DetectEncoding();
  bool DetectByteFormOfFile();  // false on a read error
  void DecideFromLine(const std::string& raw);
  detail::Cp866Text ConvertLine(const std::string& raw);
  void CountRestAfterCtrlZ();
  void NoteReadError(int error);

  detail::platform::File file_;
  std::vector<char> buffer_ = std::vector<char>(kBufferSize);
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  int osError_ = 0;
  InputEncoding encoding_ = InputEncoding::kCp866;
  InputEncoding fallback_ = InputEncoding::kCp866;
  bool perLineFallback_ = false;  // a detected UTF-8 text: lines that are not UTF-8 fall back
  bool fallbackDecided_ = false;  // from the whole file; a pipe decides for each such line
  bool cp1251Detected_ = false;
  ByteForm form_ = ByteForm::kBytes;
  std::optional<Utf16Decoder> utf16Decoder_;
  std::string utf16Bytes_;     // UTF-16 as read, before it becomes UTF-8 in buffer_
  bool formDetected_ = false;  // a pipe's first block was looked at
  bool firstLine_ = true;
  bool lineCut_ = false;    // the last raw line was longer than the reader keeps
  bool lineEnded_ = false;  // the last raw line ended with a line end
  bool lineLostCharacters_ = false;
  bool lineReadInFallback_ = false;
  TextAfterEnd afterEnd_;
  std::string rawLine_;  // kept between lines to spare an allocation per line

  static constexpr std::size_t kBufferSize = 1 << 16;
};

}  // namespace dat2vlb
