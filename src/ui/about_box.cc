/*
 * Builds the about box's fixed texts, recodes both through Messages::ConvertCharset, and shows
 * them in a message box with one OK button.
 */
#include "ui/about_box.h"

#include "ui/message_box.h"

namespace korvant {

AboutTexts AboutBoxTexts(const Messages& messages) {
  AboutTexts about{
      Cp852Literal("O programu"),
      Cp852Literal("\x03korvant " KORVANT_VERSION
                   "\r\x03vytvořil tým vývojářů projektu korvant"
                   "\r\x03instalační program pro textový režim"),
  };
  // ConvertCharset works on the strings in place, so both are recoded before the struct is
  // returned.
  messages.ConvertCharset(about.title);
  messages.ConvertCharset(about.text);
  return about;
}

void ShowAbout(UiContext& ui) {
  AboutTexts about = AboutBoxTexts(ui.messages);
  ShowMessageBox(ui, about.title, about.text, mbOK);
}

}  // namespace korvant
