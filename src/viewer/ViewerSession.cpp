/*
 * Connects the command lines of all peers to the plan widget and turns what happens there into
 * events. Lines and reports of overlong lines enter one queue, which hands them back to
 * ApplyQueued; that parses a line and passes the command to Apply. A command's failure goes to the
 * peer that sent it, while loads, clicks, hovers and the widget's own errors go to everyone.
 * FInCommand is set around calls into the widget so that a failure is not reported twice.
 */
#include "viewer/ViewerSession.h"

#include <molvex/MolvexPlan.h>

namespace molvex::viewer {

namespace {

TBlinkMode WidgetMode(TViewerBlinkMode mode) {
  switch (mode) {
    case TViewerBlinkMode::Pen:
      return TBlinkMode::Pen;
    case TViewerBlinkMode::Brush:
      return TBlinkMode::Brush;
    case TViewerBlinkMode::Picture:
      return TBlinkMode::Picture;
    case TViewerBlinkMode::Font:
      return TBlinkMode::Font;
    case TViewerBlinkMode::Caption:
      return TBlinkMode::Caption;
  }
  // Reached only by a value outside the enumerators; Brush is also the protocol's default mode.
  return TBlinkMode::Brush;
}

TObjectKey Key(const TObjectRef& ref) {
  return ref.byId ? TObjectKey::ById(ref.id) : TObjectKey(ref.name);
}

}  // namespace

TViewerSession::TViewerSession(TMolvexPlan* plan, QObject* parent)
    : QObject(parent), FPlan(plan), FQueue([this](const TQueuedLine& entry) { ApplyQueued(entry); }) {
  connect(&FQueue, &TCommandQueue::Dropped, this, [this](int origin, int count) {
    emit Event(origin, ErrorEvent(QStringLiteral("%1 commands dropped: more than %2 waiting")
                                      .arg(count)
                                      .arg(TCommandQueue::kMaxLines)));
  });
  connect(plan, &TMolvexPlan::objectClicked, this,
          [this](TPlanObject* object) { ObjectEvent(QStringLiteral("click"), object); });
  connect(plan, &TMolvexPlan::objectHovered, this,
          [this](TPlanObject* object) { ObjectEvent(QStringLiteral("hover"), object); });
  // Failures of calls made here come back as their command's error; these are the
  // widget's own (a queued call, a throwing handler).
  const auto widgetError = [this](const QString& message) {
    // While a command runs, its return value and error text already carry the failure to the
    // sender.
    if (!FInCommand)
      emit Event(kEveryone, ErrorEvent(message));
  };
  connect(plan, &TMolvexPlan::errorOccurred, this, widgetError);
  connect(plan, &TMolvexPlan::handlerFailed, this, widgetError);
}

void TViewerSession::HandleLine(int origin, const QByteArray& line) {
  FQueue.Push(TQueuedLine{origin, line, 0});
}

void TViewerSession::HandleTooLong(int origin, int count) {
  // The report goes through the queue rather than out at once, so it waits its turn behind the
  // lines already there. The count must be above zero, for that is what tells ApplyQueued this is
  // not a line.
  FQueue.Push(TQueuedLine{origin, QByteArray(), count});
}

void TViewerSession::ApplyQueued(const TQueuedLine& entry) {
  if (entry.overlong > 0) {
    emit Event(entry.origin,
               ErrorEvent(QStringLiteral("line longer than %1 bytes dropped").arg(kMaxLineBytes)));
    return;
  }
  const TParsedLine parsed = ParseCommandLine(entry.line);
  if (parsed.blank)
    return;
  if (!parsed.command) {
    emit Event(entry.origin, ErrorEvent(parsed.error, parsed.name));
    return;
  }
  Apply(entry.origin, *parsed.command);
}

// Takes the peer to tell of a failure as its target; success is announced to everyone. The flag is
// cleared before any event is emitted.
bool TViewerSession::Load(const QString& file, int target) {
  if (!FPlan)
    return false;
  QString error;
  FInCommand = true;
  const bool loaded = FPlan->Load(file, &error);
  FInCommand = false;
  if (!loaded) {
    emit Event(target, ErrorEvent(error.isEmpty() ? QStringLiteral("cannot read %1").arg(file) : error,
                                  CommandName(TCommandKind::Load)));
    return false;
  }
  // Whoever asked, every watcher now sees another plan.
  emit Event(kEveryone, LoadedEvent(file, FPlan->ObjectCount()));
  return true;
}

void TViewerSession::Apply(int origin, const TViewerCommand& command) {
  if (!FPlan)
    return;
  QString error;
  bool done = true;
  FInCommand = true;
  switch (command.kind) {
    case TCommandKind::Load:
      // Load sets and clears the flag itself and sends its own events, so this case returns
      // without reaching the report below.
      FInCommand = false;
      Load(command.file, origin);
      return;
    case TCommandKind::Blink:
      done = FPlan->BlinkObject(Key(command.object), WidgetMode(command.mode), command.periodMs,
                                command.color, &error);
      break;
    case TCommandKind::Stop:
      done = FPlan->StopBlinkObject(Key(command.object), &error);
      break;
    case TCommandKind::State:
      done = FPlan->SetObjectState(Key(command.object), command.pen, command.brush, &error);
      break;
    case TCommandKind::Show:
      done = FPlan->ShowObject(Key(command.object), &error);
      break;
    case TCommandKind::Fit:
      FPlan->Fit();
      break;
    case TCommandKind::Quit:
      FInCommand = false;
      // Closing the queue first keeps the lines behind the quit from being applied, whatever the
      // receivers of QuitRequested do.
      FQueue.Close();
      emit QuitRequested();
      return;
  }
  FInCommand = false;
  // Success sends nothing from here; only a failure is answered, with a general word when the
  // widget gave no text.
  if (!done)
    emit Event(origin, ErrorEvent(error.isEmpty() ? QStringLiteral("failed") : error,
                                  CommandName(command.kind)));
}

void TViewerSession::ObjectEvent(const QString& event, const TPlanObject* object) {
  if (!FPlan)
    return;
  std::optional<TObjectFacts> facts;
  if (object) {
    const TPlanObjectInfo info = FPlan->ObjectInfo(object);
    if (info.valid)
      facts = TObjectFacts{info.name, info.id, info.layer, info.kind};
  }
  // A click always names something; a hover of nothing means the pointer left.
  if (!facts && event == QLatin1String("click"))
    return;
  // The qualification is needed because the member function of the same name hides the one that
  // formats the event.
  emit Event(kEveryone, viewer::ObjectEvent(event, facts));
}

}  // namespace molvex::viewer
