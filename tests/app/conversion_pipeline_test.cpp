// The charts of a run computed on several threads come back in input order and
// are the same, byte for byte, as those computed one after the other: for the
// three thousand varied lines of the golden comparison (notices, damaged
// lines) and for what the converter itself never asks for (every house
// system, charts without bodies or houses, heliocentric records, which
// change the point set for every later chart of the run).
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/conversion_pipeline.h"
#include "app/input_parser.h"
#include "support/paths.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::DeserializeRecord;
using detail::kNotComputed;
using detail::RecordBytes;
using detail::SerializeRecord;

namespace {

using testing::FixturePath;
using testing::SourcePath;

std::vector<std::string> VariedLines() {
  std::ifstream input(FixturePath("golden/varied.dat"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(input, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// How a line is turned into a job before it is computed.
using Variant = void (*)(std::size_t index, ChartJob& job);

void AsTheConverterReadsIt(std::size_t, ChartJob&) {}

// Every house-system code, some charts without bodies or houses, and a few
// heliocentric records, the first of them well inside the run.
void OfOtherOrigin(std::size_t index, ChartJob& job) {
  job.record.houseSystem = static_cast<std::uint8_t>(index % 20);
  job.computeBodies = index % 31 != 0;
  job.computeHouses = index % 29 != 0;
  if (index == 1234 || index == 1500 || index == 2999) job.record.heliocentric = 1;
}

// What a run hands back: every record as stored, and the line number and
// warnings of every chart, in the order they were taken.
struct RunOutcome {
  std::vector<RecordBytes> records;
  std::string warnings;
};

// With `prepared` the lines are parsed as the converter parses them: on the
// computing threads (PrepareChart), again for a chart computed a second time.
RunOutcome Convert(unsigned threads, const std::vector<std::string>& lines, Variant variant, bool prepared = false) {
  PipelineSettings settings;
  settings.threads = threads;
  settings.ephemerisDirectory = SourcePath("data");
  settings.heliocentricPolicy = HeliocentricPolicy::kReducesTheRestOfTheRun;  // as the converter
  if (prepared) {
    settings.prepare = [variant](ChartJob& job) {
      job.lineProblems = ParseInputLine(job.line, {}, job.record);
      variant(job.lineNumber - 1, job);
    };
  }
  RunOutcome outcome;
  std::size_t next = 0;
  const bool complete = ConvertCharts(
      settings,
      [&](ChartJob& job) {
        if (next == lines.size()) return false;
        if (prepared) {
          job.line = lines[next];
        } else {
          job.lineProblems = ParseInputLine(lines[next], {}, job.record);
          variant(next, job);
        }
        job.lineNumber = ++next;
        return true;
      },
      [&](ChartJob& job) {
        // The record comes laid out as it is stored.
        if (job.stored != SerializeRecord(job.record)) ADD_FAILURE() << "line " << job.lineNumber;
        outcome.records.push_back(job.stored);
        const ChartWarnings& w = job.warnings;
        outcome.warnings += std::to_string(job.lineNumber) + ":" + std::to_string(w.polarHouseSystem.value_or(0)) +
                            "," + std::to_string(w.polarSystemWithoutCusps.value_or(0)) + "," +
                            (w.vertexInTropics ? "v" : "-") + (job.lineProblems.unreadableDate ? "d" : "-") + "\n";
        return true;
      });
  EXPECT_TRUE(complete);
  return outcome;
}

// The index of the first record that differs, or -1.
long FirstDifferentRecord(const RunOutcome& a, const RunOutcome& b) {
  for (std::size_t i = 0; i < a.records.size() && i < b.records.size(); ++i) {
    if (a.records[i] != b.records[i]) return static_cast<long>(i);
  }
  return a.records.size() == b.records.size() ? -1 : static_cast<long>(std::min(a.records.size(), b.records.size()));
}

struct PipelineCase {
  const char* name;
  Variant variant;
  bool prepared = false;  // parsed on the computing threads
};

void PrintTo(const PipelineCase& c, std::ostream* out) { *out << c.name; }

class SameChartsOnAnyNumberOfThreads : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(SameChartsOnAnyNumberOfThreads, AsOneAfterTheOther) {
  const std::vector<std::string> lines = VariedLines();
  ASSERT_EQ(lines.size(), 3000u);
  // The reference parses every line as it is read, on one thread.
  const RunOutcome serial = Convert(1, lines, GetParam().variant);
  ASSERT_EQ(serial.records.size(), lines.size());
  for (unsigned threads : {1u, 2u, 3u, 8u}) {
    if (threads == 1 && !GetParam().prepared) continue;  // the reference itself
    const RunOutcome parallel = Convert(threads, lines, GetParam().variant, GetParam().prepared);
    EXPECT_EQ(FirstDifferentRecord(parallel, serial), -1) << threads << " threads";
    EXPECT_EQ(parallel.warnings, serial.warnings) << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SameChartsOnAnyNumberOfThreads,
    ::testing::Values(PipelineCase{"AsTheConverterReadsThem", AsTheConverterReadsIt},
                      PipelineCase{"OfOtherOrigin", OfOtherOrigin},
                      PipelineCase{"ParsedOnTheComputingThreads", AsTheConverterReadsIt, true},
                      PipelineCase{"OfOtherOriginParsedOnTheComputingThreads", OfOtherOrigin, true}),
    [](const ::testing::TestParamInfo<PipelineCase>& param) { return std::string(param.param.name); });

// The first heliocentric record reduces the point set for the rest of the run:
// the true node (point 11) of every later chart is not computed, also of the
// charts that other threads had computed ahead with the full set.
TEST(ConversionPipeline, AHeliocentricRecordReducesThePointsOfEveryLaterChart) {
  const std::vector<std::string> lines = VariedLines();
  const RunOutcome parallel = Convert(4, lines, OfOtherOrigin);
  ASSERT_EQ(parallel.records.size(), lines.size());
  // Of the charts with a date whose bodies are computed.
  const auto trueNodeComputed = [&](std::size_t index) {
    const ChartRecord record = DeserializeRecord(parallel.records[index]);
    return record.Day != -1 && index % 31 != 0 && record.points[11].longitude != kNotComputed;
  };
  std::size_t before = 0;
  for (std::size_t i = 0; i < 1234; ++i) before += trueNodeComputed(i) ? 1 : 0;
  EXPECT_GT(before, 1000u);
  for (std::size_t i = 1234; i < lines.size(); ++i) EXPECT_FALSE(trueNodeComputed(i)) << "chart " << i + 1;
}

// However fast the input is read, no more charts are read ahead of the one
// taken than the window holds; the charts are taken in input order.
TEST(ConversionPipeline, TheChartsInFlightStayWithinTheWindow) {
  constexpr unsigned kThreads = 3;
  PipelineSettings settings;
  settings.threads = kThreads;
  settings.ephemerisDirectory = SourcePath("data");
  std::atomic<unsigned long> read{0};
  std::atomic<unsigned long> taken{0};
  std::atomic<unsigned long> mostAhead{0};
  unsigned long nextExpected = 1;
  bool inOrder = true;
  const std::string line =
      "\"Anna\",\"17 Jan 1956\",5,3,\"MSK\",\"-03:00\",\"10:30 am\",\"Moscow\",\"037E35\",\"55N45\"";
  ConvertCharts(
      settings,
      [&](ChartJob& job) {
        if (read == 2000) return false;
        ParseInputLine(line, {}, job.record);
        job.lineNumber = ++read;
        const unsigned long ahead = read - taken;
        if (ahead > mostAhead) mostAhead = ahead;
        return true;
      },
      [&](ChartJob& job) {
        inOrder = inOrder && job.lineNumber == nextExpected++;
        ++taken;
        return true;
      });
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(taken, 2000u);
  EXPECT_LE(mostAhead, ChartsInFlight(kThreads) + 1);
  EXPECT_GT(mostAhead, 1u);  // the threads did work ahead
}

// A take that fails ends the run at once: nothing after it is taken.
TEST(ConversionPipeline, AFailedTakeEndsTheRun) {
  for (unsigned threads : {1u, 4u}) {
    PipelineSettings settings;
    settings.threads = threads;
    unsigned long read = 0;
    unsigned long taken = 0;
    const bool complete = ConvertCharts(
        settings,
        [&](ChartJob& job) {
          job.lineNumber = ++read;
          job.record.Day = -1;  // no moment, no chart: quick
          job.record.midpointDay1 = -1;
          return read <= 100000;
        },
        [&](ChartJob& job) {
          ++taken;
          return job.lineNumber < 10;
        });
    EXPECT_FALSE(complete) << threads;
    EXPECT_EQ(taken, 10u) << threads;
    EXPECT_LE(read, 10 + ChartsInFlight(threads) + 1) << threads;
  }
}

// What comes before the first take runs once, on the calling thread, before
// any chart is taken; when it fails, nothing is taken and the run ends.
TEST(ConversionPipeline, BeforeTakingRunsOnceBeforeTheFirstTakeAndMayEndTheRun) {
  for (unsigned threads : {1u, 4u}) {
    for (const bool succeeds : {true, false}) {
      SCOPED_TRACE(std::to_string(threads) + (succeeds ? " threads, succeeds" : " threads, fails"));
      PipelineSettings settings;
      settings.threads = threads;
      const std::thread::id caller = std::this_thread::get_id();
      int calls = 0;
      unsigned long takenBefore = 0;  // charts taken when it was called
      unsigned long taken = 0;
      settings.beforeTaking = [&] {
        ++calls;
        takenBefore = taken;
        EXPECT_EQ(std::this_thread::get_id(), caller);
        return succeeds;
      };
      unsigned long read = 0;
      const bool complete = ConvertCharts(
          settings,
          [&](ChartJob& job) {
            job.lineNumber = ++read;
            job.record.Day = -1;  // no moment, no chart: quick
            job.record.midpointDay1 = -1;
            return read <= 50;
          },
          [&](ChartJob&) {
            ++taken;
            return true;
          });
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(takenBefore, 0u);
      EXPECT_EQ(complete, succeeds);
      EXPECT_EQ(taken, succeeds ? 50u : 0u);
    }
  }
}

}  // namespace
}  // namespace dat2vlb
