// vlbdump's text form: a chart record as readable text for people, and the
// reports of a damaged library. UTF-8; the caller turns it into the
// console's encoding.
#pragma once

#include <cstddef>
#include <string>

#include "app/vlbdump_values.h"
#include "library/chart_record.h"
#include "library/library_reader.h"

namespace dat2vlb {

struct TextOptions {
  SignStyle Signs = SignStyle::kAbbreviation;
  bool AllPoints = false;  // also the points the converter leaves unused (0, 47, 48-55)
};

// One record as readable text, `number` counted from 1.
std::string ChartText(const ChartRecord& record, std::size_t number, std::size_t count,
                      const TextOptions& options);

// A damage report of the reader as one line of text (no line end).
std::string DamageText(const LibraryDamage& damage, const LibrarySummary& contents);

}  // namespace dat2vlb
