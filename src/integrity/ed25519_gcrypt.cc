/*
 * Implements Ed25519 through libgcrypt's S-expression interface. Build turns keys, messages and
 * signatures into S-expressions, which go to gcry_pk_sign or gcry_pk_verify, and ValueOf pulls the
 * results back out. The unique_ptr aliases release every S-expression, context and MPI on each
 * path, including when CryptoError is thrown. Each public function calls StartGcrypt before it
 * touches the library.
 */
#include <gcrypt.h>

#include <cstring>
#include <memory>

#include "integrity/crypto_error.h"
#include "integrity/ed25519.h"
#include "integrity/gcrypt_library.h"

namespace korvant {
namespace {

struct SexpFree {
  void operator()(gcry_sexp* sexp) const { gcry_sexp_release(sexp); }
};
using Sexp = std::unique_ptr<gcry_sexp, SexpFree>;

struct ContextFree {
  void operator()(gcry_context* context) const { gcry_ctx_release(context); }
};
using Context = std::unique_ptr<gcry_context, ContextFree>;

struct MpiFree {
  void operator()(gcry_mpi* mpi) const { gcry_mpi_release(mpi); }
};
using Mpi = std::unique_ptr<gcry_mpi, MpiFree>;

// Builds an S-expression from a format whose every argument is a byte string (%b).
template <typename... Args>
Sexp Build(const char* format, Args... args) {
  gcry_sexp_t sexp = nullptr;
  // Each %b takes two arguments, an int length followed by a pointer, so callers pass them in that
  // order.
  if (gcry_error_t error = gcry_sexp_build(&sexp, nullptr, format, args...); error != 0) {
    throw CryptoError("Ed25519 data cannot be built", error);
  }
  return Sexp(sexp);
}

Sexp PrivateKey(const Ed25519Seed& seed) {
  return Build("(private-key (ecc (curve Ed25519) (flags eddsa) (d %b)))", static_cast<int>(seed.size()),
               seed.data());
}

Sexp Message(std::span<const uint8_t> message) {
  // Signing and verifying both use this one data form, so both treat the message the same way.
  return Build("(data (flags eddsa) (hash-algo sha512) (value %b))", static_cast<int>(message.size()),
               message.data());
}

// The bytes of the value named `token` inside `sexp`, right-aligned into `out` (libgcrypt drops
// leading zero bytes of a number).
bool ValueOf(gcry_sexp_t sexp, const char* token, uint8_t* out, std::size_t size) {
  Sexp found(gcry_sexp_find_token(sexp, token, 0));
  if (!found) return false;
  std::size_t length = 0;
  const char* data = gcry_sexp_nth_data(found.get(), 1, &length);
  // A value longer than `size` cannot fit and is refused; e.g. a 31-byte value copied into 32
  // bytes gets one leading zero byte written first.
  if (data == nullptr || length > size) return false;
  std::memset(out, 0, size - length);
  std::memcpy(out + size - length, data, length);
  return true;
}

}  // namespace

bool Ed25519Verify(const Ed25519PublicKey& public_key, std::span<const uint8_t> message,
                   const Ed25519Signature& signature) {
  StartGcrypt();
  Sexp key = Build("(public-key (ecc (curve Ed25519) (flags eddsa) (q %b)))", static_cast<int>(public_key.size()),
                   public_key.data());
  // The 64-byte signature holds r in its first 32 bytes and s in its last 32.
  Sexp value = Build("(sig-val (eddsa (r %b) (s %b)))", 32, signature.data(), 32, signature.data() + 32);
  // A point that is no valid key is refused here, like a wrong signature.
  return gcry_pk_verify(value.get(), Message(message).get(), key.get()) == 0;
}

Ed25519Signature Ed25519Sign(const Ed25519Seed& seed, std::span<const uint8_t> message) {
  StartGcrypt();
  Sexp key = PrivateKey(seed);
  gcry_sexp_t result = nullptr;
  if (gcry_error_t error = gcry_pk_sign(&result, Message(message).get(), key.get()); error != 0) {
    throw CryptoError("Ed25519 signing failed", error);
  }
  Sexp value(result);
  Ed25519Signature signature;
  // The order mirrors Ed25519Verify: r fills bytes 0 to 31 and s fills bytes 32 to 63.
  if (!ValueOf(value.get(), "r", signature.data(), 32) || !ValueOf(value.get(), "s", signature.data() + 32, 32)) {
    throw CryptoError("Ed25519 signing failed");
  }
  return signature;
}

Ed25519PublicKey Ed25519PublicKeyOf(const Ed25519Seed& seed) {
  StartGcrypt();
  Sexp key = PrivateKey(seed);
  gcry_ctx_t raw_context = nullptr;
  // Makes an elliptic-curve context from the private key, so the public point can be asked for
  // below.
  if (gcry_error_t error = gcry_mpi_ec_new(&raw_context, key.get(), nullptr); error != 0) {
    throw CryptoError("Ed25519 key cannot be made", error);
  }
  Context context(raw_context);
  // The point in its 32-byte Ed25519 encoding, computed from the seed.
  Mpi point(gcry_mpi_ec_get_mpi("q@eddsa", context.get(), 1));
  unsigned int bits = 0;
  // With copy set to 1, the point is a new MPI that Mpi releases; its opaque bytes must come to
  // exactly 256 bits.
  const void* bytes = point ? gcry_mpi_get_opaque(point.get(), &bits) : nullptr;
  Ed25519PublicKey public_key;
  if (bytes == nullptr || bits != public_key.size() * 8) {
    throw CryptoError("Ed25519 public key cannot be derived");
  }
  std::memcpy(public_key.data(), bytes, public_key.size());
  return public_key;
}

}  // namespace korvant
