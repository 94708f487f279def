// Reading a DOS text file line by line: lines end with CR LF, a bare LF or a
// bare CR; Ctrl-Z ends the text; a line longer than 255 characters is cut
// there and the rest of it skipped. Lines come out in CP866 whatever the
// encoding of the file: a UTF-8 byte-order mark is skipped, UTF-8 and CP1251
// are converted, and characters CP866 cannot hold become "?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace dat2vlb {

inline constexpr std::size_t kMaxLineLength = 255;

// How the bytes of the input are read. kDetect reads a file that is valid
// UTF-8 throughout with at least one multi-byte character as UTF-8 and any
// other as CP866.
enum class InputEncoding { kDetect, kCp866, kUtf8, kCp1251 };

// What followed the Ctrl-Z that ended the text.
struct TextAfterEnd {
  bool ctrlZ = false;           // the text ended at a Ctrl-Z
  std::uint64_t bytes = 0;      // bytes after it
  std::uint64_t lines = 0;      // line ends among them
  bool onlyLineEnds = true;     // nothing but CR, LF and Ctrl-Z after it
};

class TextFileReader {
 public:
  TextFileReader() = default;
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Opens a regular file (or a pipe or device) for reading; false with
  // osError() set when it cannot be opened. A directory does not open. With
  // kDetect the encoding of a regular file is chosen here from its whole text
  // up to the Ctrl-Z (the file is read through once for that). Input that
  // cannot be read twice (a pipe, a device) is converted as it comes: its
  // first line with a byte above 127 decides, together with the rest of what
  // was read with it (up to 64 KiB), and the lines before it are ASCII, the
  // same in every encoding.
  bool Open(const std::string& path, InputEncoding encoding = InputEncoding::kDetect);
  // The next line in CP866 without its line end; false at the end of the text
  // or on a read error (see failed()).
  bool ReadLine(std::string& line);

  bool Failed() const { return failed_; }
  int OsError() const { return osError_; }
  // The encoding the text is read in; kDetect while a pipe has shown only
  // ASCII.
  InputEncoding Encoding() const { return encoding_; }
  // The last line held characters that CP866 cannot hold (or malformed
  // UTF-8), now "?".
  bool LineLostCharacters() const { return lineLostCharacters_; }
  // After ReadLine returned false: what followed the end of the text.
  const TextAfterEnd& AfterEnd() const { return afterEnd_; }

 private:
  bool Fill();      // false at end of file or on error
  int NextByte();   // -1 at the end of the text
  bool ReadRawLine(std::string& raw);
  void DetectEncoding();
  void DecideFromLine(const std::string& raw);
  void CountRestAfterCtrlZ();
  void NoteReadError(int error);

  platform::File file_;
  std::vector<char> buffer_ = std::vector<char>(kBufferSize);
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  int osError_ = 0;
  InputEncoding encoding_ = InputEncoding::kCp866;
  bool firstLine_ = true;
  bool lineLostCharacters_ = false;
  TextAfterEnd afterEnd_;
  std::string rawLine_;  // kept between lines to spare an allocation per line

  static constexpr std::size_t kBufferSize = 1 << 16;
};

}  // namespace dat2vlb
