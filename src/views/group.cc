/*
 * Keeps a group's subviews in back-to-front order, together with the subset it owns, and routes
 * events to them. Keys and commands go through a pre-process sweep, then the current view, then a
 * post-process sweep. Mouse presses go to the frontmost view under the point, and broadcasts go to
 * all views. ExecView runs a view modally; its ModalRun restores the focus, options and command
 * set afterwards. Execute loops until EndModal stores a nonzero command.
 */
#include "views/group.h"

#include <algorithm>

#include "views/application.h"

namespace korvant {

Group::Group(const Rect& bounds) : View(bounds) {
  // Every event kind passes this mask, so the group can forward any event to its subviews.
  event_mask_ = 0xFFFF;
}

Group::~Group() {
  // Every subview is detached first, owned or not. owned_ is then destroyed from the front view
  // backwards.
  for (View* view : subviews_) view->owner_ = nullptr;
  current_ = nullptr;
  subviews_.clear();
  while (!owned_.empty()) owned_.pop_back();  // the frontmost goes first
}

void Group::InsertView(View* view, bool owned) {
  view->owner_ = this;
  subviews_.push_back(view);
  if (owned) owned_.emplace_back(view);
  // ResetCurrent picks the frontmost eligible view, which is the new view when it is enabled.
  if (view->GetState(sfVisible) && (view->options() & ofSelectable) != 0) ResetCurrent();
  DrawView();
}

bool Group::IsSubview(View* view) const {
  return std::find(subviews_.begin(), subviews_.end(), view) != subviews_.end();
}

bool Group::Owns(View* view) const {
  return std::any_of(owned_.begin(), owned_.end(),
                     [view](const std::unique_ptr<View>& v) { return v.get() == view; });
}

std::unique_ptr<View> Group::Remove(View* view) {
  // Returns null for a view that is not a subview, and for a subview the group does not own.
  if (view == nullptr || !IsSubview(view)) return nullptr;
  if (current_ == view) {
    // Hidden for a moment, so that the focus passes to another view.
    uint16_t saved = view->state_;
    view->state_ &= static_cast<uint16_t>(~sfVisible);
    ResetCurrent();
    // If current_ still names the view at this point, the focus is cleared.
    if (current_ == view) SetCurrent(nullptr);
    view->state_ = saved;
  }
  subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
  view->owner_ = nullptr;
  std::unique_ptr<View> result;
  auto owned = std::find_if(owned_.begin(), owned_.end(),
                            [view](const std::unique_ptr<View>& v) { return v.get() == view; });
  if (owned != owned_.end()) {
    result = std::move(*owned);
    owned_.erase(owned);
  }
  DrawView();
  return result;
}

uint16_t Group::ExecView(View& view) {
  // A view that already has an owner, or that is not a group, is not run, and the result is
  // cmCancel.
  if (view.owner_ != nullptr || view.AsGroup() == nullptr) return cmCancel;
  ModalRun run(*this, view);
  return run.Execute();
}

Group::ModalRun::ModalRun(Group& group, View& view)
    : group_(group), view_(view), saved_current_(group.current_), saved_options_(view.options_) {
  if (Application* app = group.application()) saved_commands_ = app->commands();
  // The modal view keeps the focus for as long as it runs.
  view.options_ &= static_cast<uint16_t>(~ofSelectable);
  view.SetState(sfModal, true);
  group.InsertView(&view, false);
  group.SetCurrent(&view);
}

Group::ModalRun::~ModalRun() {
  // The focus returns to the view that held it before, unless that view has since been removed.
  if (group_.current_ == &view_) group_.SetCurrent(group_.IsSubview(saved_current_) ? saved_current_ : nullptr);
  group_.Remove(&view_);
  view_.SetState(sfModal, false);
  view_.options_ = saved_options_;
  Application* app = group_.application();
  // The command set is restored only if one was saved, that is, if the group belonged to an
  // application at the start.
  if (app != nullptr && saved_commands_) app->SetCommands(*saved_commands_);
}

uint16_t Group::ModalRun::Execute() { return view_.AsGroup()->Execute(); }

uint16_t Group::Execute() {
  Application* app = application();
  // Reset so that an earlier finished run does not end this one at once. EndModal(0) cannot end
  // the loop.
  end_state_ = 0;
  do {
    Event event;
    GetEvent(event);
    bool idle = event.what == evNothing;
    HandleEvent(event);
    // Blocks only after an idle turn that did not end the run, so queued events are handled
    // without waiting.
    if (idle && end_state_ == 0 && app != nullptr) app->WaitForInput();
  } while (end_state_ == 0);
  return end_state_;
}

void Group::EndModal(uint16_t command) {
  if (GetState(sfModal)) {
    end_state_ = command;
  } else {
    View::EndModal(command);
  }
}

void Group::Dispatch(View* view, Event& event) {
  // Stops once an earlier handler has cleared the event or removed the view.
  if (event.what == evNothing || !IsSubview(view)) return;
  // Disabled views still receive broadcasts, but no keys, commands or clicks.
  if (view->GetState(sfDisabled) && (event.what & (kFocusedEvents | kPositionalEvents)) != 0) {
    return;
  }
  if (phase_ == Phase::kPreProcess && (view->options() & ofPreProcess) == 0) return;
  if (phase_ == Phase::kPostProcess && (view->options() & ofPostProcess) == 0) return;
  if ((event.what & view->event_mask()) != 0) view->HandleEvent(event);
}

void Group::HandleEvent(Event& event) {
  View::HandleEvent(event);
  // A copy, because handlers may insert or remove views.
  std::vector<View*> front_to_back(subviews_.rbegin(), subviews_.rend());
  // Example: a key reaches every Button and CheckBoxes once before the current view and once after
  // it, because they set ofPreProcess and ofPostProcess. Whichever handler clears the key ends its
  // delivery.
  if ((event.what & kFocusedEvents) != 0) {
    phase_ = Phase::kPreProcess;
    for (View* view : front_to_back) Dispatch(view, event);
    phase_ = Phase::kFocused;
    if (current_ != nullptr) Dispatch(current_, event);
    phase_ = Phase::kPostProcess;
    for (View* view : front_to_back) Dispatch(view, event);
    phase_ = Phase::kFocused;
  } else if ((event.what & kPositionalEvents) != 0) {
    // Local coordinates are used because subview bounds are relative to the group.
    Point local = MakeLocal(event.mouse);
    for (View* view : front_to_back) {
      if (view->GetState(sfVisible) && view->GetBounds().Contains(local)) {
        Dispatch(view, event);
        break;
      }
    }
  } else if (event.what == evBroadcast) {
    for (View* view : front_to_back) Dispatch(view, event);
  }
}

void Group::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  // The focus passes down to the current child, so it follows the chain of current views.
  if (flag == sfFocused && current_ != nullptr) current_->SetState(sfFocused, enable);
}

void Group::SetCurrent(View* view) {
  if (current_ == view) return;
  View* old = current_;
  if (old != nullptr) old->SetState(sfSelected, false);
  // The new view gets the focus while current_ still names the old one, so that the
  // focus broadcast can be answered knowing where the focus came from.
  if (view != nullptr) view->SetState(sfSelected, true);
  // current_ differs from old only when a handler of the state changes called SetCurrent itself,
  // and that choice is kept.
  if (current_ == old) {
    current_ = view;
  } else if (view != nullptr && current_ != view) {
    view->SetState(sfSelected, false);  // a handler of the broadcast moved the focus on
  }
  DrawView();
}

void Group::ResetCurrent() {
  // Searches front to back, so the frontmost visible, enabled, selectable view takes the focus. If
  // there is none, the focus is cleared.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View* view = *it;
    if (view->GetState(sfVisible) && !view->GetState(sfDisabled) &&
        (view->options() & ofSelectable) != 0) {
      SetCurrent(view);
      return;
    }
  }
  SetCurrent(nullptr);
}

void Group::SelectNext(bool backwards) {
  if (subviews_.empty()) return;
  int count = static_cast<int>(subviews_.size());
  auto found = std::find(subviews_.begin(), subviews_.end(), current_);
  int index = found == subviews_.end() ? (backwards ? 0 : count - 1)
                                       : static_cast<int>(found - subviews_.begin());
  // With no current view, the start index makes the first step land on index 0 going forward, or
  // on the last index going backward. Example: with 3 views and the current one at index 1,
  // forward tries 2, then 0, and stops on coming back to 1.
  for (int step = 0; step < count; ++step) {
    index = (index + (backwards ? count - 1 : 1)) % count;
    View* view = subviews_[index];
    if (view == current_) return;
    if (view->GetState(sfVisible) && !view->GetState(sfDisabled) &&
        (view->options() & ofSelectable) != 0) {
      view->Select();
      return;
    }
  }
}

}  // namespace korvant
