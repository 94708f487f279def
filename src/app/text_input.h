// Reading a DOS text file line by line: lines end with CR LF, a bare LF or a
// bare CR; Ctrl-Z ends the text; a line longer than 255 characters is cut
// there and the rest of it skipped.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dat2vlb {

inline constexpr std::size_t kMaxLineLength = 255;

// How the bytes of the input are read. kDetect reads a file that is valid
// UTF-8 throughout with at least one multi-byte character as UTF-8 and any
// other as CP866.
enum class InputEncoding { kDetect, kCp866, kUtf8, kCp1251 };

class TextFileReader {
 public:
  TextFileReader() = default;
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Opens a regular file (or a pipe or device) for reading; false with
  // osError() set when it cannot be opened. A directory does not open.
  bool Open(const std::string& path);
  // The next line without its line end; false at the end of the text or on a
  // read error (see failed()).
  bool ReadLine(std::string& line);

  bool failed() const { return failed_; }
  int osError() const { return osError_; }

 private:
  bool Fill();  // false at end of file or on error
  int NextByte();  // -1 at the end of the text

  int fd_ = -1;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  int osError_ = 0;
};

}  // namespace dat2vlb
