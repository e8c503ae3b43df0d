/*
 * Brings a drawing's layers into a plan by writing each top-level object as block text and reading
 * that text back into the plan. The drawing's layers are first shifted to the numbers they get in
 * the plan; then missing images, new layers and a larger coordinate space go in, and the objects
 * come last because reading them relies on all of these. What was added is remembered along the
 * way, so that a stop or an exception while the objects are read takes it out again.
 */
#include "editor/commands/DrawingMerge.h"

#include <algorithm>
#include <vector>

#include "editor/undo/PictureDataKept.h"
#include "plan_document/PlanBlockReader.h"
#include "plan_document/PlanDocument.h"

namespace molvex {

namespace {

bool NameTaken(const TPlanLayers& layers, const QByteArray& name) {
  return layers.IndexOf(name) >= 0 || layers.Find(name);
}

// The standard images of one library the plan lacks, copied; their names, for a stop.
std::vector<QByteArray> CopyMissingImages(TStandardImageLibrary& from, TStandardImageLibrary& into) {
  std::vector<QByteArray> added;
  for (const auto& entry : from) {
    if (into.IndexOf(entry->StandardName()) >= 0) continue;
    into.Add(entry->StandardName(), entry->Image());
    added.push_back(entry->StandardName());
  }
  return added;
}

// Looks each name up again because every deletion may shift the indexes behind it; a name no
// longer there is passed over.
void RemoveImages(TStandardImageLibrary& library, const std::vector<QByteArray>& names) {
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    const int index = library.IndexOf(*name);
    if (index >= 0) library.Delete(index);
  }
}

QByteArray BlockText(TPlanObject* object) {
  StringList lines;
  object->WriteBlock(0, lines);
  QByteArray text;
  for (const QByteArray& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

QByteArray FreeLayerName(const TPlanLayers& layers, const QByteArray& name) {
  if (!NameTaken(layers, name)) return name;
  // With "Walls" and "Walls (2)" taken, "Walls" comes out as "Walls (3)".
  for (int n = 2;; ++n) {
    QByteArray candidate = name + " (" + QByteArray::number(n) + ")";
    if (!NameTaken(layers, candidate)) return candidate;
  }
}

bool MergeDrawing(TPlanDocument& plan, TPlanDocument& drawing,
                  const std::function<bool(int done, int total)>& proceed) {
  TPlanLayers& into = plan.Layers();
  TPlanLayers& from = drawing.Layers();
  const int base = into.Count();
  const int count = from.Count();
  const int scaleX = plan.ScaleX(), scaleY = plan.ScaleY();

  // The drawing's layers are put at the numbers they will have in the plan, so the
  // "Layer" line of every block (children's too) already names its new layer.
  for (int i = 0; i < base; ++i) from.Insert(0, "\x01" + QByteArray::number(i));
  std::vector<TPlanObject*> objects;
  // With 3 layers in the plan and 2 in the drawing, the drawing's own layers now sit at 3 and 4.
  // Children are not collected, since the block of their parent brings them.
  for (int i = base; i < base + count; ++i)
    for (TPlanObject* object : from[i]->ObjectList())
      if (!object->Parent()) objects.push_back(object);

  // Images first: objects reading their block look their standard image up.
  const std::vector<QByteArray> pictures =
      CopyMissingImages(drawing.StandardPictureLibrary(), plan.StandardPictureLibrary());
  const std::vector<QByteArray> aniGifs =
      CopyMissingImages(drawing.StandardAniGifLibrary(), plan.StandardAniGifLibrary());
  for (int i = base; i < base + count; ++i) {
    // The name is checked against the layers added so far as well, so two drawing layers of one
    // name still end up with different names.
    const int at = into.Add(FreeLayerName(into, from[i]->Name()));
    into[at]->SetVisible(from[i]->Visible());
    into[at]->SetReadOnly(from[i]->ReadOnly());
  }
  // Each axis only grows: a 1000 by 800 plan taking a 1200 by 600 drawing becomes 1200 by 800.
  if (drawing.ScaleX() > scaleX) plan.SetScaleX(drawing.ScaleX());
  if (drawing.ScaleY() > scaleY) plan.SetScaleY(drawing.ScaleY());

  // Undoes the additions in reverse: layers from the last down, so the remaining indexes stay
  // valid, then the images their objects may use, then the scales.
  const auto takeBack = [&] {
    for (int i = into.Count() - 1; i >= base; --i) into.Delete(i);
    RemoveImages(plan.StandardAniGifLibrary(), aniGifs);
    RemoveImages(plan.StandardPictureLibrary(), pictures);
    if (plan.ScaleX() != scaleX) plan.SetScaleX(scaleX);
    if (plan.ScaleY() != scaleY) plan.SetScaleY(scaleY);
  };
  try {
    const TPlanDocument::TBatchedUpdates batch(&plan);
    const TPictureDataKept keepImages(drawing);
    const int total = int(objects.size());
    for (int done = 0; done < total; ++done) {
      // True at 0 too, so a stop is possible before the first object; 600 objects give reports at
      // 0, 256 and 512. An empty `proceed` lets the merge run through.
      if (done % kMergeReportEvery == 0 && proceed && !proceed(done, total)) {
        takeBack();
        return false;
      }
      TPlanObject* made = nullptr;
      ReadObjectBlock(plan, nullptr, BlockText(objects[size_t(done)]), made, TBlockLineForm::Unchanged);
    }
  } catch (...) {
    takeBack();
    throw;
  }
  return true;
}

}  // namespace molvex
