#include <gtest/gtest.h>

#include <QString>
#include <set>
#include <tuple>

#include "core/actions/Categories.h"

namespace q24 {
namespace {

using M = MacroSlot;

// Where each built category's values sit in a macro step, as macro files
// written elsewhere lay them out. A category built later joins the table.
struct Position {
  int category;
  const char* name;
  M::Kind kind;
  int index;
  M::Text text = M::NoText;
};

const Position kPositions[] = {
    {0, "mode", M::Word, 1, M::TextA},
    {0, "source", M::Word, 2, M::TextB},
    {0, "complement", M::Word, 3},
    {0, "shift", M::Word, 4},
    {1, "kind", M::Word, 1, M::TextA},
    {1, "maxMode", M::Word, 2},
    {1, "amount1", M::Word, 3},
    {1, "amount2", M::Word, 4},
    {1, "amount3", M::Word, 5},
    {2, "operation", M::Word, 1, M::TextA},
    {2, "tolerance", M::Word, 2},
    {2, "lowerThreshold", M::Word, 3},
    {2, "upperThreshold", M::Word, 4},
    {2, "castingColor", M::Word, 5},
    {2, "upperValue", M::Word, 6},
    {5, "mode", M::Word, 1, M::TextA},
    {5, "complement", M::Word, 2},
    {5, "bitShift", M::Word, 3},
    {5, "bumpScale", M::Word, 4},
    {5, "ud", M::Word, 5},
    {5, "lr", M::Word, 6},
    {5, "zeroGradient", M::Word, 7},
    {6, "userActive", M::Word, 1},
    {6, "userIndex", M::Word, 2},
    {6, "preset", M::Word, 3, M::TextA},
    {6, "kind", M::Word, 4, M::TextB},
    {6, "bias", M::Word, 5},
    {6, "div", M::Word, 6},
    {6, "wrap", M::Word, 7},
    {6, "k", M::Double, 0},
    {12, "kind", M::Word, 1, M::TextA},
    {12, "scheme", M::Word, 2},
    {12, "step", M::Word, 3},
    {12, "range", M::Word, 4},
    {12, "iterations", M::Word, 5},
    {12, "octaves", M::Word, 6},
    {12, "scale", M::Word, 7},
    {12, "walk", M::Word, 8},
    {12, "rangeDecr", M::Word, 9},
    {12, "leavesOnly", M::Word, 10},
    {12, "normalize", M::Word, 11},
    {12, "invert", M::Word, 12},
    {12, "low", M::Double, 0},
    {12, "high", M::Double, 1},
    {12, "mean", M::Double, 2},
    {12, "stdDev", M::Double, 3},
};

// Both ways: every listed value is declared where the table says, and every
// declared slot of a recordable category is listed.
TEST(MacroPositions, DeclarationsPutEachValueInItsWord) {
  std::set<std::pair<int, QString>> listed;
  for (const Position& p : kPositions) {
    listed.insert({p.category, QString::fromLatin1(p.name)});
    const ParamDecl* d = findParam(categoryParams(p.category), QString::fromLatin1(p.name));
    ASSERT_NE(d, nullptr) << p.category << " " << p.name;
    EXPECT_EQ(std::tie(d->macro.kind, d->macro.index, d->macro.text),
              std::tie(p.kind, p.index, p.text))
        << p.category << " " << p.name;
  }
  // Ornaments (13) shares Draw's block but records nothing of its own.
  for (int c = 0; c < kActionCategoryCount; ++c) {
    if (c == 13) continue;
    for (const ParamDecl& d : categoryParams(c))
      if (d.macro.kind != M::None)
        EXPECT_TRUE(listed.count({c, QString::fromLatin1(d.name)}))
            << "category " << c << " stores " << d.name << " in no listed word";
  }
}

// No two values of one step share a word or a double.
TEST(MacroPositions, NoTwoValuesShareASlot) {
  for (int c = 0; c < kActionCategoryCount; ++c) {
    std::set<std::pair<int, int>> used;
    for (const ParamDecl& d : categoryParams(c)) {
      if (d.macro.kind == M::None) continue;
      for (int e = 0; e < d.count; ++e)
        EXPECT_TRUE(used.insert({d.macro.kind, d.macro.index + e}).second)
            << "category " << c << " " << d.name;
    }
  }
}

}  // namespace
}  // namespace q24
