#pragma once
// The password of a signing key: from KORVANT_SIGN_PASSWORD, or asked on the terminal
// without echo.

#include <optional>
#include <string>

namespace korvant {

// The password: the value of KORVANT_SIGN_PASSWORD when it is set, else typed on the
// terminal after `prompt` (twice when `confirm`). The terminal's echo is restored however the
// reading ends, an interrupt included. Nullopt, with the reason in `error`, without either
// or when the two typed passwords differ.
std::optional<std::string> ReadSigningPassword(const char* prompt, bool confirm, std::string& error);

}  // namespace korvant
