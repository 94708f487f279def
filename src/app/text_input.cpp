#include "app/text_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dat2vlb {
namespace {

constexpr int kCtrlZ = 0x1A;

}  // namespace

TextFileReader::~TextFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextFileReader::Open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    osError_ = errno;
    return false;
  }
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    osError_ = EISDIR;
    return false;
  }
  return true;
}

bool TextFileReader::Fill() {
  if (atEnd_ || fd_ < 0) return false;
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failed_ = true;
      osError_ = errno;
      atEnd_ = true;
      return false;
    }
    if (got == 0) {
      atEnd_ = true;
      return false;
    }
    position_ = 0;
    filled_ = static_cast<std::size_t>(got);
    return true;
  }
}

int TextFileReader::NextByte() {
  if (position_ >= filled_ && !Fill()) return -1;
  const int byte = static_cast<unsigned char>(buffer_[position_]);
  if (byte == kCtrlZ) {
    atEnd_ = true;
    filled_ = position_;  // nothing after Ctrl-Z is read
    return -1;
  }
  ++position_;
  return byte;
}

bool TextFileReader::ReadLine(std::string& line) {
  line.clear();
  int byte = NextByte();
  if (byte < 0) return false;
  while (byte >= 0 && byte != '\n' && byte != '\r') {
    if (line.size() < kMaxLineLength) line.push_back(static_cast<char>(byte));
    byte = NextByte();
  }
  if (byte == '\r') {
    // CR LF is one line end.
    if (position_ >= filled_) Fill();
    if (position_ < filled_ && buffer_[position_] == '\n') ++position_;
  }
  return true;
}

}  // namespace dat2vlb
