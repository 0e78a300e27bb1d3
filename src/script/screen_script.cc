/*
 * Turns a screen script into a flat list of steps. Each line is trimmed and skipped if it is blank
 * or a comment; otherwise ParseLine reads the command word and its arguments with TakeWord and
 * TakeNumber. A key line or a type text splits into one input step per key or character, and every
 * such step keeps the line's number. Parsing stops at the first bad line, with a message naming
 * that line.
 */
#include "script/screen_script.h"

#include <charconv>

#include "screen/keys.h"
#include "screen/screen_buffer.h"
#include "text/cp852.h"

namespace korvant {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Returns the first blank-separated word and leaves s at the trimmed remainder. For "F3  Enter" it
// returns "F3" and leaves "Enter"; for a single word it leaves s empty.
std::string_view TakeWord(std::string_view& s) {
  s = TrimBlanks(s);
  std::size_t end = s.find_first_of(" \t");
  std::string_view word = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view() : TrimBlanks(s.substr(end));
  return word;
}

bool TakeNumber(std::string_view& s, int limit, int& value) {
  std::string_view word = TakeWord(s);
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Fails on an empty word, on trailing non-digits such as "12x", on a negative number, or on a
  // value at or above limit. For example, a column equal to kScreenWidth is refused.
  return ec == std::errc() && end == word.data() + word.size() && value >= 0 && value < limit;
}

std::string Unquote(std::string_view text) {
  // A lone '"' is kept as it is, since it cannot be both the opening and the closing quote.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return std::string(text);
}

bool ParseLine(std::string_view line, int number, ScreenScript& script, std::string& error) {
  std::string_view rest = line;
  std::string_view command = TakeWord(rest);
  ScriptStep step;
  step.line = number;
  step.source = std::string(TrimBlanks(line));
  auto fail = [&](const std::string& what) {
    error = "screen script line " + std::to_string(number) + ": " + what;
    return false;
  };
  if (command == "expect") {
    if (rest.empty()) return fail("expect needs a text");
    step.kind = ScriptStep::Kind::kExpect;
    step.text = Unquote(rest);
    script.steps.push_back(step);
  } else if (command == "expect-at") {
    // The two numbers come first; whatever is left of the line, blanks inside it included, is the
    // text.
    if (!TakeNumber(rest, kScreenWidth, step.x) || !TakeNumber(rest, kScreenHeight, step.y)) {
      return fail("expect-at needs a column (0-79) and a row (0-24)");
    }
    if (rest.empty()) return fail("expect-at needs a text");
    step.kind = ScriptStep::Kind::kExpectAt;
    step.text = Unquote(rest);
    script.steps.push_back(step);
  } else if (command == "key") {
    if (rest.empty()) return fail("key needs a key name");
    while (!rest.empty()) {
      std::string_view name = TakeWord(rest);
      std::optional<uint16_t> code = KeyByName(name);
      if (!code) return fail("unknown key " + std::string(name));
      step.kind = ScriptStep::Kind::kInput;
      step.input = InputEvent::Key(*code);
      // Each key becomes its own step, and source names only that key, so a message about the step
      // points at the key itself.
      step.source = "key " + std::string(name);
      script.steps.push_back(step);
    }
  } else if (command == "type") {
    std::string text = Unquote(rest);
    if (text.empty()) return fail("type needs a text");
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t start = pos;
      std::optional<char32_t> c = DecodeUtf8(text, pos);
      std::optional<unsigned char> byte = c ? UnicodeToCp852(*c) : std::nullopt;
      // Bytes below 0x20 are control codes rather than characters to type, so they are refused, as
      // are characters with no code page 852 byte.
      if (!byte || *byte < 0x20) return fail("cannot type " + text.substr(start, pos - start));
      step.kind = ScriptStep::Kind::kInput;
      step.input = InputEvent::Key(KeyForCharacter(*byte));
      step.source = "type " + text.substr(start, pos - start);
      script.steps.push_back(step);
    }
  } else if (command == "click") {
    if (!TakeNumber(rest, kScreenWidth, step.x) || !TakeNumber(rest, kScreenHeight, step.y) ||
        !rest.empty()) {
      return fail("click needs a column (0-79) and a row (0-24)");
    }
    step.kind = ScriptStep::Kind::kInput;
    step.input = InputEvent::MouseDown(step.x, step.y);
    script.steps.push_back(step);
  } else if (command == "snapshot") {
    std::string_view name = TakeWord(rest);
    // The name may not contain '/' or start with '.', so it stays a single plain file name.
    if (name.empty() || !rest.empty() || name.find('/') != std::string_view::npos ||
        name.front() == '.') {
      return fail("snapshot needs a plain name");
    }
    step.kind = ScriptStep::Kind::kSnapshot;
    step.text = std::string(name);
    script.steps.push_back(step);
  } else {
    return fail("unknown step " + std::string(command));
  }
  return true;
}

}  // namespace

bool ParseScreenScript(std::string_view text, ScreenScript& script, std::string& error) {
  // Steps from an earlier parse are dropped first; after a failure, script holds the steps of the
  // lines before the bad one.
  script.steps.clear();
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Every line is counted, blank and comment lines included, so the numbers in messages match
    // the file.
    ++number;
    std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    if (!ParseLine(trimmed, number, script, error)) return false;
  }
  return true;
}

}  // namespace korvant
