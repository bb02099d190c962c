#pragma once

#include <QString>
#include <span>

namespace q24 {

inline constexpr int kActionCategoryCount = 17;

// One row of the action list: what the list shows, the panel form it opens,
// the text for status panel 0 and which commands the category allows.
struct ActionCategoryDecl {
  const char* listText;  // as the list shows it, numbering included
  const char* panelForm;
  const char* statusText;
  bool applyEnabled;   // "Image", "Contour" and "Mask" apply commands
  bool diadicEnabled;  // the two-image commands of the Images menu
};

// The categories by index; the index is the action kind macros store.
std::span<const ActionCategoryDecl, kActionCategoryCount> actionCategories();
// Throws std::out_of_range for an index outside 0..16.
const ActionCategoryDecl& actionCategory(int index);
QString actionCategoryText(int index);

}  // namespace q24
