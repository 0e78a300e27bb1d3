#pragma once
// Making a directory inside the target quietly, with its missing parents; whatever fails
// shows later, when a file cannot be made there.

#include <string>

namespace korvant {

struct Installer;

void MakeDirectoryQuietly(Installer& installer, const std::string& directory);

}  // namespace korvant
