// Fuzz target for the readers of minisign's files (clang's libFuzzer; links
// korvant_integrity): any bytes read as a public key, a signature and a secret key must be
// refused with a reason or read into a value that is written back unchanged, and a
// signature that reads is checked against a fixed key, without a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "integrity/minisign_format.h"
#include "integrity/signature_check.h"

namespace {

template <typename Read, typename Write>
void RoundTrip(std::string_view text, Read read, Write write) {
  std::string error;
  auto value = read(text, error);
  if (!value) {
    if (error.empty()) __builtin_trap();
    return;
  }
  auto again = read(write(*value), error);
  if (!again || write(*again) != write(*value)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip(text, korvant::ReadMinisignPublicKey, korvant::WriteMinisignPublicKey);
  RoundTrip(text, korvant::ReadMinisignSignature, korvant::WriteMinisignSignature);
  RoundTrip(text, korvant::ReadMinisignSecretKey, korvant::WriteMinisignSecretKey);

  std::string error;
  if (auto signature = korvant::ReadMinisignSignature(text, error)) {
    korvant::MinisignPublicKey key;
    key.key_id = signature->key_id;  // so that the Ed25519 checks run
    key.key[0] = 1;
    korvant::CheckMinisignSignature(key, *signature, {data, size});
  }
  return 0;
}
