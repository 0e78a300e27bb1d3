/*
 * Reads and writes minisign's three text files: a public key, a signature and a secret key.
 * Reading splits the text with Lines and checks each comment line with Comment. Payload then
 * decodes each base64 line to an exact size, and a ByteReader walks that payload field by field in
 * the format's order. Writing builds the same layout with a ByteWriter and adds the comment lines.
 * Each error text says why the file was refused.
 */
#include "integrity/minisign_format.h"

#include <algorithm>
#include <span>
#include <vector>

#include "integrity/base64.h"
#include "integrity/text_lines.h"

namespace korvant {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::size_t kAlgorithmSize = 2;
// A tag, an 8-byte key id and the 32-byte key make 42 bytes, which is 56 base64 characters.
constexpr std::size_t kPublicKeySize = 2 + 8 + 32;
// A tag, the key id and a 64-byte signature make 74 bytes.
constexpr std::size_t kSignatureSize = 2 + 8 + 64;
// Three 2-byte tags, a 32-byte salt, two 8-byte limits and 104 sealed bytes make 158 bytes in all.
constexpr std::size_t kSecretKeySize = 2 + 2 + 2 + 32 + 8 + 8 + 104;

// Walks the bytes of a decoded base64 line.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : rest_(bytes) {}
  // The view points into the payload, so the decoded bytes must outlive the tag.
  std::string_view Tag() { return {reinterpret_cast<const char*>(Take(kAlgorithmSize).data()), kAlgorithmSize}; }
  template <std::size_t N>
  void Copy(std::array<uint8_t, N>& target) {
    std::span<const uint8_t> bytes = Take(N);
    std::copy(bytes.begin(), bytes.end(), target.begin());
  }
  uint64_t LittleEndian64() {
    uint64_t value = 0;
    std::span<const uint8_t> bytes = Take(8);
    // Byte i lands at bits 8i; e.g. bytes 01 02 00 00 00 00 00 00 give 0x0201, which is 513.
    for (std::size_t i = 0; i < 8; ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
  }

 private:
  std::span<const uint8_t> Take(std::size_t n) {
    // Relies on Payload having fixed the size, so each format's reads add up to exactly the bytes
    // decoded.
    std::span<const uint8_t> taken = rest_.first(n);
    rest_ = rest_.subspan(n);
    return taken;
  }
  std::span<const uint8_t> rest_;
};

class ByteWriter {
 public:
  void Tag(std::string_view tag) { bytes_.insert(bytes_.end(), tag.begin(), tag.end()); }
  void Bytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void LittleEndian64(uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  std::string Base64() const { return EncodeBase64(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// The lines of a minisign file: `count` of them, with only empty lines after.
std::optional<std::vector<std::string_view>> Lines(std::string_view text, std::size_t count, std::string& error) {
  std::vector<std::string_view> lines = SplitLines(text);
  while (lines.size() > count && lines.back().empty()) lines.pop_back();
  if (lines.size() < count) {
    error = "it is cut short (" + std::to_string(count) + " lines expected, " + std::to_string(lines.size()) +
            " found)";
    return std::nullopt;
  }
  if (lines.size() > count) {
    error = "it has more than " + std::to_string(count) + " lines";
    return std::nullopt;
  }
  return lines;
}

std::optional<std::string> Comment(std::string_view line, std::string_view prefix, std::size_t longest,
                                   std::string& error) {
  if (line.substr(0, prefix.size()) != prefix) {
    error = "a line does not begin with \"" + std::string(prefix) + "\"";
    return std::nullopt;
  }
  // The prefix has already matched, so the line is at least as long as the prefix and the
  // subtraction cannot wrap.
  if (line.size() - prefix.size() > longest) {
    error = "a comment is longer than " + std::to_string(longest) + " bytes";
    return std::nullopt;
  }
  if (line.find('\r') != std::string_view::npos) {
    error = "a comment holds a carriage return";
    return std::nullopt;
  }
  return std::string(line.substr(prefix.size()));
}

std::optional<std::vector<uint8_t>> Payload(std::string_view line, std::size_t size, const char* what,
                                            std::string& error) {
  std::optional<std::vector<uint8_t>> bytes = DecodeBase64(line);
  // A text that is not base64 and a valid base64 text of the wrong length get the same message.
  if (!bytes || bytes->size() != size) {
    error = std::string("the ") + what + " is not " + std::to_string(size) + " bytes of base64";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::string MinisignKeyIdText(const MinisignKeyId& key_id) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // The key id is printed from its last byte to its first, two upper-case digits per byte; e.g.
  // bytes 01 02 ... 08 print as "0807060504030201".
  for (auto byte = key_id.rbegin(); byte != key_id.rend(); ++byte) {
    text.push_back(kDigits[*byte >> 4]);
    text.push_back(kDigits[*byte & 0xF]);
  }
  return text;
}

std::optional<MinisignPublicKey> ReadMinisignPublicKey(std::string_view text, std::string& error) {
  auto lines = Lines(text, 2, error);
  if (!lines || !Comment((*lines)[0], kUntrustedPrefix, kLongestUntrustedComment, error)) return std::nullopt;
  auto bytes = Payload((*lines)[1], kPublicKeySize, "key", error);
  if (!bytes) return std::nullopt;
  ByteReader reader(*bytes);
  // A public key accepts only the "Ed" tag, unlike a signature.
  if (reader.Tag() != "Ed") {
    error = "it is no Ed25519 key";
    return std::nullopt;
  }
  MinisignPublicKey key;
  reader.Copy(key.key_id);
  reader.Copy(key.key);
  return key;
}

std::string WriteMinisignPublicKey(const MinisignPublicKey& key) {
  ByteWriter writer;
  writer.Tag("Ed");
  writer.Bytes(key.key_id);
  writer.Bytes(key.key);
  // The untrusted comment is made from the key id; ReadMinisignPublicKey keeps no comment, so no
  // comment read in is written back.
  return std::string(kUntrustedPrefix) + "minisign public key " + MinisignKeyIdText(key.key_id) + "\n" +
         writer.Base64() + "\n";
}

std::optional<MinisignSignature> ReadMinisignSignature(std::string_view text, std::string& error) {
  auto lines = Lines(text, 4, error);
  if (!lines) return std::nullopt;
  MinisignSignature signature;
  auto untrusted = Comment((*lines)[0], kUntrustedPrefix, kLongestUntrustedComment, error);
  // Both comments are checked before either payload; when both fail, error holds the trusted
  // comment's reason, because the later call writes it last.
  auto trusted = Comment((*lines)[2], kTrustedPrefix, kLongestTrustedComment, error);
  if (!untrusted || !trusted) return std::nullopt;
  auto bytes = Payload((*lines)[1], kSignatureSize, "signature", error);
  // The global line is decoded only when the first payload passed, so error names the first bad
  // payload; the global signature must be exactly 64 bytes.
  auto global = bytes ? Payload((*lines)[3], 64, "global signature", error) : std::nullopt;
  if (!global) return std::nullopt;
  ByteReader reader(*bytes);
  std::string_view algorithm = reader.Tag();
  if (algorithm != "ED" && algorithm != "Ed") {
    error = "it is no Ed25519 signature";
    return std::nullopt;
  }
  // "ED" sets prehashed and "Ed" clears it; WriteMinisignSignature writes the flag back as the
  // same tag.
  signature.prehashed = algorithm == "ED";
  reader.Copy(signature.key_id);
  reader.Copy(signature.signature);
  ByteReader(*global).Copy(signature.global_signature);
  signature.untrusted_comment = std::move(*untrusted);
  signature.trusted_comment = std::move(*trusted);
  return signature;
}

std::string WriteMinisignSignature(const MinisignSignature& signature) {
  ByteWriter payload;
  payload.Tag(signature.prehashed ? "ED" : "Ed");
  payload.Bytes(signature.key_id);
  payload.Bytes(signature.signature);
  ByteWriter global;
  global.Bytes(signature.global_signature);
  return std::string(kUntrustedPrefix) + signature.untrusted_comment + "\n" + payload.Base64() + "\n" +
         std::string(kTrustedPrefix) + signature.trusted_comment + "\n" + global.Base64() + "\n";
}

std::optional<MinisignSecretKey> ReadMinisignSecretKey(std::string_view text, std::string& error) {
  auto lines = Lines(text, 2, error);
  if (!lines) return std::nullopt;
  auto comment = Comment((*lines)[0], kUntrustedPrefix, kLongestUntrustedComment, error);
  auto bytes = comment ? Payload((*lines)[1], kSecretKeySize, "key", error) : std::nullopt;
  if (!bytes) return std::nullopt;
  ByteReader reader(*bytes);
  MinisignSecretKey key;
  std::string_view algorithm = reader.Tag(), kdf = reader.Tag(), checksum = reader.Tag();
  // The key-derivation tag must be "Sc" or two zero bytes. The zeros need a two-byte view, because
  // "\0\0" alone would be read as an empty string.
  if (algorithm != "Ed" || checksum != "B2" || (kdf != "Sc" && kdf != std::string_view("\0\0", 2))) {
    error = "it is no Ed25519 secret key of minisign";
    return std::nullopt;
  }
  key.encrypted = kdf == "Sc";
  reader.Copy(key.salt);
  key.opslimit = reader.LittleEndian64();
  key.memlimit = reader.LittleEndian64();
  reader.Copy(key.sealed);
  key.untrusted_comment = std::move(*comment);
  return key;
}

std::string WriteMinisignSecretKey(const MinisignSecretKey& key) {
  ByteWriter writer;
  writer.Tag("Ed");
  // Makes the same tag choice as ReadMinisignSecretKey, so writing and then reading gives back the
  // same encrypted flag, salt, limits and sealed bytes.
  writer.Tag(key.encrypted ? std::string_view("Sc") : std::string_view("\0\0", 2));
  writer.Tag("B2");
  writer.Bytes(key.salt);
  writer.LittleEndian64(key.opslimit);
  writer.LittleEndian64(key.memlimit);
  writer.Bytes(key.sealed);
  return std::string(kUntrustedPrefix) + key.untrusted_comment + "\n" + writer.Base64() + "\n";
}

}  // namespace korvant
