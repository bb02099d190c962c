#include "gui/app/DialogRegistry.h"

#include <gtest/gtest.h>

#include <set>

#include "core/app/Dialogs.h"

namespace q24 {
namespace {

// The dialogs with a form; the others say "not available yet" (and the core's
// command walk assumes this list).
TEST(DialogRegistry, FormsAreRegisteredForTheBuiltDialogs) {
  DialogRegistry registry;
  registerFormDialogs(registry);
  const std::set<int> withForm{0,  2,  4,  6,  7,  8,  9,  10, 12, 13, 15,
                               16, 17, 18, 20, 21, 22, 23, 26, 27, 29};
  for (int number = 0; number < kDialogCount; ++number)
    EXPECT_EQ(registry.contains(number), withForm.count(number) != 0) << number;
}

}  // namespace
}  // namespace q24
