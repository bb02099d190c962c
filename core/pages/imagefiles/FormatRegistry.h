#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

#include "core/pages/imagefiles/Codec.h"

namespace q24::imagefiles {

// Every format the program knows, its codec and its file name extensions.
const std::vector<const Codec*>& allCodecs();
const Codec* codecFor(ImageFormat format);

// The format an extension names (lower or upper case, without the dot);
// Unknown for extensions of no format.
ImageFormat formatForExtension(const QString& extension);
// The format of a file's bytes: by content first, by the name's extension
// only when no format recognises the content.
ImageFormat detectFormat(std::span<const std::uint8_t> data, const QString& fileName);
// The format a save writes for this file name, or Unknown when its
// extension names no format that writes.
ImageFormat writeFormatForName(const QString& fileName);
bool canWrite(ImageFormat format);
QString formatName(ImageFormat format);

// The open and save dialogs' filters, "Description|*.a;*.b|..." as the
// program always gave them.
const QString& openFilter();
const QString& saveFilter();
// The default extension of the save dialog.
inline constexpr const char* kDefaultSaveExtension = "bmp";

}  // namespace q24::imagefiles
