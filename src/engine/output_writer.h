#pragma once
// The host side of unpacking files: creating them, writing their bytes, patching, time
// stamps, closing and attributes. Where the host has a second processor, it runs behind the
// decoding on a thread of its own, which takes the host's work (about as much as decoding
// small files costs) off the decoding.
//
// The unpacking hands the operations over in order; the writer carries them out in that
// order, and it is the only one to use the DOS services meanwhile. Catching up (Drain)
// waits until everything handed over is done: the unpacking catches up before it uses the
// DOS services itself, before the user sees a question or a message, and at the end of the
// block, so that every file then stands as far as it was written. The first failure stops
// the writer: nothing after the file that failed is touched, and catching up tells the
// failure, to be reported as if it had just happened.
//
// Memory stays bounded: operations travel in batches of about one output buffer, and the
// unpacking waits while a few batches are still to be done.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dos/dos_file.h"

namespace korvant {

class DosServices;

class OutputWriter {
 public:
  struct Failure {
    // kThrown: an exception (out of memory) left an operation; it is to be thrown again.
    enum Kind { kNone, kCannotCreate, kWriteError, kThrown };
    Kind kind = kNone;
    std::string path;  // the DOS path of the file
    std::exception_ptr exception;
  };

  // `behind`: on a thread of its own; otherwise each operation is carried out when it is
  // handed over.
  OutputWriter(DosServices& dos, bool behind);
  // Carries out what was handed over, then ends the thread.
  ~OutputWriter();
  OutputWriter(const OutputWriter&) = delete;
  OutputWriter& operator=(const OutputWriter&) = delete;

  // Whether writing behind pays on this host.
  static bool BehindPays();

  // Creates the file at `path`, or truncates it after clearing its read-only bit.
  void Create(const std::string& path);
  // Appends `bytes` to the file created last; takes the buffer over.
  void Write(std::vector<uint8_t>&& bytes);
  // Overwrites bytes of the file created last from `offset` on.
  void Patch(int64_t offset, std::string bytes);
  // Sets the time stamp, closes the file, then sets its attributes; `relative_name` comes
  // back from TakeFinished once that is done.
  void Finish(uint32_t date_time, uint8_t attributes, std::string relative_name);
  // Closes the file as far as it was written, without time stamp and attributes.
  void CloseUnfinished();

  // An empty buffer for Write, with room for an output buffer's bytes.
  std::vector<uint8_t> SpareBuffer();

  // True once an operation has failed (it may not have been caught up with yet).
  bool failed() const { return failed_.load(std::memory_order_relaxed); }
  // Waits until every operation handed over is done; the first failure (kNone if none).
  const Failure& Drain();
  // The relative names of the files finished since the last call, in their order.
  std::vector<std::string> TakeFinished();

 private:
  struct Operation {
    enum Kind { kCreate, kWrite, kPatch, kFinish, kClose };
    Kind kind;
    std::string text;  // the path to create, the patch's bytes or the relative name
    std::vector<uint8_t> bytes;
    int64_t offset = 0;
    uint32_t date_time = 0;
    uint8_t attributes = 0;
    bool file_finished = false;  // a kFinish carried out
  };
  using Batch = std::vector<Operation>;

  void Add(Operation operation, std::size_t bytes);
  void HandOver();
  void StartThread();
  void Run();
  // Carries out one operation of the batch on the writer's side; an exception becomes the
  // failure, as the writer's thread must not end with one.
  void CarryOut(Operation& operation);
  void CarryOutOperation(Operation& operation);
  void Fail(Failure::Kind kind, std::exception_ptr exception = nullptr);
  // Takes back the emptied buffers and the finished names of a batch done.
  void BatchDone(Batch& batch);

  DosServices& dos_;
  bool behind_;

  // The unpacking's side only.
  Batch batch_;
  std::size_t batch_bytes_ = 0;
  std::vector<std::vector<uint8_t>> spares_;

  // The writer's side only (while behind: between two catch-ups).
  DosFile file_;
  std::string path_;
  Failure failure_;

  // Shared, under mutex_.
  std::mutex mutex_;
  std::condition_variable handed_over_;  // a batch waits, or the writer is to end
  std::condition_variable batch_done_;
  std::deque<Batch> queue_;
  bool busy_ = false;      // the writer carries out a batch taken from the queue
  bool stopping_ = false;
  std::vector<std::vector<uint8_t>> returned_;
  std::vector<std::string> finished_;
  std::atomic<bool> failed_{false};

  std::thread thread_;  // started with the first batch
};

}  // namespace korvant
