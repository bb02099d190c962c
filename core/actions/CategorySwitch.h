#pragma once

namespace q24 {

class App;

// A click on item `index` of the action list (Common_LBClick): the book shows
// the panel page under the item's caption, and the category is switched to
// when it is another one (ActionBookPageChanged).
void commonLBClick(App& app, int index);
// The action button (action_btnClick): the book flips between list and panel.
void actionBtnClick(App& app);

// Switches to category `index`: ends a pending preview, enables the apply and
// diadic commands by the category's row, shows its status text and panel, and
// lets the current page remember it. Selecting the current category again
// makes nothing anew unless `force`.
void switchCategory(App& app, int index, bool force = false);

// The page half of a switch: what the current page keeps of its category (the
// shape-mode buttons, the stroke merge step). Also run after an undo.
void reapplyCategoryOnPage(App& app);

// A page became current: with "Synchronize Actions" off, the page's own
// category comes back; on, the current one stays (the histogram refreshes).
void actionsOnPageSwitch(App& app);

// The apply and diadic commands as the current category and page count allow.
void syncApplyCommands(App& app);

// Start-up: every category's block to its defaults, the engines in place,
// then the first category selected.
void resetCategoryBlocks(App& app);
void selectFirstCategory(App& app);
void registerActions(App& app);

}  // namespace q24
