// The browser has no console screen for the message box: IsConsole is false
// there, so the notices are lines and no screen is ever opened.
#include "platform/text_screen.h"

namespace dat2vlb::detail::platform {

std::unique_ptr<TextScreen> OpenConsoleTextScreen(TerminalEncoding) { return nullptr; }

}  // namespace dat2vlb::detail::platform
