#pragma once

#include <QStringList>

namespace q24 {

// "quorvia24 sequence FRAMES... -o OUT [--delay CS] [--avi-uncompressed]":
// the frame files joined into one animated GIF, AVI or multi-page TIFF.
// Exit 0 written, 1 a frame file unreadable, the frame memory exceeded or OUT
// not written (nothing is written then), 2 usage.
int runSequenceCommand(const QStringList& arguments);

}  // namespace q24
