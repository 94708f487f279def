#include "app/conversion_pipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bodies/ephemeris_files.h"

namespace dat2vlb {
namespace {

// The window: charts in flight per computing thread. Enough that no thread
// waits for the reading or for the taking of one slow chart, and that the
// computing threads go on while the reader or the taker waits for a core on
// a busy machine (several milliseconds of computation). 100,000 lines on a
// machine loaded two or three times over, the window sizes run by turns:
// 32 charts a thread, 4.4-4.5 s on 15 threads; 128, 3.6-4.0 s; 256, 2.1-2.3 s
// (one thread 4.3-5.0 s in the same minutes).
constexpr std::size_t kChartsPerThread = 256;
// The moments of a chart (its bodies are computed at one or two) that share
// one look at the ephemeris directories: a few dozen charts.
constexpr int kMomentsPerFileCheck = 64;
// A computing thread claims up to this many charts at a time.
constexpr std::uint64_t kChartsPerClaim = 8;
// The reader hands on the lines of a plain file this many at a time, and the
// taker tells how far it has come once per this many charts (each of them
// one taking of the common lock instead of one per chart).
constexpr std::uint64_t kChartsPerHandOver = 8;

// A calculator of the run's records; the calculators of a parallel run share
// `sharedFiles`, so that each ephemeris file is taken in once.
std::unique_ptr<RecordCalculator> NewRecordCalculator(
    const PipelineSettings& settings, const std::shared_ptr<SharedEphemerisFiles>& sharedFiles = nullptr) {
  CalculatorOptions options;
  options.ephemerisDirectory = settings.ephemerisDirectory;
  // A run of many charts looks for changed ephemeris files once per batch of
  // charts, not at every chart.
  auto calculator = std::make_unique<RecordCalculator>(options, sharedFiles, kMomentsPerFileCheck);
  calculator->heliocentricPolicy = settings.heliocentricPolicy;
  return calculator;
}

// Computes the chart and lays out its record as stored, so that the writer
// only has to write it.
void Compute(RecordCalculator& calculator, ChartJob& job) {
  job.warnings = ComputeChart(calculator, job.record, job.computeBodies, job.computeHouses, job.dayMinusOne);
  job.stored = SerializeRecord(job.record);
}

// One chart in flight.
struct Slot {
  ChartJob job;
  // The record before the computation, for a second one, where no
  // PrepareChart can make it again from the line.
  std::unique_ptr<ChartRecord> asRead;
  RunWideSettings before, after;  // the settings the computation began and ended with
  std::atomic<bool> computed{false};
};

void ComputeWithSettings(RecordCalculator& calculator, Slot& slot, const RunWideSettings& before) {
  calculator.runWide = before;
  slot.before = before;
  Compute(calculator, slot.job);
  slot.after = calculator.runWide;
}

// Every chart on the calling thread, one after the other.
bool ConvertOnThisThread(const PipelineSettings& settings, const NextChart& next, const TakeChart& take) {
  const std::unique_ptr<RecordCalculator> calculator = NewRecordCalculator(settings);
  auto job = std::make_unique<ChartJob>();
  for (;;) {
    *job = ChartJob{};
    if (!next(*job)) return true;
    if (settings.prepare) settings.prepare(*job);
    Compute(*calculator, *job);
    if (!take(*job)) return false;
  }
}

// A reading thread fills the slots of the window in input order, the
// computing threads claim them in that order, prepare and compute them, and
// the calling thread takes them in that order once computed. Charts are
// counted by sequence numbers from 0; chart n lives in slot n modulo the
// window. The common lock is taken once per few charts by each side: the
// reader hands on the lines of a plain file eight at a time (a pipe's at
// once), a computing thread claims up to eight charts at a time, and the
// taker takes a computed chart without the lock, telling how far it has come
// once per eight charts. A thread is woken only when it waits for what has
// just happened: the reader once a quarter of the window is free again, an
// idle computing thread when charts were read (a woken thread wakes the next
// one while charts wait), the taker when the chart it waits for is computed.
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
  Slot& SlotOf(std::uint64_t sequence) { return *slots_[sequence % slots_.size()]; }
  void ReadCharts();
  // Under the lock: the charts before `read` are read; an idle computing
  // thread is woken.
  void HandOver(std::uint64_t read);
  void ComputeCharts();
  bool TakeCharts();
  void Stop();
  // Under the lock: is there room for the reader after it waited?
  bool RefillRoom() const { return read_ - taken_ + refill_ <= slots_.size(); }

  const PipelineSettings& settings_;
  const NextChart& next_;
  const TakeChart& take_;
  // Made by the reader when it first fills them, so that a short input
  // costs the memory of its own charts only, not that of the whole window.
  std::vector<std::unique_ptr<Slot>> slots_;
  const std::size_t refill_;  // free slots that wake a waiting reader
  const std::shared_ptr<SharedEphemerisFiles> sharedFiles_ = std::make_shared<SharedEphemerisFiles>();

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
  RunWideSettings inForce_;  // after the last chart taken
};

void ParallelConversion::ReadCharts() {
  const std::uint64_t perHandOver = settings_.inputMayPause ? 1 : kChartsPerHandOver;
  std::uint64_t next = 0;     // the next chart to read; read_ is the last one handed on
  std::uint64_t roomEnd = 0;  // the slots before this one are free for the reader
  for (;;) {
    if (next == roomEnd) {
      std::unique_lock lock(mutex_);
      if (read_ < next) HandOver(next);
      if (next - taken_ == slots_.size()) {
        readerWaiting_ = true;
        slotsFreed_.wait(lock, [&] { return stopping_ || RefillRoom(); });
        readerWaiting_ = false;
      }
      if (stopping_) return;
      roomEnd = taken_ + slots_.size();
    }
    // The slot is the reader's alone until read_ passes it.
    std::unique_ptr<Slot>& made = slots_[next % slots_.size()];
    if (!made) made = std::make_unique<Slot>();
    Slot& slot = *made;
    slot.job = ChartJob{};
    const bool more = next_(slot.job);
    if (more) {
      slot.computed.store(false, std::memory_order_relaxed);
      ++next;
    }
    if (!more || next - read_ >= perHandOver) {
      std::lock_guard lock(mutex_);
      if (read_ < next) HandOver(next);
      if (stopping_) return;
      if (!more) {
        inputEnded_ = true;
        chartRead_.notify_all();
        if (takerWaiting_) chartComputed_.notify_one();
        return;
      }
    }
  }
}

void ParallelConversion::HandOver(std::uint64_t read) {
  read_ = read;
  if (idleThreads_ > 0) chartRead_.notify_one();
}

void ParallelConversion::ComputeCharts() {
  const std::unique_ptr<RecordCalculator> calculator = NewRecordCalculator(settings_, sharedFiles_);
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
      // Charts still wait: the next idle thread takes its share.
      if (claimed_ < read_ && idleThreads_ > 0) chartRead_.notify_one();
      // The best guess for charts not yet taken; the taker computes a chart
      // again if an earlier one changes them.
      settings = inForce_;
    }
    for (std::uint64_t sequence = first; sequence < end; ++sequence) {
      Slot& slot = SlotOf(sequence);
      if (settings_.prepare) {
        settings_.prepare(slot.job);
      } else {
        if (!slot.asRead) slot.asRead = std::make_unique<ChartRecord>();
        *slot.asRead = slot.job.record;
      }
      ComputeWithSettings(*calculator, slot, settings);
      settings = slot.after;
      slot.computed.store(true, std::memory_order_release);
    }
    std::lock_guard lock(mutex_);
    if (takerWaiting_ && takerWaitsFor_ >= first && takerWaitsFor_ < end) chartComputed_.notify_one();
  }
}

bool ParallelConversion::TakeCharts() {
  std::unique_ptr<RecordCalculator> ownCalculator;  // for a chart computed again
  RunWideSettings inForce;
  std::uint64_t knownRead = 0;  // read_ when the taker last looked
  for (std::uint64_t sequence = 0;; ++sequence) {
    const bool computed = sequence < knownRead && SlotOf(sequence).computed.load(std::memory_order_acquire);
    if (!computed || sequence % kChartsPerHandOver == 0) {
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
      knownRead = read_;
      if (sequence >= read_) return true;  // every chart of the input taken
    }
    Slot& slot = SlotOf(sequence);
    if (!(slot.before == inForce)) {
      if (!ownCalculator) ownCalculator = NewRecordCalculator(settings_, sharedFiles_);
      if (settings_.prepare) {
        slot.job.record = ChartRecord{};
        settings_.prepare(slot.job);
      } else {
        slot.job.record = *slot.asRead;
      }
      ComputeWithSettings(*ownCalculator, slot, inForce);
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
