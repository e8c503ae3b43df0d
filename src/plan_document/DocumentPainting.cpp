// Drawing the plan at the document's pixel size; its exports are written by the
// registry's functions (exporters/).

#include <QPainter>

#include "plan_document/BandedRender.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/Exporters.h"
#include "platform/drawing/Canvas.h"
#include "platform/images/Bitmap.h"

namespace molvex {

// Bands call this from several threads at once, each with its own canvas. The layers must come
// second, as the first pass fills the background.
void TPlanDocument::PaintTo(Canvas& canvas, int W, int H) {
  PaintUnderLayers(canvas);
  PaintLayers(canvas, W, H);
}

namespace {

// The state a canvas starts the plan's painting with.
void StartCanvas(Canvas& canvas, const TFont& font, const TPen& pen, const TBrush& brush, ColorValue color) {
  canvas.Font = font;
  canvas.Pen = pen;
  canvas.Brush = brush;
  // The document's brush is taken first, then made a solid one in the plan's colour, so that the
  // background fill covers whatever style the brush has.
  canvas.Brush.color = color;
  canvas.Brush.style = bsSolid;
  canvas.Brush.bitmap.reset();
}

}  // namespace

void TPlanDocument::PaintUnderLayers(Canvas& canvas) {
  // Nothing is painted then; an image from RenderPlanInto stays white.
  if (FDestroying || FUpdateLock > 0) return;
  canvas.Lock();
  try {
    StartCanvas(canvas, FFont, FPen, FBrush, FColor);
    // When printing, the ground is left unfilled.
    if (!FPrinting) canvas.FillRect(canvas.ClipRect());
    // Runs after the fill, so the parent's painting lies over the plan's colour. RenderPlanInto
    // tests the same two conditions to stay with one band.
    if (FTransparent && PaintBehind) {
      QPainter& painter = canvas.Painter();
      // Keeps the callback's changes to the painter, such as its clip or transform, out of what is
      // drawn next.
      painter.save();
      PaintBehind(canvas);
      painter.restore();
    }
    // Stretched over the document's whole pixel size, on top of the painting behind.
    if (!FBackgroundPicture.isEmpty())
      canvas.StretchDraw(QRect(0, 0, PixelWidth(), PixelHeight()), FBackgroundPicture);
    if (PaintUnder) {
      QPainter& painter = canvas.Painter();
      painter.save();
      PaintUnder(canvas);
      painter.restore();
    }
  } catch (...) {
    // Without this an exception would leave the canvas locked.
    canvas.Unlock();
    throw;
  }
  canvas.Unlock();
}

void TPlanDocument::PaintLayers(Canvas& canvas, int W, int H, TLayerSet set) {
  if (FDestroying || FUpdateLock > 0) return;
  canvas.Lock();
  try {
    // Set again, because the callbacks of the first pass may have changed the canvas.
    StartCanvas(canvas, FFont, FPen, FBrush, FColor);
    TPlanLayer* top = TopLayer();
    if (set != TLayerSet::Top)
      for (int i = 0; i < FLayers->Count(); ++i) {
        TPlanLayer* layer = FLayers->Layers(i);
        // The top layer is held back for the end, so drawing BelowTop and then Top in two calls
        // gives the same order as one call for all.
        if (layer != top && layer->Visible()) layer->Draw(canvas, W, H);
      }
    if (set != TLayerSet::BelowTop && top && top->Visible()) top->Draw(canvas, W, H);
  } catch (...) {
    canvas.Unlock();
    throw;
  }
  canvas.Unlock();
}

// Raises when the plan has an empty size or the image cannot be allocated.
QImage TPlanDocument::RenderImage() {
  return RenderPlanImage(*this, RenderBandCount(FPixelSize));
}

std::unique_ptr<Bitmap> TPlanDocument::MakeBitmap() { return Bitmap::fromImage(RenderImage()); }

// Each member writes through its format's function in the export registry.
void TPlanDocument::SaveToMetafile(const QString& fileName) { WriteMetafileExport(*this, fileName); }
void TPlanDocument::SaveToBitmap(const QString& fileName) { WriteBitmapExport(*this, fileName); }
void TPlanDocument::SaveToJpeg(const QString& fileName) { WriteJpegExport(*this, fileName); }
void TPlanDocument::SaveToGif(const QString& fileName) { WriteGifExport(*this, fileName); }
void TPlanDocument::SaveToPng(const QString& fileName) { WritePngExport(*this, fileName); }
void TPlanDocument::SaveToSvg(const QString& fileName) { WriteSvgExport(*this, fileName); }
void TPlanDocument::SaveToPdf(const QString& fileName) { WritePdfExport(*this, fileName); }

}  // namespace molvex
