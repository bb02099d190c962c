#pragma once

namespace q24 {

class App;

// View menu toggles and zoom steps. The toggles change their check even with
// no page open; the zoom steps do nothing then.
void toggleScrollBars(App& app);
void toggleHorizontalRuler(App& app);
void toggleVerticalRuler(App& app);
void togglePageTabs(App& app);
void toggleToolbar(App& app);
void toggleToolbarSide(App& app);
void toggleCenterImage(App& app);
void zoomIn(App& app);
void zoomOut(App& app);
void zoomReset(App& app);

}  // namespace q24
