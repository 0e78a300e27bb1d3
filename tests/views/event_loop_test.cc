/*
 * Tests for the event loop: the order in which posted events, scripted input and idle broadcasts
 * arrive, modal execution with ExecView and Group::ModalRun, suspend and resume, and the order in
 * which an Application builds its desktop, status line and menu bar. ScriptedScreen supplies input
 * from a script of key and click lines and runs the code under test. RecordingDialog and
 * IdleCounter write down what reaches them, so the tests compare logs. An idle broadcast is the
 * cmCommandSetChanged broadcast that is sent after the enabled command set changed, once no event
 * is waiting.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "views/application.h"
#include "views/button.h"
#include "views/desktop.h"
#include "views/menu_bar.h"
#include "views/status_line.h"
#include "views/window.h"
#include "support/scripted_screen.h"

namespace korvant {
namespace {

// A dialog that writes down the keys, commands and idle broadcasts that reach it.
class RecordingDialog : public Dialog {
 public:
  // These bounds put the dialog's top-left corner at column 10, row 5, and the click positions in
  // the modal test are measured from there.
  RecordingDialog() : Dialog(Rect(10, 5, 70, 15), "Rec") {}
  // Logging and on_event come before Dialog::HandleEvent. Events the dialog consumes are still
  // recorded, and on_event can post events or start a nested run before the dialog acts.
  void HandleEvent(Event& event) override {
    if (event.what == evKeyDown) log.push_back("key " + KeyName(event.key_code));
    if (event.what == evCommand) log.push_back("command " + std::to_string(event.command));
    if (event.what == evBroadcast && event.command == cmCommandSetChanged) log.push_back("idle");
    if (on_event) on_event(event);
    Dialog::HandleEvent(event);
  }
  std::vector<std::string> log;
  std::function<void(Event&)> on_event;
};

TEST(EventLoopTest, PostedEventComesBeforeInputAndALaterPostReplacesIt) {
  ScriptedScreen screen("key a\nkey b\nkey Esc");
  RecordingDialog dialog;
  // Both commands are posted while 'a' is handled. Only 201 is delivered, and it comes before 'b'
  // is read.
  dialog.on_event = [&](Event& event) {
    if (event.what == evKeyDown && event.char_code() == 'a') {
      dialog.PutEvent(Event::Command(200));
      dialog.PutEvent(Event::Command(201));
    }
  };
  EXPECT_EQ(screen.Run([&] { return screen.app().ExecView(dialog); }), cmCancel);
  // The dialog became active, which enabled the window commands: one idle broadcast.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"idle", "key a", "command 201", "key b",
                                                  "key Esc", "command 11"}));
}

TEST(EventLoopTest, ReadingEventsDirectly) {
  ScriptedScreen screen("key x\nclick 5 7");
  Application& app = screen.app();
  // Reads one event straight from the application without dispatching it.
  auto next = [&] {
    Event event;
    app.GetEvent(event);
    return event;
  };
  // Each scripted input is delivered only after a read that returned nothing, and once the script
  // is used up every read returns nothing.
  screen.Run([&] {
    EXPECT_EQ(next().what, evNothing);  // none waits yet
    EXPECT_EQ(next().key_code, KeyForCharacter('x'));
    EXPECT_EQ(next().what, evNothing);
    Event click = next();
    EXPECT_EQ(click.what, evMouseDown);
    EXPECT_EQ(click.mouse, (Point{5, 7}));
    EXPECT_EQ(next().what, evNothing);
    EXPECT_EQ(next().what, evNothing);
  });
}

// Counts the idle broadcasts it sees.
class IdleCounter : public View {
 public:
  // The constructor adds evBroadcast to the event mask so that broadcasts reach this view.
  IdleCounter() : View(Rect(0, 0, 1, 1)) { event_mask_ |= evBroadcast; }
  void HandleEvent(Event& event) override {
    if (event.what == evBroadcast && event.command == cmCommandSetChanged) ++count;
  }
  int count = 0;
};

TEST(EventLoopTest, IdleBroadcastOnlyAfterAChangeAndOnlyWhileNothingIsPending) {
  ScriptedScreen screen("");
  Application& app = screen.app();
  IdleCounter* counter = app.Insert(std::make_unique<IdleCounter>());
  Event event;
  app.GetEvent(event);
  EXPECT_EQ(counter->count, 0);

  // This is the first change to the command set. Its idle broadcast waits until no posted event is
  // left.
  app.DisableCommands({200});
  EXPECT_FALSE(app.CommandEnabled(200));
  app.PutEvent(Event::Command(300));
  app.GetEvent(event);
  EXPECT_EQ(event.command, 300);
  EXPECT_EQ(counter->count, 0);  // an event was pending
  app.GetEvent(event);
  EXPECT_EQ(counter->count, 1);
  app.GetEvent(event);
  EXPECT_EQ(counter->count, 1);  // once per change

  app.DisableCommands({200});  // already disabled: no change
  app.EnableCommands({400});   // codes above 255 are always enabled
  app.GetEvent(event);
  EXPECT_EQ(counter->count, 1);

  // Re-enabling 200 is a real change, so the next empty read broadcasts again.
  app.EnableCommands({200});
  app.GetEvent(event);
  EXPECT_EQ(counter->count, 2);
}

TEST(EventLoopTest, ModalExecutionReturnsTheEndingCommand) {
  struct Case {
    const char* script;
    uint16_t result;
  };
  // Buttons are placed right to left, 11 columns apart: Ten at dialog column 48, Cancel at 37, Yes
  // at 26, No at 15, and OK at 2. The click at screen 37, 7 is dialog point 27, 2, which is inside
  // Yes. OK is inserted last and so holds the focus; Tab wraps to Ten and Shift-Tab goes back to
  // No.
  const Case cases[] = {
      {"key Enter", cmOK},            // the default button
      {"key Alt-C", cmCancel},
      {"key y", cmYes},               // plain hot keys: the focus is on a button
      {"key Alt-N", cmNo},
      {"key Esc", cmCancel},
      {"click 13 5", cmCancel},       // the close icon
      {"click 37 7", cmYes},
      {"key Alt-T Esc", cmCancel},    // command 300 does not end the dialog
      {"key Tab Enter Esc", cmCancel},  // Enter presses the focused button (300)
      {"key Shift-Tab Enter", cmNo},
  };
  for (const Case& c : cases) {
    ScriptedScreen screen(c.script);
    RecordingDialog dialog;
    Rect rect(48, 2, 58, 4);
    for (auto [title, command] : {std::pair<const char*, uint16_t>{"~T~en", 300},
                                  {"~C~ancel", cmCancel},
                                  {"~Y~es", cmYes},
                                  {"~N~o", cmNo}}) {
      dialog.Insert(std::make_unique<Button>(rect, title, command, bfNormal));
      rect.Move(-11, 0);
    }
    dialog.Insert(std::make_unique<Button>(Rect(2, 2, 12, 4), "~O~K", cmOK, bfDefault));
    EXPECT_EQ(screen.Run([&] { return screen.app().ExecView(dialog); }), c.result) << c.script;
    // Ending the run takes the dialog out of the application again.
    EXPECT_EQ(dialog.owner(), nullptr);
  }
}

TEST(EventLoopTest, ModalExecutionRestoresFocusAndCommands) {
  ScriptedScreen screen("key Esc\nkey Esc");
  RecordingDialog outer;
  RecordingDialog inner;
  bool ran_inner = false;
  // The first Esc is caught here before the outer dialog handles it. The inner run then reads the
  // second Esc and ends with cmCancel, and afterwards the first Esc goes on to end the outer run.
  outer.on_event = [&](Event& event) {
    if (event.what != evKeyDown || ran_inner) return;
    ran_inner = true;
    EXPECT_TRUE(screen.app().CommandEnabled(cmNext));
    EXPECT_EQ(screen.app().ExecView(inner), cmCancel);
    EXPECT_EQ(screen.app().current(), &outer);
    EXPECT_TRUE(outer.GetState(sfFocused));
    EXPECT_TRUE(screen.app().CommandEnabled(cmNext));
  };
  inner.on_event = [&](Event& event) {
    if (event.what == evKeyDown) screen.app().DisableCommands({210});
  };
  EXPECT_EQ(screen.Run([&] { return screen.app().ExecView(outer); }), cmCancel);
  EXPECT_TRUE(ran_inner);
  EXPECT_TRUE(screen.app().CommandEnabled(210));  // what a modal run changes is undone
  EXPECT_FALSE(screen.app().CommandEnabled(cmNext));
}

// Between the pieces of a modal run the view stays in front, modal and focused, and no
// input is read; the end of the run undoes it like ExecView.
TEST(EventLoopTest, AModalRunInPartsKeepsTheViewModalBetweenItsPieces) {
  ScriptedScreen screen("key Esc");
  RecordingDialog dialog;
  dialog.on_event = [&](Event& event) {
    // Ends the first Execute on the first idle broadcast, before any input is read, and leaves the
    // Esc for the second Execute.
    if (event.what == evBroadcast && event.command == cmCommandSetChanged) dialog.EndModal(500);
  };
  EXPECT_EQ(screen.Run([&] {
    // The run is held in an optional so that reset() ends it inside the lambda, and the checks
    // after Run see the state left once the run is gone.
    std::optional<Group::ModalRun> run;
    run.emplace(screen.app(), dialog);
    EXPECT_EQ(run->Execute(), 500);  // idle before the Esc is read
    EXPECT_EQ(dialog.owner(), &screen.app());
    EXPECT_TRUE(dialog.GetState(sfModal));
    EXPECT_EQ(screen.app().current(), &dialog);
    EXPECT_TRUE(screen.app().CommandEnabled(cmNext));
    dialog.on_event = nullptr;
    // The second piece reads the Esc and returns the dialog's own ending command.
    const uint16_t ending = run->Execute();
    run.reset();
    return ending;
  }), cmCancel);
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"idle", "key Esc", "command 11"}));
  EXPECT_EQ(dialog.owner(), nullptr);
  EXPECT_FALSE(dialog.GetState(sfModal));
  EXPECT_FALSE(screen.app().CommandEnabled(cmNext));
}

TEST(EventLoopTest, SuspendAndResumeRedrawTheWholeScreen) {
  ScriptedScreen screen("");
  Application& app = screen.app();
  // Copied before Suspend so that the screen can be compared after Resume.
  ScreenBuffer before = screen.Now();
  app.Suspend();
  EXPECT_EQ(screen.backend().suspend_count(), 1);
  app.screen().buffer().Fill(Cell{'?', 0x07});  // what another program left behind
  app.Resume();
  EXPECT_EQ(screen.backend().resume_count(), 1);
  EXPECT_EQ(app.screen().buffer(), before);
}

}  // namespace
}  // namespace korvant

namespace korvant {
namespace {

// A desktop with its own background, and an application that notes the order of its
// creation steps.
class PlainDesktop : public Desktop {
 public:
  using Desktop::Desktop;
  // Fills the background with '+' so the test can find the desktop's rows on screen.
  std::unique_ptr<View> MakeBackground(const Rect& extent) override {
    return std::make_unique<Background>(extent, '+');
  }
};

class OrderedApp : public Application {
 public:
  using Application::Application;
  std::unique_ptr<Desktop> InitDesktop(const Rect& bounds) override {
    steps.push_back("desktop");
    auto desktop = std::make_unique<PlainDesktop>(bounds);
    // InitBackground runs once the PlainDesktop is fully built, so its virtual call reaches
    // PlainDesktop::MakeBackground.
    desktop->InitBackground();
    return desktop;
  }
  std::unique_ptr<StatusLine> InitStatusLine(const Rect& bounds) override {
    steps.push_back("status line");
    return std::make_unique<StatusLine>(bounds, std::vector<StatusItem>{});
  }
  std::unique_ptr<MenuBar> InitMenuBar(const Rect& bounds) override {
    steps.push_back("menu bar");
    return std::make_unique<MenuBar>(bounds, std::vector<MenuItem>{});
  }
  std::vector<std::string> steps;
};

TEST(ApplicationTest, StartUpOrderAndAReplacedBackground) {
  // The factory lets ScriptedScreen build an OrderedApp. The Init calls have run by the time app()
  // returns it, so steps is already complete.
  ScriptedScreen screen("", [](Screen& s) { return std::make_unique<OrderedApp>(s); });
  auto& app = static_cast<OrderedApp&>(screen.app());
  EXPECT_EQ(app.steps, (std::vector<std::string>{"desktop", "status line", "menu bar"}));
  // The desktop fills rows 1 to 23, between the menu bar on row 0 and the status line on row 24.
  EXPECT_EQ(app.desktop()->GetBounds(), Rect(0, 1, 80, 24));
  EXPECT_EQ(screen.Now().RowText(1), std::string(80, '+'));
  EXPECT_EQ(screen.Now().at(0, 23).attr, 0x71);
  EXPECT_EQ(screen.Now().at(0, 0).attr, 0x70);   // the menu bar
  EXPECT_EQ(screen.Now().at(0, 24).attr, 0x70);  // the status line
}

}  // namespace
}  // namespace korvant
