#include "core/settings/ResetGroups.h"

#include <algorithm>
#include <array>

namespace q24 {
namespace {

constexpr std::array kResetOrder{0,  3,  6,  7,  8,  9,  10, 12, 13, 16,
                                 19, 20, 21, 22, 23, 24, 25, 27, 29};
// Ascending, so a group's later groups are exactly the higher numbers; that also
// gives a number outside the list a well-defined place.
static_assert(std::is_sorted(kResetOrder.begin(), kResetOrder.end()));

}  // namespace

std::span<const int> ResetGroups::order() {
  return kResetOrder;
}

void ResetGroups::registerGroup(int group, Resetter reset) {
  resetters_[group].push_back(std::move(reset));
}

void ResetGroups::reset(int group, bool onlyThis) const {
  runGroup(group);
  if (onlyThis) return;
  for (auto later = std::upper_bound(kResetOrder.begin(), kResetOrder.end(), group);
       later != kResetOrder.end(); ++later)
    runGroup(*later);
}

std::vector<int> ResetGroups::missing() const {
  std::vector<int> groups;
  for (const int group : kResetOrder)
    if (!resetters_.contains(group)) groups.push_back(group);
  return groups;
}

void ResetGroups::runGroup(int group) const {
  const auto found = resetters_.find(group);
  if (found == resetters_.end()) return;
  for (const Resetter& reset : found->second) reset();
}

}  // namespace q24
