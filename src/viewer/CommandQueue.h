#pragma once
// Lines waiting to be applied, in arrival order across all peers. The queue is bounded
// in lines and bytes, and each turn of the event loop applies only a batch, so a flood
// of commands neither grows memory nor freezes the window; lines that find it full are
// dropped and counted per peer.

#include <QByteArray>
#include <QObject>
#include <deque>
#include <functional>
#include <map>

namespace molvex::viewer {

struct TQueuedLine {
  int origin = 0;
  QByteArray line;
  int overlong = 0;  // not a line: this many overlong lines were dropped at the origin
};

class TCommandQueue : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxLines = 1000;
  static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;
  static constexpr int kBatch = 50;

  using THandler = std::function<void(const TQueuedLine&)>;
  explicit TCommandQueue(THandler handler, QObject* parent = nullptr);

  // False when the entry was dropped for want of room.
  bool Push(TQueuedLine entry);
  int Size() const { return int(FEntries.size()); }
  // Stops applying anything more (the viewer is quitting); later pushes are dropped.
  void Close();

 signals:
  // After a turn in which lines from the origin were dropped.
  void Dropped(int origin, int count);

 private:
  void Schedule();
  void RunBatch();

  THandler FHandler;
  std::deque<TQueuedLine> FEntries;
  qsizetype FBytes = 0;
  std::map<int, int> FDropped;
  bool FScheduled = false;
  bool FClosed = false;
};

}  // namespace molvex::viewer
