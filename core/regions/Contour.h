#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace q24 {

class App;
struct PageRecord;

// The current page's contour: an 8-bit plane of the page's size (0 background,
// anything else a contour pixel), stored bottom-up like every plane.

// The blue channel of the image plane becomes the contour (replacing any).
// False, with nothing changed, when no page is open or memory runs out.
bool createContour(App& app);
void deleteContour(App& app);
bool hasContour(const App& app);
// Every byte XOR 255; no undo step. Nothing without a page or a contour.
void invertContour(App& app);

// The contour into the weight plane, box-blurred in place (k x k, anchor
// (k - 1) >> 1, zeros beyond the image) when "Blur before action" is on.
// False, with the weights untouched, when the page has no contour.
bool prepareContourWeights(App& app);

// The contour stop of the pens: whether strokes on the current page stop at
// its contour (a contour exists and clipping is on).
bool contourClips(const App& app);
// Image coordinates (y from the top). Once a stroke has reached a contour
// pixel, answers true until the latch is cleared; outside the image, false
// without touching the latch.
bool contourHit(App& app, int x, int y);
// At the start of every line segment or shape, at page creation, "Clear
// Image" and "Revert".
void clearContourLatch(App& app);
void clearContourLatch(PageRecord& page);

// Status panel 3: "Contour: OFF", "Contour: CLIP" or "Contour: ON" for the
// current page; nothing without a page.
void updateContourStatus(App& app);

// The preview of the contour dialog: where the contour is drawn inside the
// 150 x 150 square (empty without a contour) and the group's caption.
inline constexpr int kContourPreviewSide = 150;
QRect contourPreviewRect(const App& app);
// The contour upright at the preview's size, each preview pixel the largest
// value of the page pixels it stands for, so one-pixel edges stay visible.
// Null without a contour.
QImage contourPreviewPicture(const App& app);
QString contourPreviewCaption(const App& app);

// Reset group 20 and the dispatcher's "Invert Contour".
void registerContour(App& app);

}  // namespace q24
