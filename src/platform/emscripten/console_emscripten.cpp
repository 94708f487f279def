// The standard streams in the browser (Emscripten): the page has no terminal.
// Standard output and standard error are devices of the page's script, which
// takes their bytes as they come: the progress dots move its progress bar,
// and every line on standard error (a notice, a remark, an error) becomes a
// line of the page. So every notice is a line, and no run ever waits. The
// streams are written as on POSIX (posix/byte_streams_posix.cpp).
#include "platform/console.h"

namespace dat2vlb::detail::platform {

bool IsConsole(StandardStream) { return false; }

std::optional<ConsoleSize> ConsoleWindowSize() { return std::nullopt; }

// Each stream is a device of its own there: two streams reach one
// destination only when they are one stream.
bool SameDestination(std::FILE* first, std::FILE* second) { return first == second; }

}  // namespace dat2vlb::detail::platform
