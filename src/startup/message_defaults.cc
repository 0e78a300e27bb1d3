/*
 * Holds the built-in message texts, written in UTF-8 and keyed by message number and part, and
 * hands them out in code page 852. The table is converted once, on first use, into a vector that
 * runs parallel to it. Every lookup scans the table for a number and part and returns the
 * converted text at the same index. Messages 13 and 27 have two parts, so the plain lookup refuses
 * them and separate functions join or pick their parts. A number or part with no row gives an
 * empty text.
 */
#include "startup/message_defaults.h"

#include <vector>

#include "text/cp852.h"

namespace korvant {
namespace {

// "\\13" is the line-break marker, "|" starts a centred line and "$" takes the argument;
// "\r" and "\x03" are stored as they are.
constexpr DefaultTextSource kSources[] = {
    {1, 0, "~\u00AD~"},  // the menu glyph, byte 0xF0
    {2, 0, "~I~nstalace"},
    {3, 0, "~P~omoc"},
    {4, 0, "~K~onec"},
    {6, 0, "~Alt-X~ Konec"},
    {7, 0, "~F1~ Pomoc"},
    {8, 0, "~F3~ Instalace"},
    {9, 0, "~F10~ Menu"},
    {11, 0, "CHYBA"},
    {12, 0, "|Nenalezen soubor XXX \r|$\r|instalaci nelze zahájit"},
    {13, 0, "|Chybná verze souboru\\13$ ("},
    {13, 1, ")\\13|očekávám verzi 3.10\\13\\13|KONEC instalace"},
    {14, 0, "Chybný začátek bloku - KONEC instalace"},
    {15, 0, "<F3> pokračování v instalaci   <ESC> konec"},
    {16, 0, "\x03" "Opravdu instalovat ?"},
    {17, 0, "Celkový přehled instalace"},
    {18, 0, "Celkem:"},
    {19, 0, "~K~rokovat"},
    {20, 0, "nelze změnit"},
    {21, 0, "lze změnit pouze disk"},
    {22, 0, "~A~dresář:"},
    {23, 0, "~P~omoc"},
    {24, 0, "ESC-přerušení instalace"},
    {25, 0, "~V~ynechat"},
    {26, 0, "~O~K"},
    {27, 0, "Text nápovědy    <ESC> konec"},
    {27, 1, "<ESC> ukončení nápovědy"},
    {29, 0, "|Adresář \\13|$\\13|existuje\\13\\13    <OK> Stávající soubory budou přepsány\\13"
            "   <ESC> Konec instalace"},
    {30, 0, "Pozor"},
    {31, 0, "|Adresář \\13|$\\13|existuje\\13\\13    <OK> Stávající soubory budou přepsány\\13"
            " <Znova> Znova zadat adresář\\13   <ESC> Konec instalace"},
    {32, 0, "NELZE založit adresář - existuje soubor\\13|$"},
    {33, 0, "|Chybná cesta\\13|$"},
    {34, 0, "|Na Vašem disku není dostatek místa\\13\\13|Pro instalaci je potřeba uvolnit $ MB"},
    {35, 0, "|Na Vašem disku není dostatek místa\\13\\13|Pro instalaci je potřeba uvolnit $ MB"},
    {36, 0, "Nejsou splněny podmínky upgrade\\13\\13|Konec instalace"},
    {37, 0, "Pokračování v instalaci by mohlo narušit stávající programy\\13\\13|Konec instalace"},
    {38, 0, "Neexistující disk $:"},
    {40, 0, " Průběh celé instalace:"},
    {41, 0, "Instaluji do: $"},
    {42, 0, "Adresář celkem:"},
    {43, 0, "ESC-přerušení instalace"},
    {44, 0, "Chybný interní příkaz (kod $)\\13|KONEC instalace"},
    {45, 0, "|Nelze otevřít soubor\\13$\\13\\13|Ukončení instalace"},
    {46, 0, "|Při kopírování dodatkového souboru\\13\\13|$\\13\\13"
            "|došlo k chybě, instalace pokračuje"},
    {47, 0, "Kopie dodatkových souborů:"},
    {50, 0, "Vložte disketu číslo $"},
    {51, 0, "POZOR !!!"},
    {52, 0, "Vložte správnou disketu číslo $"},
    {60, 0, "Upozornění"},
    {61, 0, "|Instalace souborů na disk vynechána.\\13|Pokračujeme další částí instalace"},
    {62, 0, "|Okamžik čekejte - hledám další blok instalace"},
    {63, 0, "Chyba při navigaci na další blok"},
    {67, 0, "Potvrzení"},
    {68, 0, "\x03" "Skutečně přerušit ?"},
    {70, 0, "Provedení bloku"},
    {71, 0, ""},
    {74, 0, "Soubor $"},
    {75, 0, "Úprava konfiguračního souboru"},
    {76, 0, "\\13|Doplní se parametr FILES=$"},
    {77, 0, "Kopie původního konfiguračního souboru byla provedena do souboru \\13\\13|$\\13\\13"
            "|Po ukončení instalace proveďte RESET počítače"},
    {78, 0, "|Soubor $ založen\\13\\13|Po ukončení instalace proveďte RESET počítače"},
    {79, 0, "|Nelze založit konfigurační soubor \\13\\13$\\13\\13"
            "|Po ukončení instalace proveďte sami\\13"
            "|nastavení parametru FILES na požadovanou hodnotu"},
    {80, 0, "Kopie původního konfiguračního souboru byla provedena do souboru \\13\\13|$\\13"},
    {81, 0, "\\13|Doplní se parametr PERVMFILES=$"},
    {90, 0, "~O~K"},
    {91, 0, "~A~no"},
    {92, 0, "~Z~nova"},
    {93, 0, "~N~e"},
    {94, 0, "ESC-~K~onec"},
    {99, 0, "Nelze otevřít soubor $"},
    {100, 0, "Konec instalace"},
    {101, 0, "Instalace byla dokončena"},
    {102, 0, "Přerušeni instalace"},
    {103, 0, "POZOR !!!"},
    {104, 0, "Instalace byla předčasně ukončena"},
    {105, 0, "|Nemohl být nastaven implicitní adresář\\13|$"},
    {106, 0, "Instalace nebyla provedena"},
    {110, 0, "|Nenalezen scenář instalace\r|$\r|instalaci nelze zahájit"},
    {111, 0, "|Instalace podle scenáře\r|$"},
    {121, 0, "~J~méno:"},
    {122, 0, "|Soubor \\13|$\\13|existuje\\13\\13    <OK> Stávající soubor bude přepsán\\13"
            " <Znova> Změna jména souboru\\13   <ESC> Konec instalace"},
    {123, 0, "|Soubor\\13|$\\13|je poškozený nebo změněný\\13\\13|KONEC instalace"},
    {124, 0, "|Soubor\\13|$\\13|není uveden v kontrolních součtech\\13\\13|KONEC instalace"},
    {125, 0, "|Nenalezen soubor\\13|$\\13\\13|KONEC instalace"},
    {126, 0, "|Chybný soubor kontrolních součtů\\13|$\\13\\13|KONEC instalace"},
    {127, 0, "|Neplatný podpis instalace\\13|$\\13\\13|KONEC instalace"},
};

// The sources in code page 852, in the order of kSources.
const std::vector<std::string>& Converted() {
  // Built on the first call as a function-local static, so the conversion runs once and later
  // calls share the result. Index i here matches kSources[i].
  static const std::vector<std::string> converted = [] {
    std::vector<std::string> texts;
    for (const DefaultTextSource& source : kSources) {
      // When Utf8ToCp852 yields no value, the slot holds an empty text, so that message shows
      // blank instead of stopping the lookup.
      texts.push_back(Utf8ToCp852(source.utf8).value_or(std::string()));
    }
    return texts;
  }();
  return converted;
}

std::string Find(uint16_t number, uint8_t part) {
  // Linear scan in which the first row matching both number and part wins. Numbers with no row,
  // such as 5 or 10, give an empty string.
  for (std::size_t i = 0; i < std::size(kSources); ++i) {
    if (kSources[i].number == number && kSources[i].part == part) return Converted()[i];
  }
  return {};
}

}  // namespace

std::string DefaultMessage(uint16_t number) {
  // Alone, each of these would give only a fragment, so they return empty. Their texts come from
  // VersionMessageDefault and HelpStatusDefault.
  if (number == 13 || number == 27) return {};
  return Find(number, 0);
}

std::string VersionMessageDefault(std::string_view version_bytes) {
  // The version bytes go between the two parts without conversion: for "2.00" the result is part
  // 0, then "2.00", then part 1.
  return Find(13, 0) + std::string(version_bytes) + Find(13, 1);
}

std::string HelpStatusDefault(HelpOpenedFrom origin) {
  // The origin's numeric value picks the part, so only an origin whose value is 0 or 1 finds a
  // text; any other value gives an empty string.
  return Find(27, static_cast<uint8_t>(origin));
}

// The span views the UTF-8 table itself, not the converted texts. It stays valid for the whole run
// because the table has static storage.
std::span<const DefaultTextSource> DefaultTextSources() { return kSources; }

}  // namespace korvant
