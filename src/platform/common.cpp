// The parts of the platform layer that are the same on every system.
#include <cstring>

#include "platform/files.h"

namespace dat2vlb::platform {

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace dat2vlb::platform
