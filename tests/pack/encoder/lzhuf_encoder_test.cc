/*
 * Checks the LZHUF encoder by encoding inputs of chosen shapes and decoding them back with
 * DecodeInMemory, which must give the same bytes for every mode in kModes. Random, Periodic, Text
 * and Repeat build the inputs from fixed seeds, so each run sees the same bytes. The tests also
 * pin the exact bits of two small inputs. They show that reading a ByteSource in uneven pieces
 * gives the same stream as encoding from memory, and that a source ending early is reported. They
 * also compare the output sizes of the default and fast options.
 */
#include "pack/encoder/lzhuf_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "codec/lzhuf_decoder.h"
#include "support/lzhuf_bits.h"

namespace korvant {
namespace {

using Data = std::vector<uint8_t>;

Data FromText(std::string_view text) { return Data(text.begin(), text.end()); }

// The length goes to the decoder as an int32_t, so an input must stay below 2^31 bytes; the
// largest used here is 2 MiB.
Data RoundTrip(const Data& input, const EncoderOptions& options = {}) {
  Data stream = LzhufEncode(input, options);
  return DecodeInMemory(stream, static_cast<int32_t>(input.size()));
}

// Each byte is a 32-bit draw taken modulo `alphabet`, so alphabet 3 gives only the values 0, 1 and
// 2. Callers pass 1 to 256, since 0 would divide by zero.
Data Random(std::size_t size, unsigned alphabet, uint32_t seed) {
  std::mt19937 random(seed);
  Data data(size);
  for (uint8_t& b : data) b = static_cast<uint8_t>(random() % alphabet);
  return data;
}

// Every byte equals the one `period` bytes before it. Period 4096 puts each repeat exactly 4096
// back, and period 4097 puts it one byte farther.
Data Periodic(std::size_t size, std::size_t period) {
  Data base = Random(period, 256, 3);
  Data data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = base[i % period];
  return data;
}

// The words come from a generator seeded with 11 and are cut to `size`, so the last word may be
// split. A longer text always begins with a shorter one.
Data Text(std::size_t size) {
  static const char* kWords[] = {"instalace ", "soubor ", "disketa ", "adresar ", "blok ",
                                 "  ", "\r\n", "KORVANT ", "program ", "data "};
  std::mt19937 random(11);
  std::string text;
  while (text.size() < size) text += kWords[random() % 10];
  text.resize(size);
  return FromText(text);
}

// Sixty-one bytes are one literal and the 60-byte longest match. An empty input must give an empty
// stream.
TEST(LzhufEncoderTest, WritesTheCodesOfTheStartingTree) {
  // A run: a literal, then the longest match at distance 0.
  EXPECT_EQ(LzhufEncode(FromText(std::string(61, 'x'))),
            Bytes(StartCode('x') + StartCode('x') + DistanceCode(0)));
  EXPECT_EQ(LzhufEncode(FromText("AAAB")), Bytes(AaabBits()));
  EXPECT_TRUE(LzhufEncode({}).empty());
}

// Pairs options with a name that is printed when a case fails.
struct Mode {
  const char* name;
  EncoderOptions options;
};
// The second field ranges from 2 to 32 across these modes.
const Mode kModes[] = {
    {"default", EncoderOptions{}},
    {"fast", kFastEncoderOptions},
    {"greedy", {EncoderOptions::Parse::kGreedy, 8}},
    {"lazy", {EncoderOptions::Parse::kLazy, 32}},
    {"optimal with short searches", {EncoderOptions::Parse::kOptimal, 2}},
};

// Random bytes, then a stretch of them repeated exactly `repeat` bytes long after `gap`
// other bytes: the repeat lies `gap` + `repeat` bytes back.
Data Repeat(std::size_t repeat, std::size_t gap) {
  Data data = Random(repeat, 256, 5);
  Data between = Random(gap, 256, 6);
  data.insert(data.end(), between.begin(), between.end());
  // The copy takes the first `repeat` bytes, so it lies `gap` + `repeat` back: Repeat(40, 4056)
  // puts it 4096 back and Repeat(40, 4057) 4097 back.
  Data copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(repeat));
  data.insert(data.end(), copy.begin(), copy.end());
  // The closing byte keeps the copy from being the last thing in the input.
  data.push_back('!');
  return data;
}

TEST(LzhufEncoderTest, EveryModeRoundTripsShapedInputs) {
  struct Case { const char* what; Data data; };
  Data all_bytes(256);
  for (int i = 0; i < 256; ++i) all_bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
  const std::vector<Case> cases = {
      {"nothing", {}},
      {"one byte", FromText("Z")},
      {"two bytes", FromText("ab")},
      {"spaces matched into the starting ring", FromText("      spaces first      ")},
      {"a run one longer than a match", FromText(std::string(61, 'r'))},
      {"a long run", Data(100000, 0)},
      {"every byte value", all_bytes},
      {"every byte value twice", [&] { Data d = all_bytes; d.insert(d.end(), all_bytes.begin(), all_bytes.end()); return d; }()},
      {"a repeat of exactly the longest match", Repeat(60, 100)},
      {"a repeat one longer than the longest match", Repeat(61, 100)},
      {"a repeat at the farthest distance", Repeat(40, 4096 - 40)},
      {"a repeat one beyond the farthest distance", Repeat(40, 4097 - 40)},
      {"repeats just inside the window", Periodic(30000, 4096)},
      {"repeats just outside the window", Periodic(30000, 4097)},
      {"incompressible", Random(70000, 256, 1)},
      {"small alphabet", Random(70000, 3, 2)},
      // About 40000 symbols per rebuild of the tree at most; this makes a few.
      {"text through rebuilds", Text(300000)},
  };
  // Every mode meets every case, and a failure names both.
  for (const Mode& mode : kModes) {
    for (const Case& c : cases) {
      EXPECT_EQ(RoundTrip(c.data, mode.options), c.data) << c.what << ", " << mode.name;
    }
  }
}

// Gives its bytes a few at a time, as a file or pipe may.
class TrickleSource : public ByteSource {
 public:
  // Keeps a reference to `data`, so the vector must outlive the source. `given` caps how many
  // bytes it ever hands out.
  TrickleSource(const Data& data, std::size_t given) : data_(data), given_(given) {}
  std::size_t Read(std::span<uint8_t> buffer) override {
    // Pieces run from 1000 to 1006 bytes, never more than the buffer or what is left. After 2012
    // bytes read, the cap is 1000 + 2012 % 7 = 1003.
    std::size_t n = std::min({buffer.size(), data_.size() - read_, std::size_t{1000} + read_ % 7});
    // Once `given` bytes are out, this yields 0 and the source reads as ended. The inner min keeps
    // the unsigned subtraction from going below zero.
    n = std::min(n, given_ - std::min(given_, read_));
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(read_), n, buffer.begin());
    read_ += n;
    return n;
  }

 private:
  const Data& data_;
  std::size_t given_;
  std::size_t read_ = 0;
};

TEST(LzhufEncoderTest, ReadingInPiecesGivesTheSameStream) {
  // Far longer than what the encoder holds at once, with repeats across its pieces.
  Data data = Text(400000);
  Data noise = Random(100000, 256, 9);
  // The random stretch at 150000 offers few matches, and the text on both sides repeats across it.
  data.insert(data.begin() + 150000, noise.begin(), noise.end());
  for (const Mode& mode : kModes) {
    TrickleSource source(data, data.size());
    // It starts true, so the check below proves the encoder clears it when every byte arrives.
    bool source_short = true;
    EXPECT_EQ(LzhufEncode(source, data.size(), mode.options, source_short), LzhufEncode(data, mode.options))
        << mode.name;
    EXPECT_FALSE(source_short) << mode.name;
  }
  // The source gives only 200000 of the bytes announced, and source_short must report that.
  TrickleSource cut(data, 200000);
  bool source_short = false;
  LzhufEncode(cut, data.size(), {}, source_short);
  EXPECT_TRUE(source_short);
}

TEST(LzhufEncoderTest, TheDefaultModeCodesTighterThanTheFastOne) {
  // Text with matches of every length and distance: the parse by cost wins over lazy
  // matching by a clear margin, and both beat the bytes by far.
  Data text = Text(300000);
  std::size_t fast = LzhufEncode(text, kFastEncoderOptions).size();
  std::size_t tight = LzhufEncode(text).size();
  // Default must be more than 1 percent smaller: with fast at 100000 bytes, it must come in below
  // 99000.
  EXPECT_LT(tight, fast - fast / 100);
  EXPECT_LT(fast, text.size() / 3);
}

TEST(LzhufEncoderTest, RoundTripsASeededSweepOfSizes) {
  std::mt19937 random(2024);
  std::size_t total = 0;
  for (int i = 0; i < 24; ++i) {
    // Sizes spread over 0 to 512 KiB, most of them small, and one of 2 MiB.
    std::size_t size = static_cast<std::size_t>(std::exp2(random() % 1900 / 100.0)) - 1;
    if (i == 23) size = 2 << 20;
    // Cases rotate through random bytes with a drawn alphabet and seed, text, and periodic data
    // with a period of 1 to 5000.
    Data data = i % 3 == 0 ? Random(size, 1 + random() % 256, random())
                           : (i % 3 == 1 ? Text(size) : Periodic(size, 1 + random() % 5000));
    EXPECT_EQ(RoundTrip(data), data) << "case " << i << ", " << size << " bytes";
    if (i % 2 == 0) {
      EXPECT_EQ(RoundTrip(data, kFastEncoderOptions), data) << "case " << i << ", " << size << " bytes, fast";
    }
    total += size;
  }
  // The 2 MiB case alone reaches the bound, so this holds only if the other cases add at least one
  // byte.
  EXPECT_GT(total, std::size_t{2} << 20);
}

}  // namespace
}  // namespace korvant
