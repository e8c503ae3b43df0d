#pragma once
// Applies command lines to the plan widget and turns the widget's signals into events.
// A command's error goes back to the peer that sent it; what concerns every watcher (a
// plan loaded, a click, a hover, an error of the widget's own) goes to all.

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include "viewer/CommandQueue.h"
#include "viewer/ViewerProtocol.h"

namespace molvex {
class TMolvexPlan;
class TPlanObject;
}  // namespace molvex

namespace molvex::viewer {

class TViewerSession : public QObject {
  Q_OBJECT

 public:
  // An event's target: a peer (0 standard input, clients from 1) or all of them.
  static constexpr int kEveryone = -1;

  explicit TViewerSession(TMolvexPlan* plan, QObject* parent = nullptr);

  // A line from a peer: queued, then parsed and applied in arrival order.
  void HandleLine(int origin, const QByteArray& line);
  // Lines that peer sent were too long and were dropped.
  void HandleTooLong(int origin, int count);
  // Reads a plan as the load command does; the answer goes to the target.
  bool Load(const QString& file, int target = kEveryone);
  // Applies one parsed command at once (what each queued line comes to).
  void Apply(int origin, const TViewerCommand& command);
  // Stops applying queued lines: the viewer is going.
  void Close() { FQueue.Close(); }
  int Waiting() const { return FQueue.Size(); }

 signals:
  void Event(int target, const QByteArray& line);
  void QuitRequested();

 private:
  void ApplyQueued(const TQueuedLine& entry);
  void ObjectEvent(const QString& event, const TPlanObject* object);

  QPointer<TMolvexPlan> FPlan;
  TCommandQueue FQueue;
  bool FInCommand = false;
};

}  // namespace molvex::viewer
