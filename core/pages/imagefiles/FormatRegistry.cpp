/*
 * Maps image formats to codecs. A fixed table turns lower-case file suffixes into formats, and one
 * shared list holds every codec in the order that content sniffing tries them. Detection asks each
 * codec that has a sniff function in turn and falls back to the file name's suffix only when none
 * claims the data. Writing is allowed only for a format whose codec has an encode function, and a
 * save name is judged by its suffix alone.
 */
#include "core/pages/imagefiles/FormatRegistry.h"

#include <QFileInfo>

#include "core/pages/imagefiles/LibraryCodecs.h"
#include "core/pages/imagefiles/OwnCodecs.h"

namespace q24::imagefiles {
namespace {

struct ExtensionEntry {
  const char* extension;
  ImageFormat format;
};

// Entries have no dot and are lower case. Several suffixes share one format, for example five for
// Tiff and six for Tga.
constexpr ExtensionEntry kExtensions[] = {
    {"tif", ImageFormat::Tiff}, {"tiff", ImageFormat::Tiff}, {"fax", ImageFormat::Tiff},
    {"g3n", ImageFormat::Tiff}, {"g3f", ImageFormat::Tiff},  {"gif", ImageFormat::Gif},
    {"jpg", ImageFormat::Jpeg}, {"jpeg", ImageFormat::Jpeg}, {"jpe", ImageFormat::Jpeg},
    {"pcx", ImageFormat::Pcx},  {"bmp", ImageFormat::Bmp},   {"dib", ImageFormat::Bmp},
    {"rle", ImageFormat::Bmp},  {"ico", ImageFormat::Ico},   {"cur", ImageFormat::Cur},
    {"png", ImageFormat::Png},  {"wmf", ImageFormat::Wmf},   {"emf", ImageFormat::Emf},
    {"tga", ImageFormat::Tga},  {"targa", ImageFormat::Tga}, {"vda", ImageFormat::Tga},
    {"icb", ImageFormat::Tga},  {"vst", ImageFormat::Tga},   {"pix", ImageFormat::Tga},
    {"pxm", ImageFormat::Pnm},  {"ppm", ImageFormat::Pnm},   {"pgm", ImageFormat::Pnm},
    {"pbm", ImageFormat::Pnm},  {"jp2", ImageFormat::Jp2},   {"j2k", ImageFormat::J2k},
    {"jpc", ImageFormat::J2k},  {"avi", ImageFormat::Avi},
};

}  // namespace

// Built once on the first call as a function-local static, whose initialisation C++ makes
// thread-safe. Every lookup below walks this list in order.
const std::vector<const Codec*>& allCodecs() {
  // Sniffing order: formats with long, certain signatures first; Targa has
  // none and the metafiles' are weak, so they come last.
  static const std::vector<const Codec*> codecs = {
      &pngCodec(), &jpegCodec(), &gifCodec(), &tiffCodec(), &jp2Codec(),
      &j2kCodec(), &aviCodec(),  &bmpCodec(), &pcxCodec(),  &pnmCodec(),
      &icoCodec(), &curCodec(),  &emfCodec(), &wmfCodec(),  &tgaCodec(),
  };
  return codecs;
}

// A linear search that returns the first codec of that format, or nullptr when the list has none.
const Codec* codecFor(ImageFormat format) {
  for (const Codec* c : allCodecs())
    if (c->format == format) return c;
  return nullptr;
}

ImageFormat formatForExtension(const QString& extension) {
  const QString ext = extension.toLower();
  for (const auto& e : kExtensions)
    if (ext == QLatin1String(e.extension)) return e.format;
  return ImageFormat::Unknown;
}

// Content wins over the name: bytes that any codec's sniff accepts give that codec's format
// whatever the suffix. Codecs without a sniff function are passed over.
ImageFormat detectFormat(std::span<const std::uint8_t> data, const QString& fileName) {
  for (const Codec* c : allCodecs())
    if (c->sniff && c->sniff(data)) return c->format;
  // QFileInfo::suffix takes the text after the last dot, so a name ending in .tar.gz yields gz. A
  // name with no dot yields an empty suffix, which matches no entry and so gives Unknown.
  return formatForExtension(QFileInfo(fileName).suffix());
}

bool canWrite(ImageFormat format) {
  const Codec* c = codecFor(format);
  return c && c->encode != nullptr;
}

// Never looks at the file's content. A suffix whose codec has no encode function gives Unknown.
ImageFormat writeFormatForName(const QString& fileName) {
  const ImageFormat f = formatForExtension(QFileInfo(fileName).suffix());
  return canWrite(f) ? f : ImageFormat::Unknown;
}

QString formatName(ImageFormat format) {
  const Codec* c = codecFor(format);
  return c ? QString::fromLatin1(c->name) : QStringLiteral("unknown");
}

// The string holds pairs of a description and semicolon-joined patterns, all separated by bars.
// The first pair repeats every suffix in kExtensions, so a new suffix must be added in both
// places.
const QString& openFilter() {
  static const QString filter = QStringLiteral(
      "All graphics|*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.gif;*.jpg;*.jpeg;*.jpe;*.pcx;*.bmp;*.dib;"
      "*.rle;*.ico;*.cur;*.png;*.wmf;*.emf;*.tga;*.targa;*.vda;*.icb;*.vst;*.pix;*.pxm;*.ppm;"
      "*.pgm;*.pbm;*.jp2;*.j2k;*.jpc;*.avi"
      "|TIFF Bitmap (TIF;TIFF;FAX;G3N;G3F)|*.tif;*.tiff;*.fax;*.g3n;*.g3f"
      "|CompuServe Bitmap (GIF)|*.gif"
      "|JPEG Bitmap (JPG;JPEG;JPE)|*.jpg;*.jpeg;*.jpe"
      "|PaintBrush (PCX)|*.pcx"
      "|Windows Bitmap (BMP;DIB;RLE)|*.bmp;*.dib;*.rle"
      "|Windows Icon (ICO)|*.ico"
      "|Windows Cursor (CUR)|*.cur"
      "|Portable Network Graphics (PNG)|*.png"
      "|Windows Metafile (WMF)|*.wmf"
      "|Enhanced Windows Metafile (EMF)|*.emf"
      "|Targa Bitmap (TGA;TARGA;VDA;ICB;VST;PIX)|*.tga;*.targa;*.vda;*.icb;*.vst;*.pix"
      "|Portable Pixmap, GreyMap, BitMap (PXM;PPM;PGM;PBM)|*.pxm;*.ppm;*.pgm;*.pbm"
      "|JPEG2000 (JP2)|*.jp2"
      "|JPEG2000 Code Stream (J2K;JPC)|*.j2k;*.jpc"
      "|Video for Windows (AVI)|*.avi");
  return filter;
}

// Two entries share *.bmp, and the suffix alone yields the same format for both.
const QString& saveFilter() {
  static const QString filter = QStringLiteral(
      "JPEG Bitmap (JPG)|*.jpg|CompuServe Bitmap (GIF)|*.gif|TIFF Bitmap (TIF)|*.tif"
      "|PaintBrush (PCX)|*.pcx|Portable Network Graphics (PNG)|*.png"
      "|Windows Bitmap (BMP)|*.bmp|OS/2 Bitmap (BMP)|*.bmp|Targa Bitmap (TGA)|*.tga"
      "|Portable PixMap (PXM)|*.pxm|Portable PixMap (PPM)|*.ppm|Portable GreyMap (PGM)|*.pgm"
      "|Portable Bitmap (PBM)|*.pbm|JPEG2000 (JP2)|*.jp2|JPEG2000 Code Stream (J2K)|*.j2k");
  return filter;
}

}  // namespace q24::imagefiles
