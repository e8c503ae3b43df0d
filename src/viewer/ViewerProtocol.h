#pragma once
// The viewer's line protocol: one JSON object a line each way. Commands are parsed into
// plain values here, events formatted; nothing here touches a widget or a socket.

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QString>
#include <optional>

namespace molvex::viewer {

// A command line longer than this is discarded whole (the line channels enforce it).
inline constexpr qsizetype kMaxLineBytes = 64 * 1024;
// Blink periods outside this range are brought into it.
inline constexpr int kMinBlinkPeriodMs = 50;
inline constexpr int kMaxBlinkPeriodMs = 60000;
inline constexpr int kDefaultBlinkPeriodMs = 500;

enum class TCommandKind { Load, Blink, Stop, State, Show, Fit, Quit };

enum class TViewerBlinkMode { Pen, Brush, Picture, Font, Caption };

// The object a command names: by name or by ID, never both.
struct TObjectRef {
  QString name;
  qint32 id = 0;
  bool byId = false;
};

struct TViewerCommand {
  TCommandKind kind = TCommandKind::Fit;
  QString file;                                        // load
  TObjectRef object;                                   // blink, stop, state, show
  TViewerBlinkMode mode = TViewerBlinkMode::Brush;     // blink
  int periodMs = kDefaultBlinkPeriodMs;                // blink
  QColor color;                                        // blink; invalid: the object's own
  QColor pen;                                          // state; invalid: unchanged
  QColor brush;                                        // state; invalid: unchanged
};

// A parsed line: a command, nothing (a blank line), or an error. `name` is the
// command word when the line got that far, for the error event.
struct TParsedLine {
  std::optional<TViewerCommand> command;
  QString error;
  QString name;
  bool blank = false;
};

TParsedLine ParseCommandLine(QByteArrayView line);

// The command word of a kind ("blink").
QString CommandName(TCommandKind kind);

// What an event tells of one object.
struct TObjectFacts {
  QString name;
  qint32 id = 0;
  QString layer;
  QString kind;
};

// Each event is one compact UTF-8 JSON object ending in a newline.
QByteArray LoadedEvent(const QString& file, int objects);
// `event` is "click" or "hover"; no facts means the pointer left every object.
QByteArray ObjectEvent(const QString& event, const std::optional<TObjectFacts>& facts);
// `command` names the command that failed, when there is one.
QByteArray ErrorEvent(const QString& message, const QString& command = QString());
QByteArray QuitEvent();

// Text from a peer quoted in a message, cut to a readable length.
QString QuoteForMessage(const QString& text);

}  // namespace molvex::viewer
