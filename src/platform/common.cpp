// The parts of the platform layer that are the same on every system.
#include <cstring>
#include <utility>

#include "platform/files.h"

namespace dat2vlb::platform {

// A File is its handle: moving it moves the handle, destroying it closes it.
File::~File() { Close(); }

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), error_(other.error_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
    error_ = other.error_;
  }
  return *this;
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace dat2vlb::platform
