// The parts of the platform layer that are the same on every system.
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files.h"

namespace dat2vlb::detail::platform {

// A File is its handle: moving it moves the handle, destroying it closes it.
File::~File() { Close(); }

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, -1)), error_(other.error_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
    error_ = other.error_;
  }
  return *this;
}

bool FileContents::ReadWhole(const std::string& path) {
  File file;
  if (!file.Open(path, OpenMode::kRead)) {
    error_ = file.Error();
    return false;
  }
  const std::optional<FileIdentity> identity = file.Identity();
  const std::optional<std::uint64_t> size = file.Size();
  if (!identity || !size || !file.IsRegularFile()) {
    error_ = file.Error() != 0 ? file.Error() : EINVAL;
    return false;
  }
  // One read for the whole file, and one more that finds its end (the file
  // may have grown since its size was taken: the rest is read as well).
  copy_.resize(static_cast<std::size_t>(*size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == copy_.size()) copy_.resize(copy_.size() + 65536);
    const std::optional<std::size_t> n = file.Read(copy_.data() + got, copy_.size() - got);
    if (!n) {
      error_ = file.Error();
      copy_.clear();
      return false;
    }
    if (*n == 0) break;
    got += *n;
  }
  copy_.resize(got);
  data_ = copy_.data();
  size_ = got;
  identity_ = *identity;
  open_ = true;
  error_ = 0;
  return true;
}

void FileContents::Drop() {
  std::vector<unsigned char>().swap(copy_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
  open_ = false;
}

FileContents::~FileContents() { Close(); }

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace dat2vlb::detail::platform
