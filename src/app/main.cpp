// dat2vlb: converts a DAT file of birth data into a VELMAR chart library.
#include "app/driver.h"

int main(int argc, char** argv) { return dat2vlb::RunConverter(argc, argv); }
