#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "core/settings/ParamDecl.h"

namespace q24 {

class App;

// What `quorvia24 apply` sets besides the category's own block: the shared
// settings every apply reads.
struct SharedApplySettings {
  int transparency = 0;  // percent
  int variation = 0;     // 0..100
  int mutation = 0;      // percent
  bool red = true;
  bool green = true;
  bool blue = true;
  std::uint32_t foreground = 0xFFFFFF;  // 0xRRGGBB
  std::uint32_t background = 0x000000;
};

std::span<const ParamDecl> sharedApplyParams();
void useSharedApplySettings(App& app, const SharedApplySettings& s);

enum class CategoryReadiness { Ready, NotBuilt, MouseOnly };
CategoryReadiness categoryReadiness(const App& app, int category);
QString readinessText(CategoryReadiness r);

// Every setting an apply reads back to its built-in default, and the random
// generator to a fixed seed.
void useBuiltInApplyDefaults(App& app);

}  // namespace q24
