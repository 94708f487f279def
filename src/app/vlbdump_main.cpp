// vlbdump: shows the charts of a VELMAR chart library.
#include "app/vlbdump.h"

int main(int argc, char** argv) { return dat2vlb::RunVlbdump(argc, argv); }
