// Unpacking a block through the installer's own steps, compared with the decoder alone on
// the same items. The block holds both corpora of bench_corpus.h twice: each as one large
// file, and each cut into files of 4 KiB in a subdirectory (4096 small files in all).
//
//   BM_DecodeItems  every item of the block decoded in memory, the bytes thrown away
//   BM_UnpackBlock  the block's stream read from the package volume and every file written
//                   into a directory, with a progress sink and the abort check after each
//                   piece, as the installer runs it without its screen: /over_existing:0 into
//                   an empty directory, /over_existing:1 over the files already there
//
// MB=.../s counts unpacked bytes (10^6 per second of the process's CPU time, the host's own
// work for its system calls and the writing thread included). The wall-clock time is what
// the user waits: with a second processor free, the files are written while the decoding
// goes on; on a busy machine it comes near the CPU time. Compare both. Run them side by
// side, repeated and interleaved, and compare the medians:
//
//   build/release/unpack_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//   (one command line)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_corpus.h"
#include "discarding_hooks.h"
#include "engine/block_unpacker.h"
#include "pack/encoder/lzhuf_encoder.h"
#include "pack/writer/package_writer.h"
#include "package/block_header.h"
#include "codec/lzhuf_decoder.h"
#include "package/package_header.h"
#include "package/package_reader.h"
#include "startup/messages.h"
#include "startup/startup_state.h"
#include "startup/user_prompts.h"
#include "startup/command_line.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using bench::Corpus;
using bench::Data;
using bench::DiscardingHooks;

constexpr std::size_t kSmallFileSize = 4096;

std::string Text(const Data& data, std::size_t from, std::size_t count) {
  return std::string(reinterpret_cast<const char*>(data.data()) + from, count);
}

// The block's files in stream order, without the subdirectory commands.
std::vector<std::string> BlockFiles() {
  std::vector<std::string> files;
  for (int kind : {0, 1}) {
    const Data& corpus = Corpus(kind);
    files.push_back(Text(corpus, 0, corpus.size()));
    for (std::size_t from = 0; from < corpus.size(); from += kSmallFileSize) {
      files.push_back(Text(corpus, from, std::min(kSmallFileSize, corpus.size() - from)));
    }
  }
  return files;
}

PackageModel BlockModelOfCorpora() {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Corpora";
  block.name = "CORPORA";
  block.target_dir = "C:\\OUT";
  std::vector<std::string> files = BlockFiles();
  std::size_t next = 0;
  for (const char* kind : {"TXT", "BIN"}) {
    block.stream.push_back(PackedFile{std::string("LARGE.") + kind, 0x20, 0, files[next++], std::nullopt});
    block.stream.push_back(EnterSubdir{std::string("SMALL") + kind});
    std::size_t count = (Corpus(kind[0] == 'T' ? 0 : 1).size() + kSmallFileSize - 1) / kSmallFileSize;
    for (std::size_t i = 0; i < count; ++i) {
      // Appended piece by piece: GCC's release build warns falsely on "F" + std::string.
      std::string name = "F";
      name += std::to_string(i);
      name += '.';
      name += kind;
      block.stream.push_back(PackedFile{name, 0x20, 0, files[next++], std::nullopt});
    }
    block.stream.push_back(LeaveSubdir{});
  }
  return model;
}

int64_t UnpackedBytes() {
  int64_t total = 0;
  for (const std::string& file : BlockFiles()) total += static_cast<int64_t>(file.size());
  return total;
}

// A directory with the package in "a" and the installed files in "c", made once.
struct Setup {
  fs::path root;
  Setup() {
    root = fs::temp_directory_path() / ("korvant-unpack-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "a");
    fs::create_directories(root / "c");
    std::string error;
    if (!WritePackage(BlockModelOfCorpora(), root / "a", error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  ~Setup() {
    std::error_code error;
    fs::remove_all(root, error);
  }
};

const Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// Shows nothing and never stops, as a sink outside the installer's screen would.
class CountingDisplay : public UnpackDisplay {
 public:
  void ShowHistory(const std::string&) override { ++updates; }
  void ShowFileLine(const std::string&) override { ++updates; }
  void ShowBlockBar(const std::string&) override { ++updates; }
  bool AbortRequested() override {
    ++checks;
    return false;
  }
  int64_t updates = 0;
  int64_t checks = 0;
};

void SetFigures(benchmark::State& state, int64_t unpacked) {
  state.counters["MB"] =
      benchmark::Counter(static_cast<double>(unpacked) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// One unpacking of the block into C:\OUT, as the installer's run does it without a screen.
bool UnpackOnce(const DriveMap& drives, CountingDisplay& display) {
  DosServices dos(drives);
  StartupState startup;
  Messages messages;
  PackageHeader package;
  BlockHeader block;
  RunState run;
  NoScreenPrompts prompts;
  SilentPackagePrompts package_prompts;
  PackageReader reader{startup, dos, package_prompts};
  startup.volume = VolumeNaming{"A:", "SETUP1", "PAK", 1};
  startup.package_open = OpenPackageVolume(startup, dos, VolumePath(startup.volume));
  ReadPackageHead(reader, package, messages.font_kind);
  ReadPackageHeadTail(reader, package, startup, startup.background_picture_length);
  ReadBlockHeader(reader, block, {package, messages.block_texts, startup, startup.external_command});
  DeriveTargetDir(block, nullptr, run.default_drive);
  dos.MakeDir(block.target_dir.str());
  BlockUnpacker unpacker(UnpackParts{reader, block, run, package, {dos, messages, &prompts}}, &display);
  return unpacker.RunToEnd() == cmBlockEnd;
}

// Argument 0: into an empty target, as a first installation (the previous iteration's files
// are removed untimed). Argument 1: over the files of the previous iteration, as a
// reinstallation; the host then also frees the old files' blocks as they are truncated.
void BM_UnpackBlock(benchmark::State& state) {
  const Setup& setup = TheSetup();
  const bool over_existing = state.range(0) != 0;
  DriveMap drives;
  drives.Map('A', setup.root / "a");
  drives.Map('C', setup.root / "c");
  CountingDisplay display;
  if (over_existing && !UnpackOnce(drives, display)) {
    state.SkipWithError("the block was not unpacked to its end");
    return;
  }
  display.checks = 0;
  for (auto _ : state) {
    if (!over_existing) {
      state.PauseTiming();
      fs::remove_all(setup.root / "c");
      fs::create_directories(setup.root / "c");
      state.ResumeTiming();
    }
    if (!UnpackOnce(drives, display)) {
      state.SkipWithError("the block was not unpacked to its end");
      return;
    }
  }
  SetFigures(state, UnpackedBytes());
  state.counters["checks"] = benchmark::Counter(static_cast<double>(display.checks), benchmark::Counter::kAvgIterations);
}

void BM_DecodeItems(benchmark::State& state) {
  struct Item {
    Data stream;
    int32_t length;
  };
  std::vector<Item> items;
  for (const std::string& file : BlockFiles()) {
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    items.push_back({LzhufEncode(bytes), static_cast<int32_t>(file.size())});
  }
  auto decoder = std::make_unique<LzhufDecoder>();
  for (auto _ : state) {
    for (const Item& item : items) {
      DiscardingHooks hooks(item.stream);
      decoder->DecodeItem(static_cast<int32_t>(item.stream.size()), item.length, hooks);
      benchmark::DoNotOptimize(hooks.checksum());
    }
  }
  SetFigures(state, UnpackedBytes());
}

// The files are written on a second thread where the host has a second processor: the
// CPU time is the whole process's.
BENCHMARK(BM_DecodeItems)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackBlock)->ArgName("over_existing")->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvant

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("block: %lld unpacked bytes in %zu files\n", static_cast<long long>(korvant::UnpackedBytes()),
              korvant::BlockFiles().size());
  korvant::TheSetup();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
