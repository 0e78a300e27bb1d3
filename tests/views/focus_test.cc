#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "views/application.h"
#include "views/button.h"
#include "views/input_line.h"
#include "views/label.h"
#include "views/window.h"
#include "support/scripted_screen.h"

namespace korvant {
namespace {

// Writes down which views the focus broadcasts name.
class FocusLog : public Dialog {
 public:
  FocusLog() : Dialog(Rect(10, 5, 70, 15), "Focus") {}
  void HandleEvent(Event& event) override {
    if (event.what == evBroadcast && event.command == cmReceivedFocus) received.push_back(event.source);
    Dialog::HandleEvent(event);
  }
  std::vector<View*> received;
};

// A dialog with an input line, a button, and a second line with a label:
//   first  [..........]
//   ~G~o
//   ~N~ame [..........]
struct FocusFixture {
  FocusFixture() {
    dialog = screen.app().Insert(std::make_unique<FocusLog>());
    first = dialog->Insert(std::make_unique<InputLine>(Rect(12, 2, 30, 3), 20));
    go = dialog->Insert(std::make_unique<Button>(Rect(2, 4, 12, 6), "~G~o", 300, bfNormal));
    name = dialog->Insert(std::make_unique<InputLine>(Rect(12, 7, 30, 8), 20));
    label = dialog->Insert(std::make_unique<Label>(Rect(2, 7, 10, 8), "~N~ame", name));
  }
  void Press(uint16_t key) {
    Event event = Event::Key(key);
    dialog->HandleEvent(event);
  }
  uint16_t Pending() {
    Event event;
    screen.app().GetEvent(event);
    return event.what == evCommand ? event.command : 0;
  }

  ScriptedScreen screen{""};
  FocusLog* dialog;
  InputLine* first;
  Button* go;
  InputLine* name;
  Label* label;
};

TEST(FocusTest, TabAndShiftTabFollowInsertionOrder) {
  FocusFixture f;
  EXPECT_EQ(f.dialog->current(), f.name);  // the last selectable view inserted
  EXPECT_TRUE(f.name->GetState(sfFocused));
  const std::vector<std::pair<uint16_t, View*>> steps = {
      {kbTab, f.first}, {kbTab, f.go}, {kbTab, f.name}, {kbShiftTab, f.go}, {kbShiftTab, f.first},
  };
  for (auto [key, expected] : steps) {
    f.dialog->received.clear();
    f.Press(key);
    EXPECT_EQ(f.dialog->current(), expected);
    EXPECT_TRUE(expected->GetState(sfFocused));
    // The focus broadcast goes to the owner and names the view that got the focus.
    EXPECT_EQ(f.dialog->received, std::vector<View*>{expected});
  }
}

TEST(FocusTest, HotKeys) {
  FocusFixture f;
  // The focused input line takes the plain letter; the button stays unpressed.
  f.Press(KeyForCharacter('g'));
  EXPECT_EQ(f.name->text(), "g");
  EXPECT_EQ(f.Pending(), 0);
  // Alt works from anywhere.
  f.Press(AltCode('G'));
  EXPECT_EQ(f.Pending(), 300);
  // The label's hot key focuses its line, also as a plain letter when a button has focus.
  f.go->Select();
  f.Press(KeyForCharacter('n'));
  EXPECT_EQ(f.dialog->current(), f.name);
  f.first->Select();
  f.Press(AltCode('N'));
  EXPECT_EQ(f.dialog->current(), f.name);
  // With the button focused its plain letter presses it; so does Space.
  f.go->Select();
  f.Press(KeyForCharacter('G'));
  EXPECT_EQ(f.Pending(), 300);
  f.Press(kbSpace);
  EXPECT_EQ(f.Pending(), 300);
}

TEST(FocusTest, LabelLightsUpWithItsLineAndAClickFocusesIt) {
  FocusFixture f;
  const ScreenBuffer& lit = f.screen.Now();
  EXPECT_EQ(lit.at(10 + 4, 5 + 7).attr, 0x7F);  // the label of the focused line
  f.first->Select();
  EXPECT_EQ(f.screen.Now().at(10 + 4, 5 + 7).attr, 0x70);
  Event click = Event::MouseDown(Point{10 + 4, 5 + 7});
  f.dialog->HandleEvent(click);
  EXPECT_EQ(f.dialog->current(), f.name);
}

TEST(FocusTest, HidingTheFocusedViewPassesTheFocusOn) {
  FocusFixture f;
  f.name->Hide();
  EXPECT_EQ(f.dialog->current(), f.go);  // the frontmost selectable view left
  f.Press(kbTab);
  EXPECT_EQ(f.dialog->current(), f.first);
  f.Press(kbTab);
  EXPECT_EQ(f.dialog->current(), f.go);  // the hidden line is skipped
  std::unique_ptr<View> removed = f.dialog->Remove(f.go);
  EXPECT_EQ(removed.get(), f.go);
  EXPECT_EQ(f.dialog->current(), f.first);
}

}  // namespace
}  // namespace korvant
