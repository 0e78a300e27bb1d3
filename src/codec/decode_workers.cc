/*
 * Add queues an item and starts the workers with the first one. Each worker in Run takes the first
 * waiting item under the mutex, decodes it with the lock released and marks it done. First waits
 * for the front item and decodes waiting items itself meanwhile. DropFirst flags the front item,
 * waits out any decoding of it and frees it. The dropped flag, read by the hooks after each piece,
 * is how DropFirst and the destructor cut a decoding short.
 */
#include "codec/decode_workers.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace korvant {
namespace {

// The item's compressed bytes from memory, its decoded bytes into its buffer.
class ItemHooks : public DecodeHooks {
 public:
  ItemHooks(std::span<const uint8_t> stream, uint8_t* output, const std::atomic<bool>& dropped)
      : stream_(stream), output_(output), dropped_(dropped) {}
  std::size_t ReadInput(uint8_t* buffer, std::size_t capacity) override {
    std::size_t count = std::min(capacity, stream_.size() - read_);
    std::memcpy(buffer, stream_.data() + read_, count);
    read_ += count;
    return count;
  }
  // The buffer holds unpacked_length bytes and the decoder never delivers more, so no bound is
  // checked.
  void WriteOutput(const uint8_t* data, std::size_t count) override {
    std::memcpy(output_ + written_, data, count);
    written_ += count;
  }
  bool Aborted() const override { return dropped_.load(std::memory_order_relaxed); }

 private:
  std::span<const uint8_t> stream_;
  uint8_t* output_;
  const std::atomic<bool>& dropped_;
  std::size_t read_ = 0;
  std::size_t written_ = 0;
};

}  // namespace

// The owner's decoder is made first, so decoders_.front() is always the owner's; a negative count
// becomes zero workers.
DecodeWorkers::DecodeWorkers(int workers) : workers_wanted_(std::max(workers, 0)) {
  decoders_.push_back(std::make_unique<LzhufDecoder>());
}

DecodeWorkers::~DecodeWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Dropping every item makes decodings under way stop at their next piece, so the joins do not
    // wait for whole items.
    for (auto& item : line_) item->dropped.store(true, std::memory_order_relaxed);
  }
  waiting_work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void DecodeWorkers::Add(std::vector<uint8_t> stream, int32_t unpacked_length) {
  auto item = std::make_unique<Item>();
  // A negative length becomes an empty buffer: -5 gives 0.
  std::size_t length = static_cast<std::size_t>(std::max(unpacked_length, 0));
  item->output = std::make_unique_for_overwrite<uint8_t[]>(length);
  item->unpacked_length = static_cast<int32_t>(length);
  // Taken before the move empties stream; 1000 compressed and 4096 decoded bytes hold 5096.
  const auto held = static_cast<int64_t>(stream.size() + length);
  item->stream = std::move(stream);
  {
    std::lock_guard lock(mutex_);
    line_.push_back(std::move(item));
  }
  // Only the owner's thread touches these counters, so they stay outside the mutex.
  ++count_;
  bytes_ += held;
  if (!started_) StartThreads();
  waiting_work_.notify_one();
}

void DecodeWorkers::StartThreads() {
  started_ = true;
  for (int i = 0; i < workers_wanted_; ++i) {
    try {
      decoders_.push_back(std::make_unique<LzhufDecoder>());
      // The unique_ptr keeps each decoder at a fixed address while decoders_ grows.
      threads_.emplace_back(&DecodeWorkers::Run, this, std::ref(*decoders_.back()));
    } catch (const std::system_error&) {
      break;  // the host gives no more threads: those there are do the work
    }
  }
}

std::span<const uint8_t> DecodeWorkers::First() {
  std::unique_lock lock(mutex_);
  Item& first = *line_.front();
  // Needs an item in line. The owner decodes any waiting item, not only the front, and sleeps only
  // when every item is taken.
  while (first.state != Item::kDone) {
    if (Item* waiting = FirstWaiting()) {
      Decode(*waiting, *decoders_.front(), lock);
    } else {
      item_done_.wait(lock);
    }
  }
  return {first.output.get(), static_cast<std::size_t>(first.unpacked_length)};
}

void DecodeWorkers::DropFirst() {
  std::unique_ptr<Item> first;
  {
    std::unique_lock lock(mutex_);
    Item& item = *line_.front();
    item.dropped.store(true, std::memory_order_relaxed);
    // A waiting item is removed undecoded; the lock keeps workers from picking it meanwhile.
    item_done_.wait(lock, [&item] { return item.state != Item::kDecoding; });
    first = std::move(line_.front());
    line_.pop_front();
  }
  --count_;
  bytes_ -= static_cast<int64_t>(first->stream.size()) + first->unpacked_length;
}

void DecodeWorkers::Run(LzhufDecoder& decoder) {
  std::unique_lock lock(mutex_);
  for (;;) {
    Item* item = nullptr;
    // The predicate picks the item as it checks.
    waiting_work_.wait(lock, [&] { return stopping_ || (item = FirstWaiting()) != nullptr; });
    // Stopping wins over waiting items, so the line is not drained.
    if (stopping_) return;
    Decode(*item, decoder, lock);
    item_done_.notify_all();
  }
}

DecodeWorkers::Item* DecodeWorkers::FirstWaiting() {
  for (auto& item : line_) {
    if (item->state == Item::kWaiting) return item.get();
  }
  return nullptr;
}

void DecodeWorkers::Decode(Item& item, LzhufDecoder& decoder, std::unique_lock<std::mutex>& lock) {
  // kDecoding under the lock keeps others off the item; it stays in line, since DropFirst waits
  // for this state to end.
  item.state = Item::kDecoding;
  lock.unlock();
  ItemHooks hooks(item.stream, item.output.get(), item.dropped);
  decoder.DecodeItem(static_cast<int32_t>(item.stream.size()), item.unpacked_length, hooks);
  lock.lock();
  item.state = Item::kDone;
}

}  // namespace korvant
