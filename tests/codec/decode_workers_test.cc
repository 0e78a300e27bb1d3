#include "codec/decode_workers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/encoder/lzhuf_encoder.h"
#include "pack/written_package.h"

namespace korvant {
namespace {

using testing::NoisyBytes;

struct Sample {
  std::string data;
  std::vector<uint8_t> stream;
};

// Items of every size that matters: empty, shorter than a piece, a piece exactly, many
// pieces; text that packs well and noise that does not.
std::vector<Sample> Samples() {
  std::vector<Sample> samples;
  std::string text;
  for (int i = 0; text.size() < 90000; ++i) text += "line " + std::to_string(i) + " of a text\r\n";
  const std::size_t sizes[] = {0, 1, 100, 4095, 4096, 4097, 20000, 90000};
  uint32_t seed = 1;
  for (std::size_t size : sizes) {
    for (bool noisy : {false, true}) {
      std::string data = noisy ? NoisyBytes(size, ++seed) : text.substr(0, size);
      auto bytes = std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size());
      samples.push_back({data, LzhufEncode(bytes)});
    }
  }
  return samples;
}

std::string Text(std::span<const uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Whatever the number of workers and however far ahead items are handed over, each comes
// back whole, in the order it was handed over.
TEST(DecodeWorkersTest, ItemsComeBackInTheirOrder) {
  const std::vector<Sample> samples = Samples();
  for (int workers : {0, 1, 3, 7}) {
    for (std::size_t ahead : {1u, 4u, 16u}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(ahead) + " ahead");
      DecodeWorkers decoders(workers);
      std::size_t added = 0;
      for (int round = 0; round < 3; ++round) {
        for (std::size_t taken = 0; taken < samples.size(); ++taken) {
          while (added < samples.size() * (round + 1) && decoders.items() < ahead) {
            const Sample& sample = samples[added++ % samples.size()];
            decoders.Add(sample.stream, static_cast<int32_t>(sample.data.size()));
          }
          EXPECT_EQ(Text(decoders.First()), samples[taken].data) << taken;
          decoders.DropFirst();
        }
      }
      EXPECT_EQ(decoders.items(), 0u);
      EXPECT_EQ(decoders.bytes(), 0);
    }
  }
}

// Items dropped without being taken, waiting or in the middle of their decoding, leave
// the later ones as they are; items left over when the workers go are simply forgotten.
TEST(DecodeWorkersTest, DroppedItemsLeaveTheOthersWhole) {
  const std::vector<Sample> samples = Samples();
  for (int workers : {0, 1, 3}) {
    SCOPED_TRACE(workers);
    DecodeWorkers decoders(workers);
    for (const Sample& sample : samples) decoders.Add(sample.stream, static_cast<int32_t>(sample.data.size()));
    int64_t held = 0;
    for (const Sample& sample : samples) held += static_cast<int64_t>(sample.stream.size() + sample.data.size());
    EXPECT_EQ(decoders.items(), samples.size());
    EXPECT_EQ(decoders.bytes(), held);
    for (std::size_t i = 0; i < samples.size() - 2; ++i) {
      if (i % 3 == 0) {
        EXPECT_EQ(Text(decoders.First()), samples[i].data) << i;
      }
      decoders.DropFirst();
    }
    EXPECT_EQ(decoders.items(), 2u);
  }
}

}  // namespace
}  // namespace korvant
