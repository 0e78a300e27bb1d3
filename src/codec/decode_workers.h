#pragma once
// Decoders on threads of their own, for items whose compressed bytes are held in memory.
// The items are handed over in a line; the workers decode them from the front of the line
// on, each into a buffer of its own, and the owner takes them back from the front, in the
// order they were handed over. While the owner waits for the first item, it decodes the
// next item that no worker has begun itself, so that no processor idles while work waits.
//
// Only the owner's thread calls the operations. Every item handed over and not yet dropped
// holds its compressed and its decoded bytes: the owner bounds how many there are.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "codec/lzhuf_decoder.h"

namespace korvant {

class DecodeWorkers {
 public:
  // `workers` threads beside the owner's, started with the first item; fewer when the host
  // gives no more threads (with none at all, the owner decodes every item itself).
  explicit DecodeWorkers(int workers);
  // Stops the decoding of the items not yet dropped and ends the threads.
  ~DecodeWorkers();
  DecodeWorkers(const DecodeWorkers&) = delete;
  DecodeWorkers& operator=(const DecodeWorkers&) = delete;

  // Hands over an item: its compressed bytes, to be decoded into `unpacked_length` bytes.
  void Add(std::vector<uint8_t> stream, int32_t unpacked_length);
  // The decoded bytes of the first item not yet dropped, once they are all there.
  std::span<const uint8_t> First();
  // Forgets the first item, decoded or not; a decoding under way stops.
  void DropFirst();

  // Items handed over and not yet dropped, and the bytes they hold (compressed and decoded).
  std::size_t items() const { return count_; }
  int64_t bytes() const { return bytes_; }

 private:
  struct Item {
    enum State { kWaiting, kDecoding, kDone };
    std::vector<uint8_t> stream;
    int32_t unpacked_length = 0;
    // Allocated when the item is handed over, so that decoding allocates nothing.
    std::unique_ptr<uint8_t[]> output;
    State state = kWaiting;           // under mutex_
    std::atomic<bool> dropped{false};  // tells a decoding under way to stop
  };

  void StartThreads();
  void Run(LzhufDecoder& decoder);
  // The first item in line that nobody decodes yet; nullptr when there is none.
  Item* FirstWaiting();
  // Decodes `item` on the calling thread, with mutex_ held by `lock` on entry and on return.
  void Decode(Item& item, LzhufDecoder& decoder, std::unique_lock<std::mutex>& lock);

  int workers_wanted_;
  bool started_ = false;
  std::size_t count_ = 0;
  int64_t bytes_ = 0;
  // One per worker and one for the owner; made on the owner's thread.
  std::vector<std::unique_ptr<LzhufDecoder>> decoders_;
  std::vector<std::thread> threads_;

  std::mutex mutex_;
  std::condition_variable waiting_work_;  // an item waits, or the workers are to end
  std::condition_variable item_done_;
  std::deque<std::unique_ptr<Item>> line_;  // under mutex_
  bool stopping_ = false;                   // under mutex_
};

}  // namespace korvant
