// Unpacking a block through the installer's own steps, compared with the decoder alone on
// the same items. The blocks hold both corpora of bench_corpus.h, cut into files of one
// size (the argument file_size): 4096 and 65536 bytes, or 8 MiB (each corpus one large
// file); file_size 0 is the mixed block, each corpus once as one large file and once cut
// into files of 4 KiB in a subdirectory (4098 files in all).
//
//   BM_DecodeItems  every item of the block decoded in memory on one thread, the bytes
//                   thrown away
//   BM_UnpackBlock  the block's stream read from the package volume and every file written
//                   into a directory, with a progress sink and the abort check after each
//                   piece, as the installer runs it without its screen, with `jobs` items
//                   decoded at once (1, and one per processor): /over_existing:0 into an
//                   empty directory, /over_existing:1 over the files already there
//
// The times are wall-clock times, what the user waits; MB=.../s counts unpacked bytes
// (10^6 per wall-clock second) and cpu=... the process's CPU seconds per iteration (every
// thread's, the host's work for the system calls included). On a busy machine the wall time
// comes near the CPU time. Run them side by side, repeated and interleaved, and compare the
// medians:
//
//   build/release/unpack_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//   (one command line)

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>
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
constexpr std::size_t kMixed = 0;

std::string Text(const Data& data, std::size_t from, std::size_t count) {
  return std::string(reinterpret_cast<const char*>(data.data()) + from, count);
}

struct BlockFile {
  std::string name;
  std::string data;
  bool in_subdir = false;
};

// The block's files in stream order: each corpus in pieces of `file_size` (the last one
// shorter), or for kMixed whole and then in 4 KiB pieces in a subdirectory.
std::vector<BlockFile> BlockFiles(std::size_t file_size) {
  std::vector<BlockFile> files;
  for (int kind : {0, 1}) {
    const Data& corpus = Corpus(kind);
    const std::string ext = kind == 0 ? "TXT" : "BIN";
    if (file_size == kMixed) files.push_back({"LARGE." + ext, Text(corpus, 0, corpus.size())});
    std::size_t piece = file_size == kMixed ? kSmallFileSize : file_size;
    for (std::size_t from = 0; from < corpus.size(); from += piece) {
      // Appended piece by piece: GCC's release build warns falsely on "F" + std::string.
      std::string name = "F";
      name += std::to_string(from / piece);
      name += '.';
      name += ext;
      files.push_back({name, Text(corpus, from, std::min(piece, corpus.size() - from)), file_size == kMixed});
    }
  }
  return files;
}

PackageModel CorporaModel(std::size_t file_size) {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Corpora";
  block.name = "CORPORA";
  block.target_dir = "C:\\OUT";
  bool in_subdir = false;
  for (BlockFile& file : BlockFiles(file_size)) {
    if (file.in_subdir != in_subdir) {
      if (in_subdir) block.stream.push_back(LeaveSubdir{});
      if (file.in_subdir) block.stream.push_back(EnterSubdir{"SMALL" + file.name.substr(file.name.size() - 3)});
      in_subdir = file.in_subdir;
    }
    block.stream.push_back(PackedFile{file.name, 0x20, 0, std::move(file.data), std::nullopt});
  }
  if (in_subdir) block.stream.push_back(LeaveSubdir{});
  return model;
}

int64_t UnpackedBytes() { return static_cast<int64_t>(Corpus(0).size() + Corpus(1).size()); }

int64_t BlockBytes(std::size_t file_size) { return file_size == kMixed ? 2 * UnpackedBytes() : UnpackedBytes(); }

// A directory with the packages in "a<file_size>" and the installed files in "c", made once
// per file size.
struct Setup {
  fs::path root;
  Setup() {
    root = fs::temp_directory_path() / ("korvant-unpack-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "c");
  }
  ~Setup() {
    std::error_code error;
    fs::remove_all(root, error);
  }
  fs::path Package(std::size_t file_size) const {
    fs::path dir = root / ("a" + std::to_string(file_size));
    if (!fs::exists(dir / "SETUP1.PAK")) {
      fs::create_directories(dir);
      std::string error;
      if (!WritePackage(CorporaModel(file_size), dir, error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
    return dir;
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

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void SetFigures(benchmark::State& state, int64_t unpacked, double cpu_seconds) {
  state.counters["MB"] =
      benchmark::Counter(static_cast<double>(unpacked) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["cpu"] = benchmark::Counter(cpu_seconds, benchmark::Counter::kAvgIterations);
}

// One unpacking of the block into C:\OUT, as the installer's run does it without a screen.
bool UnpackOnce(const DriveMap& drives, int jobs, CountingDisplay& display) {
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
  startup.unpack_jobs = jobs;
  startup.package_open = OpenPackageVolume(startup, dos, VolumePath(startup.volume));
  ReadPackageHead(reader, package, messages.font_kind);
  ReadPackageHeadTail(reader, package, startup, startup.background_picture_length);
  ReadBlockHeader(reader, block, {package, messages.block_texts, startup, startup.external_command});
  DeriveTargetDir(block, nullptr, run.default_drive);
  dos.MakeDir(block.target_dir.str());
  BlockUnpacker unpacker(UnpackParts{reader, block, run, package, {dos, messages, &prompts}}, &display);
  return unpacker.RunToEnd() == cmBlockEnd;
}

// file_size: the block (see the top). jobs: items decoded at once. over_existing 0: into an
// empty target, as a first installation (the previous iteration's files are removed
// untimed); 1: over the files of the previous iteration, as a reinstallation, where the host
// also frees the old files' blocks as they are truncated.
void BM_UnpackBlock(benchmark::State& state) {
  const Setup& setup = TheSetup();
  const auto file_size = static_cast<std::size_t>(state.range(0));
  const auto jobs = static_cast<int>(state.range(1));
  const bool over_existing = state.range(2) != 0;
  DriveMap drives;
  drives.Map('A', setup.Package(file_size));
  drives.Map('C', setup.root / "c");
  CountingDisplay display;
  fs::remove_all(setup.root / "c");
  fs::create_directories(setup.root / "c");
  if (over_existing && !UnpackOnce(drives, jobs, display)) {
    state.SkipWithError("the block was not unpacked to its end");
    return;
  }
  display.checks = 0;
  double cpu = 0;
  for (auto _ : state) {
    if (!over_existing) {
      state.PauseTiming();
      fs::remove_all(setup.root / "c");
      fs::create_directories(setup.root / "c");
      state.ResumeTiming();
    }
    double before = ProcessSeconds();
    bool complete = UnpackOnce(drives, jobs, display);
    cpu += ProcessSeconds() - before;
    if (!complete) {
      state.SkipWithError("the block was not unpacked to its end");
      return;
    }
  }
  SetFigures(state, BlockBytes(file_size), cpu);
  state.counters["checks"] = benchmark::Counter(static_cast<double>(display.checks), benchmark::Counter::kAvgIterations);
}

void BM_DecodeItems(benchmark::State& state) {
  struct Item {
    Data stream;
    int32_t length;
  };
  const auto file_size = static_cast<std::size_t>(state.range(0));
  std::vector<Item> items;
  for (const BlockFile& file : BlockFiles(file_size)) {
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(file.data.data()), file.data.size());
    items.push_back({LzhufEncode(bytes), static_cast<int32_t>(file.data.size())});
  }
  auto decoder = std::make_unique<LzhufDecoder>();
  double cpu = 0;
  for (auto _ : state) {
    double before = ProcessSeconds();
    for (const Item& item : items) {
      DiscardingHooks hooks(item.stream);
      decoder->DecodeItem(static_cast<int32_t>(item.stream.size()), item.length, hooks);
      benchmark::DoNotOptimize(hooks.checksum());
    }
    cpu += ProcessSeconds() - before;
  }
  SetFigures(state, BlockBytes(file_size), cpu);
}

int AllCores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

void DecodeArguments(benchmark::internal::Benchmark* bench) {
  bench->ArgName("file_size");
  for (int64_t size : {0, 4096, 65536, 8 << 20}) bench->Arg(size);
}

void UnpackArguments(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"file_size", "jobs", "over_existing"});
  for (int64_t size : {0, 4096, 65536, 8 << 20}) {
    for (int64_t jobs : {1, AllCores()}) bench->Args({size, jobs, 0});
  }
  for (int64_t jobs : {1, AllCores()}) bench->Args({0, jobs, 1});
}

BENCHMARK(BM_DecodeItems)->Apply(DecodeArguments)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackBlock)->Apply(UnpackArguments)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvant

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("corpora: %lld bytes; mixed block: %zu files\n", static_cast<long long>(korvant::UnpackedBytes()),
              korvant::BlockFiles(korvant::kMixed).size());
  korvant::TheSetup();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
