#pragma once
// The message catalogue a package ships, made from a catalogue korvant-pack carries (such as
// the English one) and the supplier's own messages, merged by number: the supplier's entry
// wins. The result is a catalogue file as the installer reads it (code page 852, CRLF lines,
// numbers rising).

#include <string>
#include <string_view>
#include <vector>

#include "pack/manifest/package_model.h"

namespace korvant {

// The complete catalogue korvant-pack carries for `language`; empty for another name.
std::string_view ShippedCatalogue(std::string_view language);

// The bytes of KORVANT.MSG for the model; empty when the model asks for no catalogue.
std::string BuildMessageCatalogue(const PackageModel& model);

// The supplier's message numbers that the installer never shows (a catalogue may define
// them, to no effect: most likely a slip worth a warning).
std::vector<int> MessagesTheInstallerDoesNotShow(const PackageModel& model);

}  // namespace korvant
