// Random choices for generated test input, made with the generator's raw
// output, so that the lines are the same with every standard library (the
// distributions are not).
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace dat2vlb::testing {

class Picker {
 public:
  explicit Picker(std::uint32_t seed) : engine_(seed) {}
  int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  template <typename T>
  const T& Of(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }
  // For a list written in place: pick.Of({"", "?", "Unknown"}).
  const std::string& Of(const std::vector<std::string>& items) { return Of<std::string>(items); }

 private:
  std::mt19937 engine_;
};

// printf-style text of up to three whole numbers ("%02d:%02d").
inline std::string Format(const char* pattern, int a, int b = 0, int c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

}  // namespace dat2vlb::testing
