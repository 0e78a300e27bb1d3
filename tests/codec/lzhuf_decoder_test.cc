#include "codec/lzhuf_decoder.h"

#include <gtest/gtest.h>

#include "support/lzhuf_bits.h"

#include <string>
#include <vector>

namespace korvant {
namespace {

std::string Decode(const std::vector<uint8_t>& stream, int32_t length) {
  std::vector<uint8_t> out = DecodeInMemory(stream, length);
  return std::string(out.begin(), out.end());
}

const std::string kAAAB = AaabBits();

TEST(LzhufDecoderTest, HandWrittenStreams) {
  struct Case { const char* what; std::string bits; std::string expected; };
  const std::vector<Case> cases = {
      {"literals only", kAAAB, "AAAB"},
      {"a first match reaches into the starting spaces",
       StartCode(MatchSymbol(3)) + DistanceCode(100) + StartCode('X'), "   X"},
      // After 'q' the leaf of length 60 sits where 'q' started.
      {"the longest match far back into the spaces",
       StartCode('q') + StartCode('q') + DistanceCode(4035), "q" + std::string(60, ' ')},
      // Distance 0 repeats the last byte.
      {"distance 0, length 60", StartCode('x') + StartCode('x') + DistanceCode(0), std::string(61, 'x')},
  };
  for (const Case& c : cases) {
    int32_t length = static_cast<int32_t>(c.expected.size());
    EXPECT_EQ(Decode(Bytes(c.bits), length), c.expected) << c.what;
    // Neither the unused bits of the last byte nor filler behind it change anything.
    std::vector<uint8_t> filled = Bytes(c.bits, '1');
    filled.insert(filled.end(), {0xFF, 0x00, 0xA5});
    EXPECT_EQ(Decode(filled, length), c.expected) << c.what << ", with filler";
  }
}

TEST(LzhufDecoderTest, DistanceTables) {
  struct Case { unsigned index, high, length; };
  for (const Case& c : std::vector<Case>{{0, 0, 3}, {31, 0, 3}, {32, 1, 4}, {79, 3, 4},
                                         {80, 4, 5}, {143, 11, 5}, {144, 12, 6}, {191, 23, 6},
                                         {192, 24, 7}, {239, 47, 7}, {240, 48, 8}, {255, 63, 8}}) {
    EXPECT_EQ(kDistanceHigh[c.index], c.high) << c.index;
    EXPECT_EQ(kDistanceCodeLength[c.index], c.length) << c.index;
  }
}

TEST(LzhufDecoderTest, NeverProducesMoreThanAsked) {
  std::vector<uint8_t> stream = Bytes(kAAAB);
  for (int32_t length : {0, 1, 2, 4}) {
    EXPECT_EQ(Decode(stream, length), std::string("AAAB").substr(0, static_cast<std::size_t>(length)));
  }
  EXPECT_EQ(Decode(stream, -5), "");
  // A match that runs past the end is cut: 61 bytes asked, 1 + 60 available, 30 asked.
  std::vector<uint8_t> run = Bytes(StartCode('x') + StartCode('x') + DistanceCode(0));
  EXPECT_EQ(Decode(run, 30), std::string(30, 'x'));
}

// Hooks that hand out a stream in pieces of a chosen size and record every call.
class RecordingHooks : public DecodeHooks {
 public:
  RecordingHooks(std::vector<uint8_t> stream, std::size_t piece) : stream_(std::move(stream)), piece_(piece) {}
  std::size_t ReadInput(uint8_t* buffer, std::size_t capacity) override {
    asked.push_back(capacity);
    std::size_t n = std::min({capacity, piece_, stream_.size() - read_});
    std::copy_n(stream_.begin() + static_cast<std::ptrdiff_t>(read_), n, buffer);
    read_ += n;
    return n;
  }
  void WriteOutput(const uint8_t* data, std::size_t count) override {
    written.push_back(count);
    output.append(reinterpret_cast<const char*>(data), count);
    if (abort_after_writes != 0 && written.size() == abort_after_writes) aborted = true;
  }
  bool Aborted() const override { return aborted; }

  std::vector<std::size_t> asked, written;
  std::string output;
  std::size_t abort_after_writes = 0;
  bool aborted = false;

 private:
  std::vector<uint8_t> stream_;
  std::size_t piece_;
  std::size_t read_ = 0;
};

// Every byte pattern is a stream; 100000 bytes of output use up all 9000 of these.
std::vector<uint8_t> ArbitraryStream() {
  std::vector<uint8_t> stream(9000);
  uint32_t x = 12345;
  for (uint8_t& b : stream) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  return stream;
}

TEST(LzhufDecoderTest, MovesInputAndOutputIn4096BytePiecesWithinTheCompressedLength) {
  RecordingHooks hooks(ArbitraryStream(), 4096);
  LzhufDecoder decoder;
  // Only 5000 of the 9000 bytes belong to the item.
  EXPECT_TRUE(decoder.DecodeItem(5000, 100000, hooks));
  std::vector<std::size_t> pieces(24, 4096);
  pieces.push_back(100000 - 24 * 4096);
  EXPECT_EQ(hooks.written, pieces);
  EXPECT_EQ(hooks.asked, (std::vector<std::size_t>{4096, 904}));
}

TEST(LzhufDecoderTest, ShortPiecesFromTheSourceDecodeTheSame) {
  RecordingHooks whole(ArbitraryStream(), 4096), dribble(ArbitraryStream(), 7);
  LzhufDecoder decoder;
  decoder.DecodeItem(9000, 100000, whole);
  decoder.DecodeItem(9000, 100000, dribble);
  EXPECT_EQ(dribble.output, whole.output);
  EXPECT_EQ(dribble.asked.back(), 9000u % 7);
}

TEST(LzhufDecoderTest, AnEmptyItemAsksForNothing) {
  RecordingHooks hooks(ArbitraryStream(), 4096);
  LzhufDecoder decoder;
  EXPECT_TRUE(decoder.DecodeItem(0, 0, hooks));
  EXPECT_TRUE(decoder.DecodeItem(9000, 0, hooks));
  EXPECT_TRUE(hooks.asked.empty());
  EXPECT_TRUE(hooks.written.empty());
}

TEST(LzhufDecoderTest, AbortStopsReadingAndDelivering) {
  RecordingHooks hooks(ArbitraryStream(), 100);
  hooks.abort_after_writes = 1;
  LzhufDecoder decoder;
  EXPECT_FALSE(decoder.DecodeItem(9000, 10000, hooks));
  std::size_t reads = hooks.asked.size();
  EXPECT_EQ(hooks.written, std::vector<std::size_t>{4096});
  EXPECT_LT(reads * 100, 9000u);  // the rest of the input was never asked for
}

TEST(LzhufDecoderTest, ALongArbitraryStreamDecodesAsItAlwaysHas) {
  // 150000 bytes of noise read as a stream (then zero bits): 160000 codes up to 15 bits
  // long, swaps at every level, eight rebuilds of the tree, matches at every distance. The
  // digest of its output was taken from the plain bit-by-bit decoder.
  std::vector<uint8_t> stream(150000);
  uint32_t x = 777;
  for (uint8_t& b : stream) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  std::vector<uint8_t> out = DecodeInMemory(stream, 1000000);
  ASSERT_EQ(out.size(), 1000000u);
  uint64_t digest = 14695981039346656037u;  // FNV-1a
  for (uint8_t b : out) digest = (digest ^ b) * 1099511628211u;
  EXPECT_EQ(digest, 0x73cab4cd0d131f5eu);
}

TEST(LzhufDecoderTest, TwoItemsInARowDecodeIndependently) {
  // The second item matches into the ring right away: it must see spaces, not 'A's.
  std::vector<uint8_t> first = Bytes(kAAAB);
  std::vector<uint8_t> second = Bytes(StartCode(MatchSymbol(4)) + DistanceCode(0));
  LzhufDecoder decoder;
  std::vector<uint8_t> out;
  MemoryDecodeHooks first_hooks(first, out);
  decoder.DecodeItem(static_cast<int32_t>(first.size()), 4, first_hooks);
  MemoryDecodeHooks second_hooks(second, out);
  decoder.DecodeItem(static_cast<int32_t>(second.size()), 4, second_hooks);
  EXPECT_EQ(std::string(out.begin(), out.end()), "AAAB    ");
}

}  // namespace
}  // namespace korvant
