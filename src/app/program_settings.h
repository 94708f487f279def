// The settings of one run: created by the driver at start, filled from the
// configuration file next to the executable, released at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/counted_string.h"

namespace dat2vlb {

struct ProgramSettings {
  // Where the ephemeris files are looked for after the current directory.
  detail::CountedString<67> ephemerisDirectory{".\\ephem"};
  // Switches of the message box: growing animation and sound. The converter
  // sets neither, so the box is a plain shadowed window without sound.
  std::uint8_t explodingWindows = 0;
  std::uint8_t soundOn = 0;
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

// The folder the ephemeris files are looked for in after the current one,
// made of the directory setting: "\" read as "/" and a closing "/" added; a
// relative setting is taken relative to the folder of the program at
// `executablePath` (so that a package can name the data folder beside the
// program wherever it was unpacked), an absolute one as it stands. Empty when
// the setting names no folder (fewer than two characters).
std::string EphemerisFolder(std::string_view setting, const std::string& executablePath);

// Reads the first line of the configuration file into EphemerisDirectory, as
// it stands (no trimming, at most 67 characters; an empty file gives an empty
// directory).
ConfigurationRead ReadConfiguration(const std::string& path, ProgramSettings& settings);

}  // namespace dat2vlb
