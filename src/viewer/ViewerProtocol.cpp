/*
 * Translates between JSON lines and the plain values of the protocol. A command line passes
 * through checks in a fixed order: blank, UTF-8, JSON, object, command word, field names, then
 * field values. The first check that fails sets the error and ends the parse, so a command is
 * handed out only when the whole line was accepted. The command table drives both the word lookup
 * and the field name check, while TFieldReader checks the values. Events go the other way, each
 * built as a JSON object and formatted by EventLine.
 */
#include "viewer/ViewerProtocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace molvex::viewer {

namespace {

// A row per command. A new command needs a row here and a case in the switch of ParseCommandLine,
// and a new field must be listed here or it is refused before its value is read.
struct TCommandWord {
  const char* word;
  TCommandKind kind;
  // The fields the command takes besides "cmd"; any other is refused, so that a typing
  // slip ("nmae") fails loudly rather than blinking nothing.
  QSet<QString> fields;
};

const QList<TCommandWord>& CommandWords() {
  static const QList<TCommandWord> words = {
      {"load", TCommandKind::Load, {"file"}},
      {"blink", TCommandKind::Blink, {"name", "id", "mode", "period", "color"}},
      {"stop", TCommandKind::Stop, {"name", "id"}},
      {"state", TCommandKind::State, {"name", "id", "pen", "brush"}},
      {"show", TCommandKind::Show, {"name", "id"}},
      {"fit", TCommandKind::Fit, {}},
      {"quit", TCommandKind::Quit, {}},
  };
  return words;
}

bool IsValidUtf8(QByteArrayView bytes) {
  // Stateless makes a sequence cut off at the end of the line an error, where a stateful decoder
  // would wait for the remaining bytes.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoder converts lazily: the work happens when its result becomes a QString, so without
  // this variable hasError would have nothing to report.
  const QString text = decoder(bytes);
  return !decoder.hasError();
}

// An empty line counts as blank too, since the loop then finds nothing to object to.
bool IsBlank(QByteArrayView line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\r')
      return false;
  return true;
}

// An integer given as a JSON number without a fraction, within qint32.
std::optional<qint64> IntegerValue(const QJsonValue& value) {
  if (!value.isDouble())
    return std::nullopt;
  const double number = value.toDouble();
  // The test for finite comes first, and the bound of 2147483647 on either side lets callers cast
  // the result to qint32 or int without overflow. 5 and 5.0 both pass, 5.5 does not.
  if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 2147483647.0)
    return std::nullopt;
  return qint64(number);
}

// "#RRGGBB" only: the alarm side always knows the exact colour it means.
std::optional<QColor> ColorValue(const QString& text) {
  if (text.size() != 7 || text[0] != u'#')
    return std::nullopt;
  // The test against 127 must come before isxdigit, which is defined only for unsigned char values
  // and EOF, while a UTF-16 unit can be far larger.
  for (qsizetype i = 1; i < 7; ++i)
    if (text[i].unicode() > 127 || !isxdigit(text[i].unicode()))
      return std::nullopt;
  return QColor::fromString(text);
}

// Reads the fields of one command. Each method returns false on a bad value, so calls can be
// chained with && and stop at the first failure. An optional field that is absent leaves its
// output as it was, which is how the defaults of TViewerCommand survive. It holds a reference, so
// the JSON object must outlive it.
struct TFieldReader {
  const QJsonObject& object;
  QString error;

  // Keeps the first message if called again, and returns false so that a caller can report and
  // fail in one statement.
  bool Fail(const QString& message) {
    if (error.isEmpty())
      error = message;
    return false;
  }

  bool ObjectRef(TObjectRef& ref) {
    const bool hasName = object.contains("name");
    const bool hasId = object.contains("id");
    if (hasName && hasId)
      return Fail(QStringLiteral("give \"name\" or \"id\", not both"));
    if (hasName) {
      const QJsonValue value = object.value("name");
      if (!value.isString() || value.toString().isEmpty())
        return Fail(QStringLiteral("\"name\" must be a non-empty string"));
      ref.name = value.toString();
      return true;
    }
    if (hasId) {
      const std::optional<qint64> id = IntegerValue(object.value("id"));
      if (!id)
        return Fail(QStringLiteral("\"id\" must be an integer"));
      ref.id = qint32(*id);
      ref.byId = true;
      return true;
    }
    return Fail(QStringLiteral("missing \"name\" or \"id\""));
  }

  bool Color(const char* field, QColor& color) {
    if (!object.contains(field))
      return true;
    const QJsonValue value = object.value(field);
    const std::optional<QColor> parsed = value.isString() ? ColorValue(value.toString()) : std::nullopt;
    if (!parsed)
      return Fail(QStringLiteral("\"%1\" must be a colour \"#RRGGBB\"").arg(field));
    color = *parsed;
    return true;
  }

  bool Mode(TViewerBlinkMode& mode) {
    if (!object.contains("mode"))
      return true;
    static const QList<QPair<QString, TViewerBlinkMode>> modes = {
        {"pen", TViewerBlinkMode::Pen},         {"brush", TViewerBlinkMode::Brush},
        {"picture", TViewerBlinkMode::Picture}, {"font", TViewerBlinkMode::Font},
        {"caption", TViewerBlinkMode::Caption}};
    const QJsonValue value = object.value("mode");
    for (const auto& [word, kind] : modes)
      if (value.isString() && value.toString() == word) {
        mode = kind;
        return true;
      }
    return Fail(QStringLiteral("\"mode\" must be one of pen, brush, picture, font, caption"));
  }

  bool Period(int& period) {
    if (!object.contains("period"))
      return true;
    const std::optional<qint64> value = IntegerValue(object.value("period"));
    if (!value)
      return Fail(QStringLiteral("\"period\" must be an integer of milliseconds"));
    // An integer out of range is adjusted rather than refused: 10 becomes 50 and 100000 becomes
    // 60000.
    period = int(std::clamp<qint64>(*value, kMinBlinkPeriodMs, kMaxBlinkPeriodMs));
    return true;
  }

  bool File(QString& file) {
    const QJsonValue value = object.value("file");
    // Unlike the optional fields, an absent file is an error, with a message apart from the one
    // for a wrong type.
    if (value.isUndefined())
      return Fail(QStringLiteral("missing \"file\""));
    if (!value.isString() || value.toString().isEmpty())
      return Fail(QStringLiteral("\"file\" must be a non-empty string"));
    file = value.toString();
    return true;
  }
};

// Compact output has no line breaks, and JSON escapes those inside strings, so the newline added
// here is the only one and marks the end of the event.
QByteArray EventLine(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace

QString QuoteForMessage(const QString& text) {
  constexpr qsizetype kShown = 40;
  // Text of 40 characters is shown whole; of 41, the first 40 are shown, followed by dots.
  if (text.size() <= kShown)
    return u'"' + text + u'"';
  return u'"' + text.left(kShown) + QStringLiteral("...\"");
}

QString CommandName(TCommandKind kind) {
  for (const TCommandWord& word : CommandWords())
    if (word.kind == kind)
      return QString::fromLatin1(word.word);
  return QString();
}

TParsedLine ParseCommandLine(QByteArrayView line) {
  TParsedLine parsed;
  if (IsBlank(line)) {
    parsed.blank = true;
    return parsed;
  }
  if (!IsValidUtf8(line)) {
    parsed.error = QStringLiteral("line is not valid UTF-8");
    return parsed;
  }
  QJsonParseError jsonError;
  const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &jsonError);
  if (jsonError.error != QJsonParseError::NoError) {
    parsed.error = QStringLiteral("not JSON: %1 at offset %2")
                       .arg(jsonError.errorString())
                       .arg(jsonError.offset);
    return parsed;
  }
  if (!document.isObject()) {
    parsed.error = QStringLiteral("a command must be a JSON object");
    return parsed;
  }
  const QJsonObject object = document.object();
  const QJsonValue cmd = object.value("cmd");
  if (cmd.isUndefined()) {
    parsed.error = QStringLiteral("missing \"cmd\"");
    return parsed;
  }
  if (!cmd.isString()) {
    parsed.error = QStringLiteral("\"cmd\" must be a string");
    return parsed;
  }
  const TCommandWord* word = nullptr;
  for (const TCommandWord& candidate : CommandWords())
    if (cmd.toString() == QLatin1String(candidate.word))
      word = &candidate;
  if (!word) {
    parsed.error = QStringLiteral("unknown command %1").arg(QuoteForMessage(cmd.toString()));
    return parsed;
  }
  // Set before the fields are checked, so that an error in a field can still name its command.
  parsed.name = QString::fromLatin1(word->word);
  for (auto it = object.begin(); it != object.end(); ++it)
    if (it.key() != QLatin1String("cmd") && !word->fields.contains(it.key())) {
      parsed.error = QStringLiteral("unknown field %1").arg(QuoteForMessage(it.key()));
      return parsed;
    }

  TViewerCommand command;
  command.kind = word->kind;
  TFieldReader fields{object, QString()};
  switch (command.kind) {
    case TCommandKind::Load:
      fields.File(command.file);
      break;
    case TCommandKind::Blink:
      // The chain is used for its short circuit: the first bad field stops the reading, and its
      // message is picked up from fields.error after the switch.
      fields.ObjectRef(command.object) && fields.Mode(command.mode) &&
          fields.Period(command.periodMs) && fields.Color("color", command.color);
      break;
    case TCommandKind::Stop:
    case TCommandKind::Show:
      fields.ObjectRef(command.object);
      break;
    case TCommandKind::State:
      // The last message is for a command that names an object but gives no colour. A malformed
      // colour breaks the chain earlier and keeps its own message.
      if (fields.ObjectRef(command.object) && fields.Color("pen", command.pen) &&
          fields.Color("brush", command.brush) && !command.pen.isValid() && !command.brush.isValid())
        fields.Fail(QStringLiteral("give \"pen\", \"brush\" or both"));
      break;
    case TCommandKind::Fit:
    case TCommandKind::Quit:
      break;
  }
  if (!fields.error.isEmpty()) {
    parsed.error = fields.error;
    return parsed;
  }
  // Set only here, after every check, so a parse that failed leaves the command empty.
  parsed.command = command;
  return parsed;
}

QByteArray LoadedEvent(const QString& file, int objects) {
  return EventLine({{"event", "loaded"}, {"file", file}, {"objects", objects}});
}

QByteArray ObjectEvent(const QString& event, const std::optional<TObjectFacts>& facts) {
  // The null name tells a reader that the pointer is over no object; the other fields are left
  // out.
  if (!facts)
    return EventLine({{"event", event}, {"name", QJsonValue::Null}});
  return EventLine({{"event", event},
                    {"name", facts->name},
                    {"id", facts->id},
                    {"layer", facts->layer},
                    {"kind", facts->kind}});
}

QByteArray ErrorEvent(const QString& message, const QString& command) {
  QJsonObject object{{"event", "error"}, {"message", message}};
  if (!command.isEmpty())
    object.insert("cmd", command);
  return EventLine(object);
}

QByteArray QuitEvent() {
  return EventLine({{"event", "quit"}});
}

}  // namespace molvex::viewer
