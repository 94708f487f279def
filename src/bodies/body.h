// The bodies of a chart; the enumeration is part of the public API.
#pragma once

#include "dat2vlb/body.h"
