#include "startup/startup_state.h"

namespace korvant {

std::string BuiltInHelpNotice() {
  // 0x11 around the heading switches the help viewer's highlight on and off.
  return "\r" + std::string(15, ' ') + "\x11" "UPOZORNENI" "\x11" "\r"
         "\r"
         "   Instalacni program nenalezl pakovany soubor\r"
         "   s daty  pro vlastni  instalaci.  Problem je\r"
         "   nutno resit s dodavatelem programu.\r" +
         std::string(18, ' ');
}

}  // namespace korvant
