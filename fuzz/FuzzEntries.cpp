#include "FuzzEntries.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>

#include "codecs/PlanUtils.h"
#include "plan_document/EditorPlanDefaults.h"
#include "plan_control/MolvexPlan.h"
#include "plan_document/PlanBlockReader.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/importers/DrawingFile.h"
#include "plan_document/importers/DxfImport.h"
#include "plan_document/importers/SvgImport.h"
#include "platform/drawing/Canvas.h"
#include "platform/raster/GifImage.h"
#include "platform/images/PictureText.h"

namespace molvex::fuzz {

namespace {

constexpr int kPaintWidth = 64, kPaintHeight = 48;

QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void DrawInto(const Graphic& graphic) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  graphic.draw(painter, image.rect(), false);
  graphic.draw(painter, QRect(3, 5, 17, 9), true);
}

}  // namespace

void StartQtOnce() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "molvex-fuzz";
  static char* argv[] = {name, nullptr};
  // Kept until the process ends: destroying it from an exit handler crashes Qt.
  new QApplication(argc, argv);
}

void ReadWriteAndPaintPlan(const uint8_t* data, size_t size) {
  TMolvexPlan plan;
  ApplyEditorPlanDefaults(plan);
  plan.resize(kPaintWidth, kPaintHeight);
  try {
    plan.ParsePlanText(Bytes(data, size));
  } catch (const std::runtime_error&) {
    // An unknown kind stops the script; what was read stays and is used below.
  }
  // Saving what was opened, then opening and saving again, settles: the reader trims a
  // line's ends only before cutting its ";" comment, so the first save may still change
  // (blanks before a comment stay, by the script's rules), but the next ones must not.
  const auto resaved = [](const StringList& lines) {
    TMolvexPlan again;
    ApplyEditorPlanDefaults(again);
    again.ParsePlan(lines);
    return again.PlanStrings();
  };
  const StringList second = resaved(plan.PlanStrings());
  if (resaved(second) != second) std::abort();

  // The same bytes pasted as an object block, both ways the editor reads one, and drawn
  // with the rest.
  for (const TBlockLineForm form : {TBlockLineForm::AsRead, TBlockLineForm::Unchanged}) {
    TPlanObject* made = nullptr;
    ReadObjectBlock(plan.Document(), nullptr, Bytes(data, size), made, form);
  }

  QImage image(kPaintWidth, kPaintHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  Canvas canvas(&image);
  plan.PaintTo(canvas, kPaintWidth, kPaintHeight);
}

void ReadPictureText(const uint8_t* data, size_t size) {
  const QByteArray text = Bytes(data, size);
  const qsizetype comma = text.indexOf(',');
  const QByteArrayView type = comma < 0 ? QByteArrayView() : QByteArrayView(text).first(comma);
  const QByteArray stream = HexToStream(comma < 0 ? QByteArrayView(text) : QByteArrayView(text).sliced(comma + 1));
  Picture picture;
  if (!PictureFromText(type, &picture, stream)) return;
  try {
    const QByteArray again = PictureToText(picture);
    (void)again;
  } catch (const EGraphicError&) {
  }
  if (const Graphic* graphic = picture.graphic()) DrawInto(*graphic);
}

void DecodeGraphic(GraphicKind kind, const uint8_t* data, size_t size) {
  const std::unique_ptr<Graphic> graphic = CreateGraphic(kind);
  try {
    graphic->loadFromBytes(Bytes(data, size));
  } catch (const EGraphicError&) {
    return;
  }
  if (graphic->isEmpty()) return;
  (void)graphic->size();
  DrawInto(*graphic);
  const std::unique_ptr<Graphic> copy = graphic->clone();
  if (kind == GraphicKind::Gif) {
    // A jump to the last frame, then one back: composition in both directions.
    const auto& gif = static_cast<const GifImage&>(*copy);
    if (gif.frameCount() > 0) {
      (void)gif.composeFrame(gif.frameCount() - 1);
      (void)gif.composeFrame(0);
    }
  }
  try {
    (void)graphic->saveToBytes();
  } catch (const EGraphicError&) {
  }
}

void ImportDxfDrawing(const uint8_t* data, size_t size) {
  TImportResult result;
  QString error;
  if (!ImportDxf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), result, error)) return;
  TPlanDocument plan;
  LoadImportedPlan(plan, result);
}

void ImportSvgDrawing(const uint8_t* data, size_t size) {
  TImportResult result;
  QString error;
  if (!ImportSvg(Bytes(data, size), result, error)) {
    if (error.isEmpty()) std::abort();  // a refusal always says why
    return;
  }
  // What the import writes must read as a plan and draw.
  TPlanDocument doc;
  doc.SetPixelSize(QSize(kPaintWidth, kPaintHeight));
  doc.ParsePlanText(result.PlanScript.toUtf8());
  doc.RenderImage();
}

}  // namespace molvex::fuzz
