// The readers of minisign's files: any bytes read as a public key, a signature and a secret
// key are refused with a reason or read into a value that is written back unchanged, and a
// signature that reads is checked against a key of its id without a crash.

#include <string>
#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "integrity/minisign_format.h"
#include "integrity/signature_check.h"

namespace korvant::fuzz {
namespace {

template <typename Read, typename Write>
void RoundTrip(std::string_view text, Read read, Write write) {
  std::string error;
  auto value = read(text, error);
  if (!value) {
    FuzzCheck(!error.empty(), "a refused file has a reason");
    return;
  }
  auto again = read(write(*value), error);
  FuzzCheck(again.has_value() && write(*again) == write(*value),
            "what was read is written back and reads the same");
}

}  // namespace

int FuzzMinisign(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip(text, ReadMinisignPublicKey, WriteMinisignPublicKey);
  RoundTrip(text, ReadMinisignSignature, WriteMinisignSignature);
  RoundTrip(text, ReadMinisignSecretKey, WriteMinisignSecretKey);
  std::string error;
  if (auto signature = ReadMinisignSignature(text, error)) {
    MinisignPublicKey key;
    key.key_id = signature->key_id;  // so that the Ed25519 checks run
    key.key[0] = 1;
    CheckMinisignSignature(key, *signature, {data, size});
  }
  return 0;
}

}  // namespace korvant::fuzz
