#include "app/driver.h"

namespace dat2vlb {

int RunConverter(int, char**) { return 0; }

}  // namespace dat2vlb
