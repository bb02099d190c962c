#pragma once

#include <QString>
#include <optional>
#include <span>

#include "core/settings/ParamDecl.h"

namespace q24 {

class App;
struct CategoryEngine;

inline constexpr int kActionCategoryCount = 17;

// How a category changes the image.
enum class CategoryKind : std::uint8_t {
  InPlace,      // each pixel from the backup through the in-place channel write
  Filter,       // a filter of the whole image, merged back over it
  Interactive,  // mouse work on the view; never applied as a whole
  DrawEngine,   // Draw's row pass and merge step (Draw and Ornaments)
};

// One row of the action list: what the list shows, the panel form it opens,
// the text for status panel 0, which commands the category allows, and its
// parameter block, declared once.
struct ActionCategoryDecl {
  const char* listText;  // as the list shows it, numbering included
  const char* panelForm;
  const char* statusText;
  bool applyEnabled;      // "Image", "Contour" and "Mask" apply commands
  bool diadicEnabled;     // the two-image commands of the Images menu
  const char* shortName;  // for `quorvia24 apply`
  CategoryKind kind;
  bool ownMouse;  // presses go to the category, never to the brush
  // The parameter block: its declaration and where it lives (null: none yet).
  std::span<const ParamDecl> (*params)();
  void* (*block)(App& app);
  // The built-in engine; null until the category is built.
  const CategoryEngine* (*engine)();
  // The batch command's NAME=VALUE arguments before they are applied: loads
  // what a list choice stands for (a preset, a user file) and takes the
  // arguments that are no field. False with `error` set refuses the run.
  bool (*batchArguments)(App& app, QStringList& arguments, QString& error) = nullptr;
  // What --list says of the arguments batchArguments takes besides the fields.
  const char* batchArgumentsHelp = nullptr;
};

// The categories by index; the index is the action kind macros store.
std::span<const ActionCategoryDecl, kActionCategoryCount> actionCategories();
// Throws std::out_of_range for an index outside 0..16.
const ActionCategoryDecl& actionCategory(int index);
QString actionCategoryText(int index);
// By short name ("draw") or list number ("1".."17"), case ignored.
std::optional<int> findActionCategory(const QString& name);

// A category's parameters (empty when it has none).
std::span<const ParamDecl> categoryParams(int index);

}  // namespace q24
