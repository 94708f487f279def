#include "app/conversion_pipeline.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace dat2vlb {
namespace {

// The window: charts in flight per computing thread. Enough that no thread
// waits for the reading or for the taking of one slow chart.
constexpr std::size_t kChartsPerThread = 32;
// A computing thread claims up to this many charts at a time.
constexpr std::uint64_t kChartsPerClaim = 8;

// The run-wide settings of the chart computation that one chart may change
// for the charts after it.
struct RunWideSettings {
  std::bitset<256> pointSet;
  std::uint16_t positionOptions = 0;
  bool operator==(const RunWideSettings&) const = default;
};

RunWideSettings SettingsOf(const ChartState& state) { return {state.pointSet, state.positionOptions}; }

std::unique_ptr<ChartContext> NewChartContext(const PipelineSettings& settings) {
  auto context = std::make_unique<ChartContext>();
  context->bodies.ephemerisDirectorySetting = settings.ephemerisDirectory;
  context->chart.heliocentricPolicy = settings.heliocentricPolicy;
  return context;
}

// Computes the chart and lays out its record as stored, so that the writer
// only has to write it.
void Compute(ChartContext& context, ChartJob& job) {
  job.warnings = ComputeChart(context, job.record, job.computeBodies, job.computeHouses, job.dayMinusOne);
  job.stored = SerializeRecord(job.record);
}

// One chart in flight.
struct Slot {
  ChartJob job;
  ChartRecord asRead;             // the record before the computation, for a second one
  RunWideSettings before, after;  // the settings the computation began and ended with
  std::atomic<bool> computed{false};
};

void ComputeWithSettings(ChartContext& context, Slot& slot, const RunWideSettings& before) {
  context.chart.pointSet = before.pointSet;
  context.chart.positionOptions = before.positionOptions;
  slot.before = before;
  Compute(context, slot.job);
  slot.after = SettingsOf(context.chart);
}

// Every chart on the calling thread, one after the other.
bool ConvertOnThisThread(const PipelineSettings& settings, const NextChart& next, const TakeChart& take) {
  const std::unique_ptr<ChartContext> context = NewChartContext(settings);
  auto job = std::make_unique<ChartJob>();
  for (;;) {
    *job = ChartJob{};
    if (!next(*job)) return true;
    Compute(*context, *job);
    if (!take(*job)) return false;
  }
}

// A reading thread fills the slots of the window in input order, the
// computing threads claim them in that order, and the calling thread takes
// them in that order once computed. Charts are counted by sequence numbers
// from 0; chart n lives in slot n modulo the window. A thread is woken only
// when it waits for what has just happened: the reader once a quarter of the
// window is free again, a computing thread when a chart is read while it is
// idle, the taker when the chart it waits for is computed.
class ParallelConversion {
 public:
  ParallelConversion(const PipelineSettings& settings, const NextChart& next, const TakeChart& take)
      : settings_(settings),
        next_(next),
        take_(take),
        slots_(ChartsInFlight(settings.threads)),
        refill_(std::max<std::size_t>(1, slots_.size() / 4)) {}
  bool Run();

 private:
  Slot& SlotOf(std::uint64_t sequence) { return slots_[sequence % slots_.size()]; }
  void ReadCharts();
  void ComputeCharts();
  bool TakeCharts();
  void Stop();
  // Under the lock: is there room for the reader after it waited?
  bool RefillRoom() const { return read_ - taken_ + refill_ <= slots_.size(); }

  const PipelineSettings& settings_;
  const NextChart& next_;
  const TakeChart& take_;
  std::vector<Slot> slots_;
  const std::size_t refill_;  // free slots that wake a waiting reader

  std::mutex mutex_;
  std::condition_variable slotsFreed_;     // the reader waits for it
  std::condition_variable chartRead_;      // idle computing threads wait for it
  std::condition_variable chartComputed_;  // the taker waits for it (and for the end of the input)
  // Guarded by mutex_:
  std::uint64_t read_ = 0;     // charts read
  std::uint64_t claimed_ = 0;  // charts claimed for computation
  std::uint64_t taken_ = 0;    // charts taken
  bool inputEnded_ = false;
  bool stopping_ = false;
  bool readerWaiting_ = false;
  unsigned idleThreads_ = 0;
  bool takerWaiting_ = false;
  std::uint64_t takerWaitsFor_ = 0;
  RunWideSettings inForce_ = SettingsOf(ChartState{});  // after the last chart taken
};

void ParallelConversion::ReadCharts() {
  for (;;) {
    std::uint64_t sequence = 0;
    {
      std::unique_lock lock(mutex_);
      if (read_ - taken_ == slots_.size()) {
        readerWaiting_ = true;
        slotsFreed_.wait(lock, [&] { return stopping_ || RefillRoom(); });
        readerWaiting_ = false;
      }
      if (stopping_) return;
      sequence = read_;
    }
    // The slot is the reader's alone until read_ passes it.
    Slot& slot = SlotOf(sequence);
    slot.job = ChartJob{};
    const bool more = next_(slot.job);
    if (more) {
      slot.asRead = slot.job.record;
      slot.computed.store(false, std::memory_order_relaxed);
    }
    std::lock_guard lock(mutex_);
    if (!more) {
      inputEnded_ = true;
      chartRead_.notify_all();
      if (takerWaiting_) chartComputed_.notify_one();
      return;
    }
    ++read_;
    if (idleThreads_ > 0) chartRead_.notify_one();
  }
}

void ParallelConversion::ComputeCharts() {
  const std::unique_ptr<ChartContext> context = NewChartContext(settings_);
  for (;;) {
    std::uint64_t first = 0;
    std::uint64_t end = 0;
    RunWideSettings settings;
    {
      std::unique_lock lock(mutex_);
      ++idleThreads_;
      chartRead_.wait(lock, [&] { return stopping_ || claimed_ < read_ || inputEnded_; });
      --idleThreads_;
      if (stopping_ || claimed_ == read_) return;  // the latter only at the end of the input
      // A share of what is waiting, so that every thread gets work and the
      // threads meet at the lock once every few charts.
      const std::uint64_t waiting = read_ - claimed_;
      first = claimed_;
      end = first + std::clamp<std::uint64_t>(waiting / settings_.threads, 1, kChartsPerClaim);
      claimed_ = end;
      // The best guess for charts not yet taken; the taker computes a chart
      // again if an earlier one changes them.
      settings = inForce_;
    }
    for (std::uint64_t sequence = first; sequence < end; ++sequence) {
      Slot& slot = SlotOf(sequence);
      ComputeWithSettings(*context, slot, settings);
      settings = slot.after;
      slot.computed.store(true, std::memory_order_release);
    }
    std::lock_guard lock(mutex_);
    if (takerWaiting_ && takerWaitsFor_ >= first && takerWaitsFor_ < end) chartComputed_.notify_one();
  }
}

bool ParallelConversion::TakeCharts() {
  std::unique_ptr<ChartContext> ownContext;  // for a chart computed again
  RunWideSettings inForce = SettingsOf(ChartState{});
  for (std::uint64_t sequence = 0;; ++sequence) {
    {
      std::unique_lock lock(mutex_);
      taken_ = sequence;  // every chart before this one
      inForce_ = inForce;
      if (readerWaiting_ && RefillRoom()) slotsFreed_.notify_one();
      const auto ready = [&] {
        return sequence < read_ ? SlotOf(sequence).computed.load(std::memory_order_acquire) : inputEnded_;
      };
      if (!ready()) {
        takerWaiting_ = true;
        takerWaitsFor_ = sequence;
        chartComputed_.wait(lock, ready);
        takerWaiting_ = false;
      }
      if (sequence >= read_) return true;  // every chart of the input taken
    }
    Slot& slot = SlotOf(sequence);
    if (!(slot.before == inForce)) {
      if (!ownContext) ownContext = NewChartContext(settings_);
      slot.job.record = slot.asRead;
      ComputeWithSettings(*ownContext, slot, inForce);
    }
    inForce = slot.after;
    if (!take_(slot.job)) return false;
  }
}

void ParallelConversion::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  slotsFreed_.notify_all();
  chartRead_.notify_all();
  chartComputed_.notify_all();
}

bool ParallelConversion::Run() {
  std::vector<std::thread> threads;
  // Stops and joins the threads however the taking ends.
  struct Joiner {
    ParallelConversion& conversion;
    std::vector<std::thread>& threads;
    ~Joiner() {
      conversion.Stop();
      for (std::thread& thread : threads) thread.join();
    }
  } joiner{*this, threads};
  threads.emplace_back([this] { ReadCharts(); });
  for (unsigned i = 0; i < settings_.threads; ++i) threads.emplace_back([this] { ComputeCharts(); });
  return TakeCharts();
}

}  // namespace

std::size_t ChartsInFlight(unsigned threads) { return threads <= 1 ? 1 : threads * kChartsPerThread; }

bool ConvertCharts(const PipelineSettings& settings, const NextChart& next, const TakeChart& take) {
  if (settings.threads <= 1) return ConvertOnThisThread(settings, next, take);
  // Several kilobytes a slot: on the heap.
  auto conversion = std::make_unique<ParallelConversion>(settings, next, take);
  return conversion->Run();
}

}  // namespace dat2vlb
