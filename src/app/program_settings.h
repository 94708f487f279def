// The settings of one run: created by the driver at start, filled from the
// configuration file next to the executable, released at the end.
#pragma once

#include <cstdint>
#include <string>

#include "library/counted_string.h"

namespace dat2vlb {

struct ProgramSettings {
  // Where the ephemeris files are looked for after the current directory.
  CountedString<67> EphemerisDirectory{".\\ephem"};
  // Switches of the message box: growing animation and sound. The converter
  // sets neither, so the box is a plain shadowed window without sound.
  std::uint8_t ExplodingWindows = 0;
  std::uint8_t SoundOn = 0;
};

enum class ConfigurationResult {
  kRead,      // the first line was taken as the ephemeris directory
  kAbsent,    // no configuration file (or not a file): the default stays
  kReadError  // it opened but could not be read: the run ends
};

struct ConfigurationRead {
  ConfigurationResult result = ConfigurationResult::kAbsent;
  int osError = 0;            // errno of a read error
  bool directoryCut = false;  // the first line was longer than the setting holds
};

// Reads the first line of the configuration file into EphemerisDirectory, as
// it stands (no trimming, at most 67 characters; an empty file gives an empty
// directory).
ConfigurationRead ReadConfiguration(const std::string& path, ProgramSettings& settings);

}  // namespace dat2vlb
