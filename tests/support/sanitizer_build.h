// Whether the test program was built with AddressSanitizer, whose own
// records of every allocation make memory figures of that build no measure
// of the program's.
#pragma once

namespace dat2vlb::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBuiltWithAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kBuiltWithAddressSanitizer = true;
#else
inline constexpr bool kBuiltWithAddressSanitizer = false;
#endif
#else
inline constexpr bool kBuiltWithAddressSanitizer = false;
#endif

}  // namespace dat2vlb::testing
