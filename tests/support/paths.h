// Where the tests find their fixtures and the built program.
#pragma once

#include <string>

namespace dat2vlb::testing {

inline std::string FixturePath(const std::string& name) { return std::string(DAT2VLB_FIXTURE_DIR) + "/" + name; }
inline std::string SourcePath(const std::string& name) { return std::string(DAT2VLB_SOURCE_DIR) + "/" + name; }
inline std::string BinaryPath(const std::string& name) { return std::string(DAT2VLB_BINARY_DIR) + "/" + name; }

}  // namespace dat2vlb::testing
