#pragma once

#include <optional>

namespace q24 {

// The dialog SettingsClick runs for `tag` (-1: none), or nothing when no row
// of the command table handles the tag.
std::optional<int> commandRowDialog(int tag);

}  // namespace q24
