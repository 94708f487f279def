// The charts of a run computed on several threads and handed back one by one
// in input order.
//
// With more than one thread, a reading thread reads the input line by line,
// the computing threads prepare (parse) and compute the charts, each with a
// Calculator of its own (RecordCalculator), and the calling thread takes
// every computed chart in input order (to show its notices and append it to
// the library). A window of charts in flight bounds the memory whatever the size of the input: the
// reading waits while the window is full, and the computation waits while
// the calling thread takes a chart (a message box waiting for a key holds
// back the charts after it). Every line read is handed on at once, so that
// the line of a pipe that then pauses is computed and taken.
//
// The charts come out the same whatever the number of threads. The chart
// computation keeps nothing from one chart to the next that changes a result
// but its run-wide settings (a heliocentric record reduces the point set for
// the rest of the run): a chart that was computed ahead with settings that an
// earlier chart then changed is computed again with the settings in force.
#pragma once

#include <functional>
#include <string>

#include "app/input_parser.h"
#include "mapping/chart_record_mapping.h"
#include "library/chart_record.h"

namespace dat2vlb {

// One chart of the run: the record as read, the switches of its computation,
// the input line it came from and what its reading found, and, once
// computed, the record as stored and what the computation had to tell.
struct ChartJob {
  std::string line;  // the input line as read, for PrepareChart
  detail::ChartRecord record;
  detail::RecordBytes stored{};
  bool computeBodies = true;
  bool computeHouses = true;
  DayMinusOne dayMinusOne = DayMinusOne::kNoDate;
  unsigned long lineNumber = 0;
  LineProblems lineProblems;
  ChartWarnings warnings;
};

// Turns what NextChart filled in (the line as read) into the chart to
// compute, on the computing thread: it may touch nothing but the job. The job
// comes with the line, the line number and the line problems as NextChart
// filled them, the rest as a new job has it. A chart computed a second time
// (an earlier one changed the run-wide settings) is prepared again, with its
// record cleared.
using PrepareChart = std::function<void(ChartJob& job)>;

struct PipelineSettings {
  // Threads that compute charts; 1 computes every chart on the calling
  // thread, one after the other (read, compute, take, then the next line).
  unsigned threads = 1;
  // The ephemeris directory of the program settings, for every chart context.
  std::string ephemerisDirectory;
  HeliocentricPolicy heliocentricPolicy = HeliocentricPolicy::kPerChart;
  // Called for every chart before it is computed (none: the job is computed
  // as NextChart filled it).
  PrepareChart prepare;
  // Called on the calling thread before the first chart is taken, while the
  // other threads already read and compute (none: nothing to do); false ends
  // the run at once, as a take that fails.
  std::function<bool()> beforeTaking;
};

// Fills the next chart of the input (the job comes cleared); false at the end
// of the input. With more than one thread it is called on a reading thread of
// its own, so it must touch nothing but the input and what it fills. With a
// PrepareChart it fills only the line, the line number and the line problems,
// which come cleared (the rest of the job is made anew before PrepareChart,
// on the computing thread).
using NextChart = std::function<bool(ChartJob& job)>;
// Takes a computed chart, on the calling thread; false ends the run at once
// (the charts after it are dropped).
using TakeChart = std::function<bool(ChartJob& job)>;

// Reads every chart with `next`, computes it and hands it to `take` in input
// order. False when `take` ended the run. When it ends the run while the
// input is a pipe that has not delivered the next line, the call returns
// once that line (or the end of the pipe) arrives.
bool ConvertCharts(const PipelineSettings& settings, const NextChart& next, const TakeChart& take);

// The number of charts in flight at most: the window of a run on `threads`
// threads.
std::size_t ChartsInFlight(unsigned threads);

}  // namespace dat2vlb
