// The chart wheel of a record as one self-contained SVG document: no fonts,
// scripts or images from elsewhere (glyphs are paths; the few words are in
// the generic sans-serif font every renderer has).
//
// For scripts: the centre of the wheel is the centre of the viewBox; each
// point has a <circle class="point-mark"> at its exact longitude with
// data-point (its name as vlbdump prints it) and data-longitude (the stored
// longitude in degrees); each cusp line has class="cusp" and data-cusp 1..12;
// each aspect line class="aspect", data-aspect (conjunction, sextile, square,
// trine, opposition), data-from and data-to (point names). The angles' labels
// are <g class="angle-label" data-angle="AC"> (MC, DC, IC), the other cusps'
// degrees <g class="cusp-label" data-cusp="N">, the positions are in
// <g class="legend"> and the aspect grid in <g class="aspect-grid">. The root
// element has a viewBox and no size, so that it fills a window or a page.
#pragma once

#include <cstddef>
#include <string>

#include "library/chart_record.h"

namespace dat2vlb {

// The drawing's size and the wheel's place in it.
inline constexpr double kWheelViewWidth = 1800.0;
inline constexpr double kWheelViewHeight = 1160.0;
inline constexpr double kWheelCentreX = kWheelViewWidth / 2.0;
inline constexpr double kWheelCentreY = kWheelViewHeight / 2.0;

// Record `number` of a library of `count` records, as an SVG document (UTF-8).
std::string ChartWheelSvg(const detail::ChartRecord& record, std::size_t number, std::size_t count);

}  // namespace dat2vlb
