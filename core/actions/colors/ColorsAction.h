#pragma once

#include <span>

#include "core/actions/ActionEngine.h"
#include "core/settings/ParamDecl.h"

namespace q24 {

class App;

// "3.   Color manipulation": its block is App::actions.blocks.colors.
std::span<const ParamDecl> colorsParams();
void* colorsBlock(App& app);
const CategoryEngine* colorsEngine();

// The panel's rules: the page of `ColorsBook` an operation shows (0 "FB
// tolerance", 1 the colours, 2 the empty page), and the third swatch's
// caption with whether the fourth swatch shows.
int colorsBookPage(int operation);
const char* colorsThirdCaption(int operation);
bool colorsShowsUpperValue(int operation);

}  // namespace q24
