/*
 * Prints a package for korvant-pack list: ListPackage runs WalkPackage with a ListPrinter visitor,
 * which writes the header, each block's fields and texts, and each file line as the walk calls its
 * Head, Block, EnterSubdir, FileEnd and BlockEnd. After a complete walk it adds the totals and any
 * message catalogue found beside the package. A walk problem goes to err and returns 1 before the
 * totals or catalogue are printed.
 */
#include "pack/commands/pack_list.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "pack/commands/display_text.h"
#include "pack/commands/package_walk.h"
#include "startup/message_catalog.h"
#include "text/strings.h"

namespace korvant {
namespace {

std::string Quoted(std::string_view cp852) {
  std::string quoted = "\"";
  quoted.append(DisplayText(cp852)).append("\"");
  return quoted;
}

std::string Hex8(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

class ListPrinter : public PackageVisitor {
 public:
  explicit ListPrinter(std::ostream& out) : out_(out) {}

  void Head(const PackageHeader& header, const StartupState& state, uint8_t font_kind) override {
    out_ << "package header\n";
    Field("version", Quoted(std::string_view(header.version.data(), header.version.size())));
    Field("overall total", std::to_string(header.overall_total));
    // Values above 1 get the note; 0 and 1 print the bare number.
    Field("font kind", std::to_string(font_kind) + (font_kind > 1 ? " (a font is carried)" : ""));
    if (header.background_picture.empty()) {
      Field("background picture", "none");
    } else {
      // The unpacked size from the header next to the packed length the walk recorded.
      Field("background picture", std::to_string(header.background_picture.size()) + " bytes (packed " +
                                      std::to_string(state.background_picture_length) + ")");
    }
    Help(state);
    Field("help options", Hex8(header.help_options));
    Field("auto start", std::to_string(header.auto_start));
  }

  void Block(int number, const PackagePlace& place, const WalkedBlock& walked) override {
    const BlockHeader& block = walked.header;
    const StartupState& state = walked.state;
    const BlockMessageTexts& texts = walked.texts;
    out_ << "block " << number << " at " << place.ToString() << "\n";
    Field("title", Quoted(block.block_title.str()));
    Field("name", Quoted(block.block_name.str()));
    // This field, the condition and flags2 are printed only when AtLeast310 holds for the walked
    // package.
    if (walked.package.AtLeast310()) Field("upgrade text", Quoted(block.upgrade_text.str()));
    Field("target dir", Quoted(block.target_dir_spec.str()));
    if (walked.package.AtLeast310()) Field("condition", Quoted(block.block_condition.str()));
    Field("dir list file", Quoted(block.dir_list_file.str()));
    Field("external command", Quoted(state.external_command.str()));
    Field("files value", std::to_string(block.files_value));
    Field("required space", std::to_string(block.required_space) + " KiB");
    Field("flags", Hex8(block.block_flags));
    if (walked.package.AtLeast310()) Field("flags2", Hex8(block.block_flags2));
    Field("help options", Hex8(walked.package.help_options));
    Field("block total", std::to_string(block.block_total));
    List("additional files", block.additional_files);
    List("upgrade files", block.upgrade_files);
    List("conflict files", block.conflict_files);
    List("delete files", block.delete_files);
    Text("dir prompt text", block.dir_prompt_text);
    Text("block done text", texts.block_done);
    Text("abort text", texts.abort);
    Text("skip text", texts.skip);
    Text("banner", block.banner_text);
    Help(state);
    if (block.output_file_name.empty()) {
      Field("output file", "none");
    } else {
      // The output file's name goes into the field label, and its data is shown as text lines.
      Text("output file " + Quoted(block.output_file_name.str()), block.output_file_data);
    }
    out_ << "  files:\n";
  }

  void EnterSubdir(const std::string&, const std::string& subdir, const PackagePlace&) override {
    out_ << "    " << DisplayText(subdir) << "\\  (subdirectory)\n";
  }

  // One line per file: name, size, packed size, attributes and DOS time stamp, plus a second line
  // when a patch record comes with it.
  void FileEnd(const WalkedFile& file, const PatchRecord* patch) override {
    out_ << "    " << DisplayText(file.relative_name) << "  " << file.record.length << " bytes (packed "
         << file.compressed_length << ")  " << AttributeText(file.record.attributes) << "  "
         << DosDateTimeText(file.record.date_time) << "\n";
    if (patch != nullptr) {
      out_ << "      patch at offset " << patch->offset << ": " << patch->bytes.size() << " bytes\n";
    }
  }

  void BlockEnd(bool another_block_follows) override {
    out_ << (another_block_follows ? "  end of block (another block follows)\n" : "  end of block and package\n");
  }

 private:
  void Field(const std::string& name, const std::string& value) { out_ << "  " << name << ": " << value << "\n"; }

  void List(const std::string& name, const HeaderNameList& list) {
    // An absent list prints "none"; a present list with no items prints an empty value.
    if (!list) {
      Field(name, "none");
      return;
    }
    std::string value;
    // Items are joined with ", ", e.g. "A.EXE", "B.DAT".
    for (const NameItem& item : *list) value += (value.empty() ? "" : ", ") + Quoted(item.str());
    Field(name, value);
  }

  void Text(const std::string& name, const std::string& text) {
    if (text.empty()) {
      Field(name, "none");
      return;
    }
    Field(name, std::to_string(text.size()) + " bytes");
    // For example "AB\r\nC" prints "5 bytes" and then the lines "AB" and "C".
    for (const std::string& line : DisplayLines(text)) out_ << "    | " << line << "\n";
  }

  // The help source: a file beside the package, "^" (none from now on) or a packed text.
  void Help(const StartupState& state) {
    // "^" is tested before emptiness, since it is a name that means no help.
    if (state.help_name == "^") {
      Field("help", "none from here on (\"^\")");
    } else if (!state.help_name.empty()) {
      Field("help", "file " + Quoted(state.help_name.str()));
    } else {
      Text("help text", state.help_text);
    }
  }

  std::ostream& out_;
};

// The message catalogue beside the package (named in any case, as the installer finds it):
// every message it defines, as the installer reads them.
void ListMessageCatalogue(const std::filesystem::path& package, std::ostream& out) {
  namespace fs = std::filesystem;
  std::error_code error;
  // A bare file name such as SETUP1.PAK has no parent, so the current directory is searched.
  const fs::path directory = package.parent_path().empty() ? fs::path(".") : package.parent_path();
  // With the error_code overload, a directory that cannot be opened yields an empty range and no
  // catalogue is listed.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    // The match ignores case; the first matching regular file in iteration order is the only one
    // listed.
    if (UpperCase(name) != "KORVANT.MSG" || !entry.is_regular_file(error)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string line;
    std::ostringstream listed;
    int count = 0;
    // The previous message's number goes to ParseCatalogLine with each line; lines it rejects are
    // neither counted nor listed.
    uint8_t last = 0;
    while (std::getline(in, line)) {
      // Strips the CR of CRLF line ends before parsing.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (std::optional<CatalogEntry> message = ParseCatalogLine(line, last)) {
        last = message->number;
        ++count;
        listed << "  " << static_cast<int>(message->number) << ": " << Quoted(message->text) << "\n";
      }
    }
    // The count heads the list, so the entries are collected first and printed after it.
    out << "message catalogue " << name << ": " << count << " messages\n" << listed.str();
    return;
  }
}

}  // namespace

int ListPackage(const std::filesystem::path& package, std::ostream& out, std::ostream& err) {
  ListPrinter printer(out);
  WalkSummary summary;
  // A walk problem skips the totals and the catalogue.
  if (std::optional<WalkProblem> problem = WalkPackage(package, ItemHandling::kSkip, printer, summary)) {
    err << problem->ToString() << "\n";
    return 1;
  }
  out << "end of package at " << summary.end.ToString() << ": " << summary.blocks << " blocks, " << summary.files
      << " files, " << summary.unpacked_bytes << " bytes\n";
  // Runs only after a walk without problems, and does not change the exit code.
  ListMessageCatalogue(package, out);
  return 0;
}

}  // namespace korvant
