#pragma once
// A string of code page 852 bytes with a fixed capacity. Every assignment cuts the
// value to the capacity, so a state variable can never hold more than its field allows.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvant {

template <std::size_t Capacity>
class CountedString {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  CountedString() = default;
  CountedString(std::string_view value) { Assign(value); }  // NOLINT: implicit on purpose
  CountedString(const char* value) { Assign(value); }        // NOLINT
  CountedString(const std::string& value) { Assign(value); } // NOLINT

  CountedString& operator=(std::string_view value) {
    Assign(value);
    return *this;
  }
  CountedString& operator=(const char* value) { return *this = std::string_view(value); }
  CountedString& operator=(const std::string& value) { return *this = std::string_view(value); }

  const std::string& str() const { return value_; }
  operator std::string_view() const { return value_; }  // NOLINT
  std::size_t size() const { return value_.size(); }
  bool empty() const { return value_.empty(); }
  char back() const { return value_.back(); }
  void pop_back() { value_.pop_back(); }
  void clear() { value_.clear(); }

  friend bool operator==(const CountedString& a, std::string_view b) { return a.value_ == b; }

 private:
  void Assign(std::string_view value) {
    value_.assign(value.substr(0, value.size() < Capacity ? value.size() : Capacity));
  }

  std::string value_;
};

// Strings without a smaller capacity of their own hold at most 255 bytes.
using String255 = CountedString<255>;

}  // namespace korvant
