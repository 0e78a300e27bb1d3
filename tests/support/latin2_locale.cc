#include "support/latin2_locale.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace korvant {
namespace {

// Made on first use, removed when the test program ends.
class LocaleDirectory {
 public:
  LocaleDirectory()
      : path_(std::filesystem::temp_directory_path() /
              ("korvant-locale-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
    const std::string command = "localedef -f ISO-8859-2 -i cs_CZ '" +
                                (path_ / kLatin2Locale).string() + "' >/dev/null 2>&1";
    // localedef warns (and exits 1) about nothing that matters for the character type.
    std::system(command.c_str());
    if (std::filesystem::exists(path_ / kLatin2Locale / "LC_CTYPE")) usable_ = path_.string();
  }
  ~LocaleDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  LocaleDirectory(const LocaleDirectory&) = delete;
  LocaleDirectory& operator=(const LocaleDirectory&) = delete;

  const std::string& usable() const { return usable_; }

 private:
  std::filesystem::path path_;
  std::string usable_;
};

}  // namespace

const std::string& Latin2LocaleDirectory() {
  static const LocaleDirectory directory;
  return directory.usable();
}

}  // namespace korvant
