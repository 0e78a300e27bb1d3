#pragma once
// Which commands are enabled. Only codes up to 255 can be disabled; higher codes are
// always enabled.

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace korvant {

class CommandSet {
 public:
  // Everything enabled.
  CommandSet() { bits_.set(); }

  bool Has(uint16_t command) const { return command > 255 || bits_.test(command); }
  // Return whether the set changed.
  bool Enable(std::initializer_list<uint16_t> commands) { return Change(commands, true); }
  bool Disable(std::initializer_list<uint16_t> commands) { return Change(commands, false); }

  friend bool operator==(const CommandSet&, const CommandSet&) = default;

 private:
  bool Change(std::initializer_list<uint16_t> commands, bool enable) {
    bool changed = false;
    for (uint16_t command : commands) {
      if (command > 255 || bits_.test(command) == enable) continue;
      bits_.set(command, enable);
      changed = true;
    }
    return changed;
  }

  std::bitset<256> bits_;
};

}  // namespace korvant
