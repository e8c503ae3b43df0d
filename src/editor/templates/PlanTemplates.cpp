/*
 * Gathers the plan templates into one list and draws their previews. Built-in entries carry Qt
 * resource paths and the user's carry absolute file paths, so a preview opens both through the
 * same QFile call. The user's folder is read again at each listing; nothing is cached.
 */
#include "editor/templates/PlanTemplates.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

#include "plan_document/PlanDocument.h"

namespace molvex {

namespace {

struct TBuiltIn {
  const char* Title;
  const char* Resource;
};

constexpr TBuiltIn kBuiltIn[] = {
    {"White A4 landscape with title block", ":/molvex/templates/white-a4-title-block.pln"},
    {"Black page", ":/molvex/templates/black-page.pln"},
    {"Floor plan grid", ":/molvex/templates/floor-plan-grid.pln"},
};

// A template bigger than this is no template: its preview is not drawn.
constexpr qint64 kMaxPreviewBytes = 4 * 1024 * 1024;

}  // namespace

QString UserTemplatesFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("templates"));
}

QString UserTemplateFile(const QString& title) {
  const QString name = title.trimmed();
  if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
      name.contains(QLatin1Char('\\')))
    return {};
  // Listing strips only the last suffix, so dots in a title survive: "v1.2" is kept as "v1.2.pln"
  // and listed as "v1.2".
  return QDir(UserTemplatesFolder()).filePath(name + QStringLiteral(".pln"));
}

QList<TPlanTemplate> AvailablePlanTemplates() {
  QList<TPlanTemplate> list;
  for (const TBuiltIn& b : kBuiltIn)
    list.append({QString::fromLatin1(b.Title), QString::fromLatin1(b.Resource), true});
  const QDir folder(UserTemplatesFolder());
  // A folder that does not exist gives no entries, which leaves just the built-in ones.
  const QFileInfoList files =
      folder.entryInfoList({QStringLiteral("*.pln")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files) list.append({file.completeBaseName(), file.absoluteFilePath(), false});
  return list;
}

QImage TemplatePreview(const TPlanTemplate& entry, QSize size) {
  QFile file(entry.FileName);
  // The size is checked before readAll, so an oversized file is not loaded into memory.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPreviewBytes) return {};
  try {
    TPlanDocument plan;
    plan.ParsePlanText(file.readAll());
    // Each side is limited separately, which bounds the image rendered: 0 becomes 1, 9000 becomes
    // 4000.
    const int w = std::clamp(plan.ScaleX(), 1, 4000);
    const int h = std::clamp(plan.ScaleY(), 1, 4000);
    plan.SetPixelSize(QSize(w, h));
    // The result fits inside `size` and may be smaller on one side: 4000x2000 into 200x200 gives
    // 200x100.
    return plan.RenderImage().scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  } catch (...) {
    return {};
  }
}

}  // namespace molvex
