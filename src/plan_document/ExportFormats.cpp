#include "plan_document/ExportFormats.h"

#include <QFileInfo>
#include <vector>

#include "plan_document/PlanDocument.h"

namespace molvex {

namespace {

// Built on first use: QString members must not be made before main.
const std::vector<TExportFormat>& Table() {
  static const std::vector<TExportFormat> table{
      {{"bmp"}, QStringLiteral("Bitmaps (*.bmp)"), [](TPlanDocument& plan, const QString& fileName) { plan.SaveToBitmap(fileName); }},
      // SaveToMetafile writes an enhanced metafile for anything but ".wmf".
      {{"wmf", "emf"}, QStringLiteral("Metafiles (*.wmf)"), [](TPlanDocument& plan, const QString& fileName) { plan.SaveToMetafile(fileName); }},
      {{"jpg", "jpeg"}, QStringLiteral("JPEG Images (*.jpg)"), [](TPlanDocument& plan, const QString& fileName) { plan.SaveToJpeg(fileName); }},
      {{"gif"}, QStringLiteral("GIF Images (*.gif)"), [](TPlanDocument& plan, const QString& fileName) { plan.SaveToGif(fileName); }},
      {{"png"}, QStringLiteral("PNG Images (*.png)"), [](TPlanDocument& plan, const QString& fileName) { plan.SaveToPng(fileName); }},
      {{"svg"}, QStringLiteral("SVG Drawings (*.svg)"), [](TPlanDocument& plan, const QString& fileName) { plan.SaveToSvg(fileName); }},
      {{"pdf"}, QStringLiteral("PDF Documents (*.pdf)"), [](TPlanDocument& plan, const QString& fileName) { plan.SaveToPdf(fileName); }},
  };
  return table;
}

}  // namespace

std::span<const TExportFormat> ExportFormats() { return Table(); }

const TExportFormat* ExportFormatForSuffix(const QString& suffix) {
  const QString wanted = suffix.toLower();
  if (wanted.isEmpty()) return nullptr;
  for (const TExportFormat& format : Table())
    if (format.Suffixes.contains(wanted)) return &format;
  return nullptr;
}

const TExportFormat* ExportFormatForFile(const QString& fileName) {
  return ExportFormatForSuffix(QFileInfo(fileName).suffix());
}

}  // namespace molvex
