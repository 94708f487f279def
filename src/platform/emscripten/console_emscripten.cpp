// The standard streams in the browser (Emscripten): the page has no terminal.
// Standard output and standard error are devices of the page's script, which
// takes their bytes as they come: the progress dots move its progress bar,
// and every line on standard error (a notice, a remark, an error) becomes a
// line of the page. So every notice is a line, and no run ever waits.
#include "platform/console.h"

namespace dat2vlb::detail::platform {

bool IsConsole(StandardStream) { return false; }

std::optional<ConsoleSize> ConsoleWindowSize() { return std::nullopt; }

// Each stream is a device of its own there: two streams reach one
// destination only when they are one stream.
bool SameDestination(std::FILE* first, std::FILE* second) { return first == second; }

void UseBinaryStandardStreams() {}  // nothing is translated

bool TakesUnicodeText(std::FILE*) { return false; }

bool WriteText(std::FILE* file, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

void UseBinaryOutput(std::FILE*) {}

// The page has no console window of its own to follow or to keep open.
std::optional<unsigned> ConsoleOutputCodePage() { return std::nullopt; }

bool OwnsConsoleAlone() { return false; }

void PromptAndWaitForKeyOrClick(std::string_view) {}

}  // namespace dat2vlb::detail::platform
