// Decode and encode throughput (MB=.../s, 10^6 bytes of unpacked data per second) and the
// compression ratio (compressed / unpacked) on two corpora made from files of this machine:
// "text" from /usr/share/doc and /usr/share/common-licenses, "binary" from /usr/bin.
// Every run prints the corpus sizes first; compare runs with --benchmark_format=csv.
// bench/codec_compare.sh sets the whole programs beside the -lh1- peers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pack/lzhuf_encoder.h"
#include "package/lzhuf_decoder.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using Data = std::vector<uint8_t>;

constexpr std::size_t kCorpusSize = 8 << 20;

bool IsCompressed(const fs::path& path) {
  static const char* kSkipped[] = {".gz", ".bz2", ".xz", ".zst", ".zip", ".png", ".jpg",
                                   ".gif", ".svgz", ".jar", ".lz"};
  std::string ext = path.extension().string();
  return std::find(std::begin(kSkipped), std::end(kSkipped), ext) != std::end(kSkipped);
}

// Regular files below the roots in name order, concatenated up to kCorpusSize bytes.
Data BuildCorpus(const std::vector<fs::path>& roots) {
  std::vector<fs::path> files;
  for (const fs::path& root : roots) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         it != end; it.increment(error)) {
      if (error) break;
      if (it->is_regular_file(error) && !it->is_symlink(error) && !IsCompressed(it->path())) {
        files.push_back(it->path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  Data corpus;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t take = std::min(bytes.size(), kCorpusSize - corpus.size());
    corpus.insert(corpus.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
    if (corpus.size() == kCorpusSize) break;
  }
  return corpus;
}

const Data& Corpus(int kind) {
  static const Data text = BuildCorpus({"/usr/share/doc", "/usr/share/common-licenses"});
  static const Data binary = BuildCorpus({"/usr/bin"});
  return kind == 0 ? text : binary;
}

const char* CorpusName(int kind) { return kind == 0 ? "text" : "binary"; }

void SetFigures(benchmark::State& state, std::size_t unpacked, std::size_t compressed) {
  state.SetLabel(CorpusName(static_cast<int>(state.range(0))));
  state.counters["MB"] = benchmark::Counter(static_cast<double>(unpacked) * 1e-6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(unpacked);
}

void Encode(benchmark::State& state, EncoderOptions options) {
  const Data& input = Corpus(static_cast<int>(state.range(0)));
  std::size_t compressed = 0;
  for (auto _ : state) {
    Data stream = LzhufEncode(input, options);
    compressed = stream.size();
    benchmark::DoNotOptimize(stream.data());
  }
  SetFigures(state, input.size(), compressed);
}

void BM_EncodeDefault(benchmark::State& state) { Encode(state, {}); }
void BM_EncodeFast(benchmark::State& state) { Encode(state, kFastEncoderOptions); }
void BM_EncodeGreedy(benchmark::State& state) { Encode(state, {EncoderOptions::Parse::kGreedy, 16}); }

// Takes the decoded pieces without keeping them, so that only the decoder is measured.
class DiscardingHooks : public DecodeHooks {
 public:
  explicit DiscardingHooks(const Data& stream) : stream_(stream) {}
  std::size_t ReadInput(uint8_t* buffer, std::size_t capacity) override {
    std::size_t n = std::min(capacity, stream_.size() - read_);
    std::copy_n(stream_.begin() + static_cast<std::ptrdiff_t>(read_), n, buffer);
    read_ += n;
    return n;
  }
  void WriteOutput(const uint8_t* data, std::size_t count) override {
    checksum_ += data[0] + data[count - 1];
  }
  uint64_t checksum() const { return checksum_; }

 private:
  const Data& stream_;
  std::size_t read_ = 0;
  uint64_t checksum_ = 0;
};

void BM_Decode(benchmark::State& state) {
  const Data& input = Corpus(static_cast<int>(state.range(0)));
  const Data stream = LzhufEncode(input);
  if (DecodeInMemory(stream, static_cast<int32_t>(input.size())) != input) {
    state.SkipWithError("the round trip does not give the corpus back");
    return;
  }
  LzhufDecoder decoder;
  for (auto _ : state) {
    DiscardingHooks hooks(stream);
    decoder.DecodeItem(static_cast<int32_t>(stream.size()), static_cast<int32_t>(input.size()), hooks);
    benchmark::DoNotOptimize(hooks.checksum());
  }
  SetFigures(state, input.size(), stream.size());
}

BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeDefault)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeFast)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGreedy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvant

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("corpora: text %zu bytes, binary %zu bytes\n", korvant::Corpus(0).size(),
              korvant::Corpus(1).size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
