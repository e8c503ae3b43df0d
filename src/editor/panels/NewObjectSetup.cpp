#include "editor/panels/NewObjectSetup.h"

#include <QFile>

#include "codecs/TextCase.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/PictureDialogs.h"
#include "editor/kinds/EditorKinds.h"
#include "editor/undo/ObjectEdit.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"
#include "platform/images/Picture.h"

namespace molvex {

namespace {

// The file read as the given graphic type, as the dialog that offered it promised;
// raises the type's error for anything else.
Picture LoadPictureAs(const QString& path, GraphicKind kind) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EGraphicError("Cannot open file \"" + path.toStdString() + "\"");
  Picture picture;
  picture.loadFromBytes(kind, file.readAll());
  return picture;
}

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

// An unreadable file leaves the object as drawn (without a picture); the error box
// says why, and the drawing still ends with the select tool.
void LoadAniPicture(EditorDocument& document, TPlanAniPicture& picture) {
  const QString name = ChoosePictureFile(document, SelectAniPictureDialog());
  if (name.isEmpty()) return;
  document.Run([&] {
    picture.SetPicture(LoadPictureAs(name, GraphicKind::Bitmap));
    picture.SetImageCount(2);
    picture.Invalidate();
  });
}

void LoadAniGif(EditorDocument& document, TPlanAniGif& gif) {
  const QString name = ChoosePictureFile(document, SelectAniGifDialog());
  if (!name.isEmpty()) document.Run([&] { gif.SetGif(LoadPictureAs(name, GraphicKind::Gif)); });
  gif.Invalidate();
}

void LoadPicture(EditorDocument& document, TPlanPicture& picture) {
  const QString name = ChoosePictureFile(document, SelectPictureDialog());
  if (!name.isEmpty()) {
    document.Run([&] {
      Picture loaded;
      loaded.loadFromFile(name);
      picture.SetPicture(loaded);
    });
  }
  picture.Invalidate();
}

}  // namespace

// What the drawn object is given (a caption, a picture) is a step after its drawing.
void PlanAfterDrawNewObject(EditorDocument& document, TPlanObject* object) {
  if (!object) return;
  {
    const TObjectEdit edit(document, object);
    // A class without a row of its own is set up as its nearest registered base.
    if (const TEditorKind* kind = EditorKindOf(*object); kind && kind->AfterDraw)
      kind->AfterDraw(document, *object);
  }
  // The plan has already left drawing mode: only the tool's look goes back.
  document.ShowSelectTool();
  document.UpdateCommands();
}

void SetUpNewText(EditorDocument& document, TPlanObject& object) {
  AskForCaption(document, static_cast<TPlanText&>(object));
}

void SetUpNewPicture(EditorDocument& document, TPlanObject& object) {
  LoadPicture(document, static_cast<TPlanPicture&>(object));
}

void SetUpNewAniPicture(EditorDocument& document, TPlanObject& object) {
  LoadAniPicture(document, static_cast<TPlanAniPicture&>(object));
}

void SetUpNewAniGif(EditorDocument& document, TPlanObject& object) {
  LoadAniGif(document, static_cast<TPlanAniGif&>(object));
}

}  // namespace molvex
