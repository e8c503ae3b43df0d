#include "editor/panels/NewObjectSetup.h"

#include <QFile>

#include "codecs/TextCase.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/PictureDialogs.h"
#include "editor/kinds/EditorKinds.h"
#include "editor/panels/KindPage.h"
#include "editor/undo/ObjectEdit.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"
#include "platform/images/Picture.h"

namespace molvex {

namespace {

QString ChoosePictureFile(EditorDocument& document, const FileDialogRequest& request) {
  return document.Dialogs().GetOpenFileName(document.Window(), request);
}

void AskForCaption(EditorDocument& document, TPlanText& text) {
  QString caption;
  if (!document.Dialogs().InputQuery(document.Window(), QStringLiteral("Text"),
                                     QStringLiteral("Enter the text: "), caption))
    caption.clear();
  text.SetCaption(EncodePlanText(caption));
}

// The chosen file read into the drawn object; false when it was refused (the error box
// has said why). A cancelled dialog leaves the object as drawn, without a picture.
template <class Load>
bool LoadChosen(EditorDocument& document, const FileDialogRequest& request, std::optional<GraphicKind> kind,
                Load load) {
  const QString name = ChoosePictureFile(document, request);
  if (name.isEmpty()) return true;
  bool loaded = false;
  document.Run([&] {
    load(kind_page::LoadPictureFile(name, kind));
    loaded = true;
  });
  return loaded;
}

bool LoadAniPicture(EditorDocument& document, TPlanAniPicture& picture) {
  constexpr int kFrames = 2;
  return LoadChosen(document, SelectAniPictureDialog(), GraphicKind::Bitmap, [&](Picture loaded) {
    FitLoadedStrip(document.Dialogs(), document.Window(), loaded, kFrames);
    picture.SetPicture(loaded);
    picture.SetImageCount(kFrames);
    picture.Invalidate();
  });
}

bool LoadAniGif(EditorDocument& document, TPlanAniGif& gif) {
  const bool kept = LoadChosen(document, SelectAniGifDialog(), GraphicKind::Gif,
                               [&](const Picture& loaded) { gif.SetGif(loaded); });
  gif.Invalidate();
  return kept;
}

bool LoadPicture(EditorDocument& document, TPlanPicture& picture) {
  const bool kept = LoadChosen(document, SelectPictureDialog(), std::nullopt,
                               [&](Picture loaded) {
                                 FitLoadedPicture(document.Dialogs(), document.Window(), loaded, picture);
                                 picture.SetPicture(loaded);
                               });
  picture.Invalidate();
  return kept;
}

}  // namespace

// What the drawn object is given (a caption, a picture) is a step after its drawing.
void PlanAfterDrawNewObject(EditorDocument& document, TPlanObject* object) {
  if (!object) return;
  bool kept = true;
  {
    const TObjectEdit edit(document, object);
    // A class without a row of its own is set up as its nearest registered base.
    if (const TEditorKind* kind = EditorKindOf(*object); kind && kind->AfterDraw)
      kept = kind->AfterDraw(document, *object);
  }
  // A picture object whose file was refused would stay an empty placeholder: the
  // drawing is taken back, and leaves no step behind.
  if (!kept) document.Undo().TakeBackLastStep();
  // The plan has already left drawing mode: only the tool's look goes back.
  document.ShowSelectTool();
  document.UpdateCommands();
}

bool SetUpNewText(EditorDocument& document, TPlanObject& object) {
  AskForCaption(document, static_cast<TPlanText&>(object));
  return true;
}

bool SetUpNewPicture(EditorDocument& document, TPlanObject& object) {
  return LoadPicture(document, static_cast<TPlanPicture&>(object));
}

bool SetUpNewAniPicture(EditorDocument& document, TPlanObject& object) {
  return LoadAniPicture(document, static_cast<TPlanAniPicture&>(object));
}

bool SetUpNewAniGif(EditorDocument& document, TPlanObject& object) {
  return LoadAniGif(document, static_cast<TPlanAniGif&>(object));
}

}  // namespace molvex
