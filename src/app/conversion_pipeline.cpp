#include "app/conversion_pipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "bodies/ephemeris_files.h"
#include "platform/process.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::SerializeRecord;
using detail::SharedEphemerisFiles;

namespace {

// The window: charts read and not yet taken, per computing thread. It lets
// the computing threads go on while the taker is busy elsewhere (it cuts an
// old library to its header while the first charts are computed) or waits
// for a core. Each chart in flight holds 4.6 KB, made when first needed: 64 a
// thread keep a long run within a megabyte or two of a short one (on 4
// threads under Wine, 256 a thread made 200,000 lines take 2.7 MB more than
// 2,000). Before the reading was bounded by the claims, the window was also
// how far the reader ran ahead, and on a machine loaded two or three times
// over 256 a thread was much faster than 32 (100,000 lines on 15 threads,
// 2.1-2.3 s against 4.4-4.5 s); now the reader stays within
// kChartsReadAheadPerThread of the claims, and 64 and 256 run as fast on
// 100,000 lines when no old library is cut (best of 6 by turns, load 13:
// 0.381 and 0.367 s).
constexpr std::size_t kChartsPerThread = 64;
// The moments of a chart (its bodies are computed at one or two) that share
// one look at the ephemeris directories: a few dozen charts.
constexpr int kMomentsPerFileCheck = 64;
// A computing thread claims up to this many charts at a time.
constexpr std::uint64_t kChartsPerClaim = 8;
// The reader reads at most this many charts per computing thread ahead of
// those claimed: enough that the threads find work while the reader waits
// for a core, few enough that the slots in use stay few (each is several
// kilobytes that the reader would otherwise have to make and fill first).
constexpr std::size_t kChartsReadAheadPerThread = 32;
// The slots of the window are made this many at a time.
constexpr std::size_t kSlotsPerBlock = 16;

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

// The job as NextChart filled it for a PrepareChart: only the line and what
// its reading found; the rest as a new job has it.
void ClearAllButTheReading(ChartJob& job) {
  std::string line = std::move(job.line);
  const unsigned long lineNumber = job.lineNumber;
  const LineProblems lineProblems = job.lineProblems;
  job = ChartJob{};
  job.line = std::move(line);
  job.lineNumber = lineNumber;
  job.lineProblems = lineProblems;
}

void ComputeWithSettings(RecordCalculator& calculator, Slot& slot, const RunWideSettings& before) {
  calculator.runWide = before;
  slot.before = before;
  Compute(calculator, slot.job);
  slot.after = calculator.runWide;
}

// Every chart on the calling thread, one after the other.
bool ConvertOnThisThread(const PipelineSettings& settings, const NextChart& next, const TakeChart& take) {
  if (settings.beforeTaking && !settings.beforeTaking()) return false;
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

// Lets threads sleep until a condition on atomics holds, and wakes them,
// without a lock on the way of the thread that makes the condition hold while
// no thread sleeps (the common case of a busy run). The condition is read
// and made true with sequentially consistent operations: a thread that comes
// to sleep either sees it true or is seen by the waking thread.
class Sleepers {
 public:
  template <typename Ready>
  void SleepUntil(Ready ready) {
    if (ready()) return;
    std::unique_lock lock(mutex_);
    sleeping_.fetch_add(1);
    wakeUp_.wait(lock, ready);
    sleeping_.fetch_sub(1);
  }
  // After the condition may have become true: wakes at most `count`
  // sleeping threads.
  void Wake(unsigned count = 1) {
    const unsigned sleeping = sleeping_.load();
    if (sleeping == 0) return;
    // Taking the lock orders the wake-up after a sleeper's last look at the
    // condition.
    { std::lock_guard lock(mutex_); }
    if (count >= sleeping) {
      wakeUp_.notify_all();
    } else {
      for (unsigned i = 0; i < count; ++i) wakeUp_.notify_one();
    }
  }
  void WakeAll() { Wake(std::numeric_limits<unsigned>::max()); }

 private:
  std::mutex mutex_;
  std::condition_variable wakeUp_;
  std::atomic<unsigned> sleeping_{0};
};

// A value of its own cache line, so that the threads writing one of them do
// not slow the threads reading another.
template <typename T>
struct alignas(64) OwnLine {
  std::atomic<T> value;
};

// A reading thread fills the slots of the window in input order, the
// computing threads claim them in that order, prepare and compute them, and
// the calling thread takes them in that order once computed. Charts are
// counted by sequence numbers from 0. Each side says how far it has come in
// an atomic counter of its own (read, claimed, taken) and a chart's own flag
// says it is computed, so that no lock is taken while the threads have work:
// a thread sleeps only when it waits for another, and is woken only when it
// sleeps. A computing thread claims a share of the charts waiting (at most
// eight) by a compare and swap. The reader stays a little ahead of the claims
// and the window bounds how far the computation runs ahead of the taking.
//
// 10,000 lines on 15 threads before this form, with one lock taken by every
// side for every few charts: the computing threads spent 30% of their time
// waiting for it and the run 47% more CPU time than one thread; the reader
// spent most of its time making new slots. After: 5% more CPU time than one
// thread, and the run 0.063 s -> 0.049 s (best of 15, one thread 0.389 s).
class ParallelConversion {
 public:
  ParallelConversion(const PipelineSettings& settings, const NextChart& next, const TakeChart& take)
      : settings_(settings),
        next_(next),
        take_(take),
        window_(ChartsInFlight(settings.threads)),
        readAhead_(settings.threads * kChartsReadAheadPerThread),
        inFlight_(window_),
        computingThreads_(settings.threads) {}
  bool Run();

 private:
  Slot& SlotOf(std::uint64_t sequence) { return *inFlight_[sequence % window_]; }
  void ReadCharts();
  // Waits until chart `next` may be read; false when the run stops.
  bool WaitForRoom(std::uint64_t next);
  // A slot for the reader to fill: the one taken last, else a new one.
  Slot& FreeSlot();
  void ComputeCharts();
  // Claims the next charts: false at the end of the input or when the run
  // stops.
  bool Claim(std::uint64_t& first, std::uint64_t& end);
  // The best guess for the settings of the charts not yet taken: those the
  // taker has in force.
  void GuessSettings(RunWideSettings& settings, std::uint64_t& version);
  // Starts computing thread `index`, which starts those after it.
  void StartComputing(std::size_t index);
  bool TakeCharts();
  // Waits until chart `sequence` is computed: false when the input ended
  // before it.
  bool WaitUntilComputed(std::uint64_t sequence);
  void Stop();

  const PipelineSettings& settings_;
  const NextChart& next_;
  const TakeChart& take_;
  const std::size_t window_;     // charts read and not yet taken, at most
  const std::size_t readAhead_;  // charts read and not yet claimed, at most
  // The slots are made by the reader when it needs more, a block at a time,
  // so that a run costs the memory of the charts it has in flight, not that
  // of the whole window. A slot taken goes back to the reader (freed_), which
  // uses the last one freed first: its memory is still in the caches.
  std::vector<std::unique_ptr<Slot[]>> blocks_;  // the reader's
  std::vector<Slot*> spare_;                     // the reader's
  std::mutex freedMutex_;
  std::vector<Slot*> freed_;  // guarded by freedMutex_
  // The slot of chart n is inFlight_[n modulo the window], set by the reader
  // before it tells that n is read.
  std::vector<Slot*> inFlight_;
  const std::shared_ptr<SharedEphemerisFiles> sharedFiles_ = std::make_shared<SharedEphemerisFiles>();

  OwnLine<std::uint64_t> read_{0};     // charts read: the slots before it are filled
  OwnLine<std::uint64_t> claimed_{0};  // charts claimed for computation
  OwnLine<std::uint64_t> taken_{0};    // charts taken: their slots are free again
  // The chart the taker sleeps for (kNone: it does not).
  OwnLine<std::uint64_t> takerWaitsFor_{kNone};
  std::thread readingThread_;
  std::vector<std::thread> computingThreads_;  // index 2i+1 and 2i+2 started by index i

  std::atomic<bool> inputEnded_{false};
  std::atomic<bool> stopping_{false};
  // The charts taken and the charts claimed that the reader sleeps for
  // (kNone: it does not).
  OwnLine<std::uint64_t> readerWaitsForTaken_{kNone};
  OwnLine<std::uint64_t> readerWaitsForClaimed_{kNone};
  Sleepers readerWakeUp_, computingWakeUp_, takerWakeUp_;

  // The settings in force after the last chart taken, changed (rarely) by the
  // taker under the lock; the version tells the computing threads to look.
  std::mutex inForceMutex_;
  RunWideSettings inForce_;
  std::atomic<std::uint64_t> inForceVersion_{0};

  static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
};

Slot& ParallelConversion::FreeSlot() {
  if (spare_.empty()) {
    std::lock_guard lock(freedMutex_);
    spare_.swap(freed_);
  }
  if (spare_.empty()) {
    auto& block = blocks_.emplace_back(std::make_unique<Slot[]>(kSlotsPerBlock));
    for (std::size_t i = kSlotsPerBlock; i-- > 0;) spare_.push_back(&block[i]);
  }
  Slot* const slot = spare_.back();
  spare_.pop_back();
  return *slot;
}

bool ParallelConversion::WaitForRoom(std::uint64_t next) {
  const std::uint64_t taken = taken_.value.load();
  const std::uint64_t claimed = claimed_.value.load();
  const bool windowFull = next >= taken + window_;     // the taker is behind
  const bool farAhead = next >= claimed + readAhead_;  // the computing threads have enough to do
  if (!windowFull && !farAhead) return !stopping_.load(std::memory_order_relaxed);
  // The reader sleeps until a quarter of what stopped it is free again.
  const std::uint64_t takenAt = windowFull ? next + window_ / 4 + 1 - window_ : 0;
  const std::uint64_t claimedAt = farAhead ? next + readAhead_ / 4 + 1 - readAhead_ : 0;
  if (windowFull) readerWaitsForTaken_.value.store(takenAt);
  if (farAhead) readerWaitsForClaimed_.value.store(claimedAt);
  readerWakeUp_.SleepUntil(
      [&] { return stopping_.load() || (taken_.value.load() >= takenAt && claimed_.value.load() >= claimedAt); });
  readerWaitsForTaken_.value.store(kNone);
  readerWaitsForClaimed_.value.store(kNone);
  return !stopping_.load();
}

void ParallelConversion::ReadCharts() {
  for (std::uint64_t next = 0;; ++next) {
    if (!WaitForRoom(next)) return;
    // The slot is the reader's alone until read_ passes it.
    Slot& slot = FreeSlot();
    if (settings_.prepare) {
      // Only what NextChart fills: the computing thread clears the rest.
      slot.job.line.clear();
      slot.job.lineNumber = 0;
      slot.job.lineProblems = {};
    } else {
      slot.job = ChartJob{};
    }
    if (!next_(slot.job)) break;
    slot.computed.store(false, std::memory_order_relaxed);
    inFlight_[next % window_] = &slot;
    read_.value.store(next + 1);
    // Every line read is handed on at once (a pipe may pause after it); a
    // thread sleeps only when it has nothing to do, so this costs a store.
    computingWakeUp_.Wake();
  }
  inputEnded_.store(true);
  computingWakeUp_.WakeAll();
  if (takerWaitsFor_.value.load() != kNone) takerWakeUp_.WakeAll();
}

bool ParallelConversion::Claim(std::uint64_t& first, std::uint64_t& end) {
  first = claimed_.value.load();
  for (;;) {
    const std::uint64_t read = read_.value.load();
    if (stopping_.load(std::memory_order_relaxed)) return false;
    if (first < read) {
      // A share of what is waiting, so that every thread gets work and the
      // threads meet at the counter once every few charts.
      end = first + std::clamp<std::uint64_t>((read - first) / settings_.threads, 1, kChartsPerClaim);
      if (claimed_.value.compare_exchange_weak(first, end)) {
        const std::uint64_t readerWaitsFor = readerWaitsForClaimed_.value.load();
        if (first < readerWaitsFor && readerWaitsFor <= end) readerWakeUp_.Wake();
        return true;
      }
      continue;  // another thread claimed first: `first` is what it left
    }
    if (inputEnded_.load() && first >= read_.value.load()) return false;
    computingWakeUp_.SleepUntil(
        [&] { return stopping_.load() || claimed_.value.load() < read_.value.load() || inputEnded_.load(); });
    first = claimed_.value.load();
  }
}

void ParallelConversion::GuessSettings(RunWideSettings& settings, std::uint64_t& version) {
  if (inForceVersion_.load(std::memory_order_acquire) == version) return;
  std::lock_guard lock(inForceMutex_);
  settings = inForce_;
  version = inForceVersion_.load(std::memory_order_relaxed);
}

void ParallelConversion::ComputeCharts() {
  const std::unique_ptr<RecordCalculator> calculator = NewRecordCalculator(settings_, sharedFiles_);
  RunWideSettings inForce;
  std::uint64_t inForceVersion = 0;
  std::uint64_t first = 0;
  std::uint64_t end = 0;
  while (Claim(first, end)) {
    GuessSettings(inForce, inForceVersion);
    // The charts of a claim follow one another: each begins with the
    // settings the one before it ended with.
    RunWideSettings settings = inForce;
    for (std::uint64_t sequence = first; sequence < end; ++sequence) {
      Slot& slot = SlotOf(sequence);
      if (settings_.prepare) {
        ClearAllButTheReading(slot.job);
        settings_.prepare(slot.job);
      } else {
        if (!slot.asRead) slot.asRead = std::make_unique<ChartRecord>();
        *slot.asRead = slot.job.record;
      }
      ComputeWithSettings(*calculator, slot, settings);
      settings = slot.after;
      slot.computed.store(true);
      if (takerWaitsFor_.value.load() == sequence) takerWakeUp_.WakeAll();
    }
  }
}

bool ParallelConversion::WaitUntilComputed(std::uint64_t sequence) {
  const auto ready = [&] {
    if (sequence < read_.value.load()) return SlotOf(sequence).computed.load();
    return inputEnded_.load() && sequence >= read_.value.load();
  };
  if (!ready()) {
    takerWaitsFor_.value.store(sequence);
    takerWakeUp_.SleepUntil(ready);
    takerWaitsFor_.value.store(kNone);
  }
  return sequence < read_.value.load();
}

bool ParallelConversion::TakeCharts() {
  std::unique_ptr<RecordCalculator> ownCalculator;  // for a chart computed again
  RunWideSettings inForce;
  for (std::uint64_t sequence = 0;; ++sequence) {
    taken_.value.store(sequence);  // every chart before this one
    if (sequence == readerWaitsForTaken_.value.load()) readerWakeUp_.Wake();
    if (!WaitUntilComputed(sequence)) return true;  // every chart of the input taken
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
    if (!(slot.after == inForce)) {
      inForce = slot.after;
      std::lock_guard lock(inForceMutex_);
      inForce_ = inForce;
      inForceVersion_.fetch_add(1, std::memory_order_release);
    }
    if (!take_(slot.job)) return false;
    std::lock_guard lock(freedMutex_);
    freed_.push_back(&slot);
  }
}

void ParallelConversion::Stop() {
  stopping_.store(true);
  readerWakeUp_.WakeAll();
  computingWakeUp_.WakeAll();
  takerWakeUp_.WakeAll();
}

void ParallelConversion::StartComputing(std::size_t index) {
  if (index >= computingThreads_.size()) return;
  computingThreads_[index] = std::thread([this, index] {
    // Every thread starts two more, so that the last one starts after a few
    // thread starts instead of after all of them, and the calling thread
    // is free to take the first charts.
    try {
      StartComputing(2 * index + 1);
      StartComputing(2 * index + 2);
    } catch (const std::system_error&) {
      // No more threads: the charts are computed by those that run.
    }
    // After the threads it starts, which would take on its priority: the
    // reader and the taker, which every computing thread waits for in the
    // end, come first when the cores are all busy.
    detail::platform::LowerThisThreadsPriority();
    ComputeCharts();
  });
}

bool ParallelConversion::Run() {
  // Stops and joins the threads however the taking ends: a computing thread
  // after the one that started it (which has then set its std::thread).
  struct Joiner {
    ParallelConversion& conversion;
    ~Joiner() {
      conversion.Stop();
      if (conversion.readingThread_.joinable()) conversion.readingThread_.join();
      for (std::thread& thread : conversion.computingThreads_) {
        if (thread.joinable()) thread.join();
      }
    }
  } joiner{*this};
  readingThread_ = std::thread([this] { ReadCharts(); });
  StartComputing(0);
  if (settings_.beforeTaking && !settings_.beforeTaking()) return false;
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
