// Plan menu: the standard picture and animated GIF managers; the answers to the plan's
// "need" events while it reads.

#include <QAction>

#include "codecs/TextCase.h"
#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/undo/EditorUndo.h"
#include "editor/PictureDialogs.h"
#include "editor/commands/EditorCommands.h"
#include "editor/dialogs/StandardAniGifsForm.h"
#include "editor/dialogs/StandardPicturesForm.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"

namespace molvex {

namespace {

template <class Form>
void ShowManager(EditorDocument& document) {
  bool changed = false;
  const QByteArray before = document.Undo().CapturePlan();
  {
    Form form(document.Dialogs(), document.Window());
    form.SetTargetPlan(&document.Plan());
    form.exec();
    changed = form.Changed();
  }
  if (!changed) return;
  // What the manager changed and its script does not show (the standard images are
  // saved with the plan) still keeps the plan unsaved, or it would close without the
  // unsaved-changes question and lose them.
  if (!document.Undo().PlanChanged(before, QStringLiteral("Change standard images")))
    document.Undo().ChangeWithoutStep();
  document.NotifyStandardImagesEdited();
  if (TPlanObject* active = document.Plan().ActiveObject()) document.ShowObject(active);
}

// The request with the title naming what is asked for; the plain title without a name.
FileDialogRequest Titled(FileDialogRequest request, const QString& prefix, const QByteArray& name) {
  if (!name.isEmpty()) request.Title = prefix + QLatin1Char('"') + DecodePlanText(name) + QLatin1Char('"');
  return request;
}

// The file the user chose for what the plan asks; none when cancelled, which also
// declines the plan's further requests of this reading.
QString AskForFile(EditorDocument& document, const FileDialogRequest& request) {
  const QString file = document.Dialogs().GetOpenFileName(document.Window(), request);
  if (file.isEmpty()) document.SkipNeededImages();
  return file;
}

// The plan asks while it reads: a file that cannot be read is reported and the reading
// goes on without the image (the reference stays in the plan as read), rather than
// ending the reading at this object.
template <class Load>
bool LoadReported(EditorDocument& document, Load load) {
  try {
    load();
    return true;
  } catch (const std::exception& error) {
    document.ShowException(error);
    return false;
  }
}

bool NeedStdPicture(EditorDocument& document, const QByteArray& name) {
  const QString file =
      AskForFile(document, Titled(SelectPictureDialog(), QStringLiteral("Select the standard picture "), name));
  if (file.isEmpty()) return false;
  return LoadReported(document, [&] {
    Picture picture;
    picture.loadFromFile(file);
    FitLoadedPlanPicture(document.Dialogs(), document.Window(), picture);
    document.Plan().AddStandardPicture(name, picture);
  });
}

void NeedPicture(EditorDocument& document, TPlanPicture* object) {
  const QString file =
      AskForFile(document, Titled(SelectPictureDialog(), QStringLiteral("Select the picture for "), object->Name()));
  if (file.isEmpty()) return;
  LoadReported(document, [&] {
    Picture picture;
    picture.loadFromFile(file);
    FitLoadedPicture(document.Dialogs(), document.Window(), picture, *object);
    object->SetPicture(picture);
  });
}

bool NeedStdAniGif(EditorDocument& document, const QByteArray& name) {
  const QString file =
      AskForFile(document, Titled(SelectAniGifDialog(), QStringLiteral("Select the standard animated GIF "), name));
  if (file.isEmpty()) return false;
  return LoadReported(document, [&] { document.Plan().AddStandardAniGif(name, LoadGifFile(file)); });
}

void NeedAniGif(EditorDocument& document, TPlanAniGif* object) {
  const QString file =
      AskForFile(document, Titled(SelectAniGifDialog(), QStringLiteral("Select the animated GIF "), object->Name()));
  if (file.isEmpty()) return;
  LoadReported(document, [&] { object->SetGif(LoadGifFile(file)); });
}

}  // namespace

void BindImageManagerCommands(EditorActions& a, EditorDocument& document) {
  EditorDocument* d = &document;
  document.Command(a.StandardPicturesItem, [d] { ShowManager<TStandardPicturesForm>(*d); });
  document.Command(a.StandardAniGifsItem, [d] { ShowManager<TStandardAniGifsForm>(*d); });
  document.SetNeedHandlers({
      [d](const QByteArray& name) { return NeedStdPicture(*d, name); },
      [d](TPlanPicture* object) { NeedPicture(*d, object); },
      [d](const QByteArray& name) { return NeedStdAniGif(*d, name); },
      [d](TPlanAniGif* object) { NeedAniGif(*d, object); },
  });
}

}  // namespace molvex
