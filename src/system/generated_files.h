#pragma once
// The file a block writes into its target directory after its files are installed, made
// from the template the block carries.

namespace korvant {

struct Installer;

// Writes the block's OutputFileName from OutputFileData. A template that begins with "!"
// does not overwrite an existing file without the user's consent: message 122 offers to
// overwrite it, to give another name (the file name dialog) or to stop. False when the user
// stops the installation; true otherwise, also when the file is skipped or cannot be
// created (a name from the package that would leave the target directory counts as such).
bool WriteGeneratedFile(Installer& installer);

}  // namespace korvant
