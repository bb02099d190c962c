#pragma once

#include <QString>

#include "core/pages/imagefiles/Codec.h"

namespace q24 {

class App;

// Load results; negative is a failure.
inline constexpr int kLoadReadFailed = -1;
inline constexpr int kLoadEmptyImage = -2;
inline constexpr int kLoadScanCancelled = -3;
inline constexpr int kLoadScanFailed = -4;
inline constexpr int kLoadNot24Bits = -5;

// "&Open...": the open dialog, then OpenImageFile into a new page.
void openImage(App& app);
// Opens one file as a new page, or reloads it into the current page when
// `newPage` is false. A file that cannot be read shows message 6; a new
// page is then not made at all, a reloaded page is closed.
bool openImageFile(App& app, const QString& fileName, bool newPage);
// Entry `index` of "Reopen".
void reopenRecentFile(App& app, int index);

// "&Save" and "Save &As...".
void saveImage(App& app, bool saveAs);
// Writes the current page's committed image (an unfinished preview is
// dropped) as `path`, in the format its extension names. A failure shows
// a message and changes nothing.
bool writePageFile(App& app, const QString& path, const imagefiles::FormatParameters& params);

// "&Revert", after message 2 was answered OK.
void revertImage(App& app);
// "Clear Image".
void clearImage(App& app);

// "Acquire" and "Select source...".
void acquireImage(App& app);
void selectSource(App& app);
// Finds whether a scanner is there and enables the two commands after it.
void probeScanners(App& app);

}  // namespace q24
