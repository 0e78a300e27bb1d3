#include "engine/output_writer.h"

#include <system_error>

#include "dos/dos_services.h"

namespace korvant {
namespace {

// A batch goes over when it holds about an output buffer of bytes or the operations of a
// few dozen small files; while this many batches wait, the unpacking waits.
constexpr std::size_t kBatchBytes = 64 * 1024;
constexpr std::size_t kBatchOperations = 96;
constexpr std::size_t kMostBatchesWaiting = 3;
constexpr std::size_t kBatchesToWake = 2;

}  // namespace

OutputWriter::OutputWriter(DosServices& dos, bool behind) : dos_(dos), behind_(behind) {}

OutputWriter::~OutputWriter() {
  Drain();
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  handed_over_.notify_one();
  thread_.join();
}

bool OutputWriter::BehindPays() { return std::thread::hardware_concurrency() > 1; }

void OutputWriter::Create(const std::string& path) { Add(Operation{Operation::kCreate, path, {}}, 0); }

void OutputWriter::Write(std::vector<uint8_t>&& bytes) {
  std::size_t size = bytes.size();
  Add(Operation{Operation::kWrite, {}, std::move(bytes)}, size);
}

void OutputWriter::Patch(int64_t offset, std::string bytes) {
  std::size_t size = bytes.size();
  Operation patch{Operation::kPatch, std::move(bytes), {}};
  patch.offset = offset;
  Add(std::move(patch), size);
}

void OutputWriter::Finish(uint32_t date_time, uint8_t attributes, std::string relative_name) {
  Operation finish{Operation::kFinish, std::move(relative_name), {}};
  finish.date_time = date_time;
  finish.attributes = attributes;
  Add(std::move(finish), 0);
}

void OutputWriter::CloseUnfinished() { Add(Operation{Operation::kClose, {}, {}}, 0); }

std::vector<uint8_t> OutputWriter::SpareBuffer() {
  if (spares_.empty()) {
    std::vector<uint8_t> buffer;
    buffer.reserve(kBatchBytes);
    return buffer;
  }
  std::vector<uint8_t> buffer = std::move(spares_.back());
  spares_.pop_back();
  return buffer;
}

void OutputWriter::Add(Operation operation, std::size_t bytes) {
  batch_.push_back(std::move(operation));
  batch_bytes_ += bytes;
  if (!behind_ || batch_bytes_ >= kBatchBytes || batch_.size() >= kBatchOperations) HandOver();
}

void OutputWriter::HandOver() {
  if (batch_.empty()) return;
  if (!behind_) {
    for (Operation& operation : batch_) CarryOut(operation);
    BatchDone(batch_);
  } else {
    std::unique_lock lock(mutex_);
    batch_done_.wait(lock, [this] { return queue_.size() < kMostBatchesWaiting; });
    queue_.push_back(std::move(batch_));
    // A sleeping writer is woken once a second batch waits (or by Drain): waking costs the
    // host more than writing a batch of small files.
    bool wake = queue_.size() >= kBatchesToWake;
    lock.unlock();
    if (wake) handed_over_.notify_one();
    if (!thread_.joinable()) StartThread();
  }
  batch_.clear();
  batch_bytes_ = 0;
  std::lock_guard lock(mutex_);
  for (auto& buffer : returned_) spares_.push_back(std::move(buffer));
  returned_.clear();
}

void OutputWriter::StartThread() {
  try {
    thread_ = std::thread(&OutputWriter::Run, this);
  } catch (const std::system_error&) {
    // The host gives no more threads: from now on each operation is carried out when it is
    // handed over, beginning with those that wait.
    behind_ = false;
    std::deque<Batch> waiting;
    {
      std::lock_guard lock(mutex_);
      waiting.swap(queue_);
    }
    for (Batch& batch : waiting) {
      for (Operation& operation : batch) CarryOut(operation);
      std::lock_guard lock(mutex_);
      BatchDone(batch);
    }
  }
}

const OutputWriter::Failure& OutputWriter::Drain() {
  HandOver();
  if (behind_) {
    handed_over_.notify_one();
    std::unique_lock lock(mutex_);
    batch_done_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }
  return failure_;
}

std::vector<std::string> OutputWriter::TakeFinished() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  names.swap(finished_);
  return names;
}

void OutputWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    handed_over_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    Batch batch = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    for (Operation& operation : batch) CarryOut(operation);
    lock.lock();
    BatchDone(batch);
    busy_ = false;
    batch_done_.notify_all();
  }
}

void OutputWriter::BatchDone(Batch& batch) {
  for (Operation& operation : batch) {
    if (operation.kind == Operation::kWrite) {
      operation.bytes.clear();
      returned_.push_back(std::move(operation.bytes));
    } else if (operation.file_finished) {
      finished_.push_back(std::move(operation.text));
    }
  }
}

void OutputWriter::CarryOut(Operation& operation) {
  if (failed()) return;  // nothing after the file that failed
  try {
    CarryOutOperation(operation);
  } catch (...) {
    Fail(Failure::kThrown, std::current_exception());
  }
}

void OutputWriter::CarryOutOperation(Operation& operation) {
  switch (operation.kind) {
    case Operation::kCreate:
      path_ = std::move(operation.text);
      file_ = dos_.CreateClearingReadOnly(path_);
      if (!file_.is_open()) Fail(Failure::kCannotCreate);
      break;
    case Operation::kWrite: {
      auto size = static_cast<int32_t>(operation.bytes.size());
      if (file_.Write(operation.bytes.data(), size) != size) Fail(Failure::kWriteError);
      break;
    }
    case Operation::kPatch: {
      auto size = static_cast<int32_t>(operation.text.size());
      if (!file_.Seek(operation.offset) || file_.Write(operation.text.data(), size) != size) {
        Fail(Failure::kWriteError);
      }
      break;
    }
    case Operation::kFinish:
      // Errors of the time stamp and the attributes are of no consequence.
      file_.SetDateTime(operation.date_time);
      if (!file_.Close()) {
        Fail(Failure::kWriteError);
        break;
      }
      dos_.SetAttributes(path_, operation.attributes);
      operation.file_finished = true;
      break;
    case Operation::kClose:
      file_.Close();
      break;
  }
}

void OutputWriter::Fail(Failure::Kind kind, std::exception_ptr exception) {
  // Nothing here may throw: it may run where an exception was just caught.
  failure_.kind = kind;
  failure_.path.swap(path_);
  failure_.exception = std::move(exception);
  file_ = DosFile();  // what the disk took is in the file
  failed_.store(true, std::memory_order_relaxed);
}

}  // namespace korvant
