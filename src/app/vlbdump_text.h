// vlbdump's text form: a chart record as readable text for people, and the
// reports of a damaged library. UTF-8; the caller turns it into the
// console's encoding.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/vlbdump_texts.h"
#include "app/vlbdump_values.h"
#include "dat2vlb/vlb.h"
#include "library/chart_record.h"

namespace dat2vlb {

struct TextOptions {
  SignStyle signs = SignStyle::kAbbreviation;
  bool allPoints = false;  // also the points the converter leaves unused (0, 47, 48-55)
  bool aspects = false;    // the aspect grid of the ten planets after the points
};

// The head of a record as labelled lines: name, caption, date, UT, local
// time, zone, place, coordinates, house system (and the midpoint of a chart
// between two moments). UTF-8, each value on one line of any length.
struct HeadLine {
  std::string label;
  std::string value;
};
std::vector<HeadLine> HeadLines(const detail::ChartRecord& record);

// Columns a UTF-8 text takes on a terminal: one per character but for the
// zodiac glyphs U+2648..U+2653, which terminals draw two columns wide (their
// East Asian width is "wide").
std::size_t DisplayWidth(std::string_view utf8);

// `text` broken at spaces into lines of at most `columns` (DisplayWidth); a
// word longer than that stands on a line of its own.
std::vector<std::string> WrapWords(const std::string& text, std::size_t columns);

// The aspects of the ten planets as a triangle: a row for each planet from
// the Moon, a column for each up to Neptune, in each cell the aspect and its
// orb in degrees and minutes ("Sq 2°27", or "□ 2°27" with glyphs), then what
// the abbreviations mean and the orbs allowed. Lines of at most 79 columns.
std::string AspectGridText(const detail::ChartRecord& record, SignStyle signs);

// One record as readable text, `number` counted from 1.
std::string ChartText(const detail::ChartRecord& record, std::size_t number, std::size_t count,
                      const TextOptions& options);

// One line of a damage report (no line end) in the language of `texts`: one
// fault of `library`, or the overlong texts of one record (or of the header)
// together, as DamageLines groups them.
std::string DamageText(std::span<const VlbDamage> damage, const VlbReader& library, const VlbdumpTexts& texts);

// The faults of `damage` in the lines of a report, in their order.
std::vector<std::span<const VlbDamage>> DamageLines(std::span<const VlbDamage> damage);

}  // namespace dat2vlb
