#pragma once
// Packages of many files for the tests of the unpacking with several decoders, and their
// volume files packed once and put down wherever a test needs them.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pack/manifest/package_model.h"

namespace korvant::testing {

// Text that packs as text does, different for every seed.
std::string VariedText(std::size_t size, int seed);

// `count` small files F<seed>.DAT of up to 5000 bytes, text and noise by turns, some
// read-only, some patched (some patches grow their files), some empty.
std::vector<StreamCommand> SmallFiles(int count, int first_seed);

// One block PROG into C:\PROG with `stream`, with progress totals, so that the abort check
// runs after every piece; no block catalogue.
PackageModel ManyFilesBlock(std::vector<StreamCommand> stream);

// The benchmark corpus in small: a file too large to be decoded ahead, hundreds of small
// files in nested subdirectories, files of 64 KiB, an empty file at the end.
PackageModel CorpusLikePackage();

// 60 small files over three volumes that end inside items.
PackageModel ThreeVolumeFiles();

// File name -> bytes of the files a package was written into.
using PackageFiles = std::map<std::string, std::string>;

PackageFiles PackFiles(const PackageModel& model);
void PutFiles(const PackageFiles& files, const std::filesystem::path& directory);

}  // namespace korvant::testing
