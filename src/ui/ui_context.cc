/*
 * Turns UTF-8 literals into code page 852, keeping them unchanged if conversion fails.
 */
#include "ui/ui_context.h"

#include "text/cp852.h"

namespace korvant {

std::string Cp852Literal(std::string_view utf8) {
  return Utf8ToCp852(utf8).value_or(std::string(utf8));
}

}  // namespace korvant
