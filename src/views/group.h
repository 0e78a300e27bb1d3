#pragma once
// A view made of other views. Its subviews are kept in insertion order: a view inserted
// later lies in front of the earlier ones, and Tab moves the focus forward in that order.
// The group owns what is inserted with Insert; ExecView borrows a view for a modal run.

#include <memory>
#include <optional>
#include <vector>

#include "views/command_set.h"

#include "views/view.h"

namespace korvant {

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // Inserts a view in front of the others and takes ownership. A visible, selectable view
  // becomes the current one. Returns the view.
  template <class T>
  T* Insert(std::unique_ptr<T> view) {
    T* raw = view.get();
    InsertView(view.release(), true);
    return raw;
  }
  // Takes a view out of the group; returns it when the group owned it.
  std::unique_ptr<View> Remove(View* view);

  // Runs a view modally inside this group: inserts it in front, gives it the focus, runs
  // its event loop until it ends, takes it out again and restores the focus and the set
  // of enabled commands. Returns the command that ended it. The caller keeps the view.
  uint16_t ExecView(View& view);

  // A modal run taken in parts, for a caller that does its own work between pieces of the
  // view's event loop: while it lives, the view is inserted, modal and focused exactly as
  // during ExecView; Execute runs the view's event loop until EndModal and may be called
  // again; the end of its life undoes it all as ExecView does, also when an exception
  // unwinds. The view must be a group without an owner, and outlive the run.
  class ModalRun {
   public:
    ModalRun(Group& group, View& view);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // Runs the view's event loop until EndModal; returns the command that ended it.
    uint16_t Execute();

   private:
    Group& group_;
    View& view_;
    View* saved_current_;
    uint16_t saved_options_;
    std::optional<CommandSet> saved_commands_;
  };

  // The modal event loop of this group: events are fetched and handled until EndModal.
  virtual uint16_t Execute();
  void EndModal(uint16_t command) override;

  void HandleEvent(Event& event) override;
  void SetState(uint16_t flag, bool enable) override;
  // A group draws nothing itself; its subviews cover it.
  void Draw() override {}
  Group* AsGroup() override { return this; }

  View* current() const { return current_; }
  const std::vector<View*>& subviews() const { return subviews_; }
  // Moves the focus to the next (or previous) selectable view in insertion order.
  void SelectNext(bool backwards);
  // Makes `view` (a subview, or nullptr) the current view.
  void SetCurrent(View* view);
  // Makes the frontmost visible selectable view the current one.
  void ResetCurrent();

  enum class Phase { kFocused, kPreProcess, kPostProcess };
  // Which pass of a focused event the group is in: a view that looks after the focused
  // view (a button's plain hot letter) acts only in the post-process pass.
  Phase phase() const { return phase_; }

 protected:
  uint16_t end_state_ = 0;

 private:
  void InsertView(View* view, bool owned);
  bool Owns(View* view) const;
  void Dispatch(View* view, Event& event);
  bool IsSubview(View* view) const;

  std::vector<View*> subviews_;
  std::vector<std::unique_ptr<View>> owned_;
  View* current_ = nullptr;
  Phase phase_ = Phase::kFocused;
};

}  // namespace korvant
