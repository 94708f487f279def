// The standard streams as POSIX systems and the browser (Emscripten) have
// them: streams of bytes that translate nothing, with no Unicode console to
// write to and no console window of the program's own to follow or to keep
// open. Both builds compile this file; what tells a terminal differs
// (posix/console_posix.cpp, emscripten/console_emscripten.cpp).
#include "platform/console.h"

namespace dat2vlb::detail::platform {

void UseBinaryStandardStreams() {}  // nothing is translated

bool TakesUnicodeText(std::FILE*) { return false; }

bool WriteText(std::FILE* file, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

void UseBinaryOutput(std::FILE*) {}

std::optional<unsigned> ConsoleOutputCodePage() { return std::nullopt; }

bool OwnsConsoleAlone() { return false; }

void PromptAndWaitForKeyOrClick(std::string_view) {}

}  // namespace dat2vlb::detail::platform
