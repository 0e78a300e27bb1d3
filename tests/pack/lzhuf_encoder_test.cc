/*
 * Tests the LZHUF encoder of pack/lzhuf_encoder.h by encoding inputs and decoding them back with
 * DecodeInMemory, using seeded input builders so every run sees the same bytes. It pins the exact
 * bits of a 61-byte run and of "AAAB", and it checks that an empty input gives an empty stream. It
 * round-trips shaped inputs with the default options and with a greedy parse, and then sweeps 24
 * seeded sizes.
 */
#include "pack/lzhuf_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "package/lzhuf_decoder.h"
#include "support/lzhuf_bits.h"

namespace korvant {
namespace {

using Data = std::vector<uint8_t>;

Data FromText(std::string_view text) { return Data(text.begin(), text.end()); }

// The decoder is given the input's length as an int32_t, so inputs must stay below 2^31 bytes.
Data RoundTrip(const Data& input, const EncoderOptions& options = {}) {
  Data stream = LzhufEncode(input, options);
  return DecodeInMemory(stream, static_cast<int32_t>(input.size()));
}

// Bytes are drawn below `alphabet`, which must lie between 1 and 256.
Data Random(std::size_t size, unsigned alphabet, uint32_t seed) {
  std::mt19937 random(seed);
  Data data(size);
  for (uint8_t& b : data) b = static_cast<uint8_t>(random() % alphabet);
  return data;
}

// Each byte repeats the one `period` back, with period 4096 or 4097 sitting at the two sides of
// the window the case names refer to.
Data Periodic(std::size_t size, std::size_t period) {
  Data base = Random(period, 256, 3);
  Data data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = base[i % period];
  return data;
}

// The word sequence is fixed by seed 11, so text of any size is a prefix of longer text.
Data Text(std::size_t size) {
  static const char* kWords[] = {"instalace ", "soubor ", "disketa ", "adresar ", "blok ",
                                 "  ", "\r\n", "KORVANT ", "program ", "data "};
  std::mt19937 random(11);
  std::string text;
  while (text.size() < size) text += kWords[random() % 10];
  text.resize(size);
  return FromText(text);
}

TEST(LzhufEncoderTest, WritesTheCodesOfTheStartingTree) {
  // A run: a literal, then the longest match at distance 0.
  EXPECT_EQ(LzhufEncode(FromText(std::string(61, 'x'))),
            Bytes(StartCode('x') + StartCode('x') + DistanceCode(0)));
  EXPECT_EQ(LzhufEncode(FromText("AAAB")), Bytes(AaabBits()));
  EXPECT_TRUE(LzhufEncode({}).empty());
}

TEST(LzhufEncoderTest, RoundTripsShapedInputs) {
  struct Case { const char* what; Data data; };
  Data all_bytes(256);
  for (int i = 0; i < 256; ++i) all_bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
  // Unlike the sweep below, these cases choose the sizes and repeat distances on purpose.
  const std::vector<Case> cases = {
      {"one byte", FromText("Z")},
      {"two bytes", FromText("ab")},
      {"spaces matched into the starting ring", FromText("      spaces first      ")},
      {"a run one longer than a match", FromText(std::string(61, 'r'))},
      {"a long run", Data(100000, 0)},
      {"every byte value", all_bytes},
      {"repeats just inside the window", Periodic(30000, 4096)},
      {"repeats just outside the window", Periodic(30000, 4097)},
      {"incompressible", Random(70000, 256, 1)},
      {"small alphabet", Random(70000, 3, 2)},
      // About 40000 symbols per rebuild of the tree at most; this makes several.
      {"text through several rebuilds", Text(600000)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundTrip(c.data), c.data) << c.what;
    // Each case also runs under a greedy parse with 8 as the options' second field, so a failure
    // shows which parse broke.
    EXPECT_EQ(RoundTrip(c.data, {EncoderOptions::Parse::kGreedy, 8}), c.data) << c.what << ", greedy";
  }
}

TEST(LzhufEncoderTest, RoundTripsASeededSweepOfSizes) {
  std::mt19937 random(2024);
  std::size_t total = 0;
  for (int i = 0; i < 24; ++i) {
    // Sizes spread over 0 to 512 KiB, most of them small, and one of 2 MiB.
    std::size_t size = static_cast<std::size_t>(std::exp2(random() % 1900 / 100.0)) - 1;
    if (i == 23) size = 2 << 20;
    Data data = i % 3 == 0 ? Random(size, 1 + random() % 256, random())
                           : (i % 3 == 1 ? Text(size) : Periodic(size, 1 + random() % 5000));
    EXPECT_EQ(RoundTrip(data), data) << "case " << i << ", " << size << " bytes";
    total += size;
  }
  // The 2 MiB case alone reaches the bound, so this holds only if the others add bytes.
  EXPECT_GT(total, std::size_t{2} << 20);
}

}  // namespace
}  // namespace korvant
