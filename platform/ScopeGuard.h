// Runs an action when a scope ends, however it ends: the undoing half of a pair
// (BeginUpdate / EndUpdate) written next to the doing half. Dismiss() keeps the action
// from running, for a step that is undone only when what follows it fails.
#pragma once

#include <utility>

namespace ox {

template <typename Action>
class ScopeGuard {
 public:
  explicit ScopeGuard(Action action) : action_(std::move(action)) {}
  // An action that fails on the ordinary way out reports its failure as a call would.
  ~ScopeGuard() noexcept(false) {
    if (active_) action_();
  }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

  void Dismiss() { active_ = false; }

 private:
  Action action_;
  bool active_ = true;
};

}  // namespace ox
