/*
 * Gives a plan a fixed starting state through its setters: colours, font, options, start script
 * and scale.
 */
#include "plan_document/EditorPlanDefaults.h"

#include "plan_document/PlanDocument.h"

namespace molvex {

void ApplyEditorPlanDefaults(TPlanDocument& plan) {
  plan.SetPixelSize(QSize(500, 400));
  plan.SetColor(0x000000);
  // Brush, pen and font are copied, changed and set back whole, so their other fields keep the
  // plan's values.
  TBrush brush = plan.Brush();
  brush.color = 0x000000;
  plan.SetBrush(brush);
  TPen pen = plan.Pen();
  pen.color = 0xFFFFFF;
  plan.SetPen(pen);
  TFont font = plan.Font();
  font.name = "MS Sans Serif";
  font.size = 8;
  font.color = 0xFFFFFF;
  plan.SetFont(font);
  plan.SetOptions(poAutoAnimate | poSavePictures | poSaveStandardPictures |
                  poSaveBackgroundPicture);
  plan.SetReadOnly(false);
  plan.SetSelectColor(0xC0C0C0);
  plan.SetTransparent(false);
  plan.SetPlanStrings({"Scale 500,400", "SetPenColor White", "SetBrushColor Black",
                       "SetLineWidth 1", "NewLayer Default,1,0"});
  // The same scale as in the script's first line; change both together.
  plan.SetScaleX(500);
  plan.SetScaleY(400);
}

}  // namespace molvex
