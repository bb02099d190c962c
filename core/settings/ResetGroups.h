#pragma once

#include <functional>
#include <map>
#include <span>
#include <vector>

namespace q24 {

// Run-time settings that are never stored, reset by group. A group is numbered
// like the dialog that edits it; each owning subsystem registers the resetter
// that puts its built-in defaults back.
class ResetGroups {
 public:
  using Resetter = std::function<void()>;

  // The group numbers in reset order; "later" means later in this list.
  static std::span<const int> order();

  // A group may have several resetters; they run in registration order.
  void registerGroup(int group, Resetter reset);

  // Resets the group; unless onlyThis, every later group of order() follows.
  // A group with no resetter does nothing.
  void reset(int group, bool onlyThis) const;

  // The groups of order() that no subsystem has registered yet.
  std::vector<int> missing() const;

 private:
  void runGroup(int group) const;

  std::map<int, std::vector<Resetter>> resetters_;
};

}  // namespace q24
