/*
 * Keeps one list of export formats and finds the one for a file by its suffix. The list starts
 * with the built-in formats; a TExportFormatRegistration adds another and takes it out again when
 * destroyed. Add refuses a suffix already taken, so a lookup has at most one match. The pointers
 * handed out lead into the list's own storage, so do not keep them across an added or removed
 * format.
 */
#include "plan_document/ExportFormats.h"

#include <QFileInfo>
#include <algorithm>

#include "plan_document/exporters/Exporters.h"
#include "plan_objects/PlanObjects.h"

namespace molvex {

namespace {

class TExportRegistry {
 public:
  // The built-in formats, one line each, in menu order. Registered here rather than by
  // their own files so that static linking cannot drop one.
  TExportRegistry() {
    Add({{"bmp"}, {}, QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("&Bitmap..."), WriteBitmapExport});
    // The metafile writer makes an enhanced metafile for anything but ".wmf".
    Add({{"wmf", "emf"}, {}, QStringLiteral("Metafiles (*.wmf)"), QStringLiteral("&Metafile..."), WriteMetafileExport});
    Add({{"jpg"}, {"jpeg"}, QStringLiteral("JPEG Images (*.jpg)"), QStringLiteral("&Jpeg..."), WriteJpegExport});
    Add({{"gif"}, {}, QStringLiteral("GIF Images (*.gif)"), QStringLiteral("&GIF..."), WriteGifExport});
    Add({{"png"}, {}, QStringLiteral("PNG Images (*.png)"), QStringLiteral("&PNG..."), WritePngExport});
    Add({{"svg"}, {}, QStringLiteral("SVG Drawings (*.svg)"), QStringLiteral("&SVG..."), WriteSvgExport});
    Add({{"pdf"}, {}, QStringLiteral("PDF Documents (*.pdf)"), QStringLiteral("P&DF..."), WritePdfExport});
    Add({{"html", "htm"}, {}, QStringLiteral("HTML Pages (*.html *.htm)"), QStringLiteral("&HTML page..."), WriteHtmlExport});
  }

  const std::vector<TExportFormat>& Formats() const { return FFormats; }

  const TExportFormat* ForSuffix(const QString& suffix) const {
    // Registered suffixes are lower case, so "JPEG" is found as the alias "jpeg" of the JPEG
    // format.
    const QString wanted = suffix.toLower();
    if (wanted.isEmpty()) return nullptr;
    for (const TExportFormat& format : FFormats)
      if (format.Suffixes.contains(wanted) || format.Aliases.contains(wanted)) return &format;
    return nullptr;
  }

  void Add(TExportFormat format) {
    if (format.Suffixes.isEmpty() || !format.Save || format.MenuCaption.isEmpty())
      throw EMolvexPlanException("An export format needs a suffix, a write function and a menu caption");
    const QStringList all = format.Suffixes + format.Aliases;
    for (const QString& suffix : all) {
      if (suffix.isEmpty() || suffix != suffix.toLower() || suffix.contains(QLatin1Char('.')))
        throw EMolvexPlanException("Export suffix '" + suffix.toUtf8() +
                                   "' is not lower case without a dot");
      // ForSuffix finds clashes with formats already listed, the count a suffix given twice within
      // this one. All checks come before the push, so a refused format leaves the list as it was.
      if (ForSuffix(suffix) || all.count(suffix) > 1)
        throw EMolvexPlanException("Export suffix '" + suffix.toUtf8() +
                                   "' is claimed by another format");
    }
    FFormats.push_back(std::move(format));
  }

  void Remove(const QString& suffix) {
    const TExportFormat* format = ForSuffix(suffix);
    // The pointer leads into the vector, so its distance from the first element is the index to
    // erase.
    if (format) FFormats.erase(FFormats.begin() + (format - FFormats.data()));
  }

 private:
  std::vector<TExportFormat> FFormats;
};

// Built on first use: QString members must not be made before main.
TExportRegistry& Registry() {
  static TExportRegistry registry;
  return registry;
}

}  // namespace

const std::vector<TExportFormat>& ExportFormats() { return Registry().Formats(); }

const TExportFormat* ExportFormatForSuffix(const QString& suffix) {
  return Registry().ForSuffix(suffix);
}

const TExportFormat* ExportFormatForFile(const QString& fileName) {
  // Takes what follows the last dot: "plan.v2.png" gives "png".
  return ExportFormatForSuffix(QFileInfo(fileName).suffix());
}

TExportFormatRegistration::TExportFormatRegistration(TExportFormat format)
    : FSuffix(format.Suffixes.value(0)) {
  // FSuffix was copied before this move empties the format. If Add throws, the destructor never
  // runs, so the format that already holds the suffix is not removed.
  Registry().Add(std::move(format));
}

TExportFormatRegistration::~TExportFormatRegistration() { Registry().Remove(FSuffix); }

}  // namespace molvex
