// The template of a generated file: any text from the package expands over the block log
// without a crash, into at most a few dozen bytes per byte of the text (a "$N" of two
// bytes brings in a directory of at most 67), and "{name}rest" directory references of any
// line resolve to at most 79 bytes.
//
// The input is the template; the log is that of a small installation run.

#include <string>
#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "package/named_entry.h"
#include "system/file_template.h"

namespace korvant::fuzz {
namespace {

BlockLog SmallRun() {
  BlockLog log;
  RecordBlock(log, "ZAKLAD", "C:\\KORVDEMO", true);
  RecordBlock(log, "DOKUM", "C:\\KORVDEMO\\DOKUMENTACE\\VELMI\\DLOUHY\\NAZEV\\ADRESARE\\KTERY\\MA\\67\\ZNAKU", false);
  RecordBlock(log, "", "", true);
  return log;
}

}  // namespace

int FuzzFileTemplate(const uint8_t* data, std::size_t size) {
  static const BlockLog log = SmallRun();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ExpandedTemplate expanded = ExpandTemplate(text, log, "START.BAT");
  FuzzCheck(expanded.bytes.size() <= 40 * size, "a template grows by at most a directory per marker");
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    CountedString<79> resolved = ResolveDirReference(line, log, log.size());
    FuzzCheck(resolved.size() <= 79, "a resolved directory fits 79 bytes");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return 0;
}

}  // namespace korvant::fuzz
