#pragma once

#include <QString>
#include <optional>

#include "kernels/planes/Plane.h"

namespace q24 {

class App;

// Page lifecycle over the page table. All of them work on the current page
// unless a slot is given, and keep title, status panels, command states and
// the port's page windows in line.

// Takes the first free slot and makes the new, still empty page current.
// False when all slots are in use.
bool createPage(App& app, const QString& fileName);
// Gives the current page its planes from a freshly loaded image plane.
// 0, or -5 when the image is not 3 bytes per pixel.
int buildPlanes(App& app, PlaneBuffer image);
void storePage(App& app, int slot);
void switchToPage(App& app, int slot);
void releasePlanes(App& app, int slot);
void closePage(App& app, int slot, bool destroyWindow = true);
void closeAllPages(App& app);
// Rebuilds the current page's planes at a new size; image and backup are left
// for the caller to fill, mask and weight are cleared, the contour is dropped.
bool resizePlanes(App& app, int width, int height);
// The same in two steps, so that a command can have all the memory before it
// changes anything: the four planes of a page (zero-filled), or nullopt when
// memory runs out; then the current page takes them.
struct PagePlanes {
  PlaneBuffer image;
  PlaneBuffer backup;
  PlaneBuffer mask;
  PlaneBuffer weight;
};
std::optional<PagePlanes> allocatePagePlanes(int width, int height);
void installPagePlanes(App& app, PagePlanes planes);
void commitImage(App& app);
void restoreImage(App& app);

// Commands.
void nextImage(App& app);
void previousImage(App& app);
void dockOrUndock(App& app);
void cloneImage(App& app);  // after message 31

// The message shown when every slot holds a page.
void reportNoFreeSlot(App& app);

}  // namespace q24
