/*
 * Feeds single lines of peer text to ParseCommandLine and checks which of three outcomes comes
 * back: a command, an error or a blank line. Two tables carry most of the cases, one row per
 * input, and a loop under each applies the same checks to its rows. The event builders are tested
 * from the other end: their bytes are parsed back as JSON and compared field by field. The tests
 * share no state, so they can run in any order.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "viewer/ViewerProtocol.h"

using namespace molvex::viewer;

namespace {

// One accepted line with the kind it must give. The check looks at just the fields that matter for
// its row, so a new field in TViewerCommand goes untested until some row's check names it.
struct TGoodLine {
  const char* line;
  TCommandKind kind;
  std::function<void(const TViewerCommand&)> check;
};

// Parses an event back after checking its framing: one newline, at the very end. A reader splits
// the stream at newlines, so a second one inside would break the event in two. Text that is not a
// JSON object yields an empty object, which makes the caller's value checks fail.
QJsonObject Json(const QByteArray& line) {
  EXPECT_TRUE(line.endsWith('\n'));
  EXPECT_EQ(line.count('\n'), 1);
  return QJsonDocument::fromJson(line).object();
}

}  // namespace

TEST(ViewerProtocol, GoodLinesGiveTheirCommand) {
  const std::vector<TGoodLine> cases = {
      {R"({"cmd":"load","file":"a b.pln"})", TCommandKind::Load,
       [](const TViewerCommand& c) { EXPECT_EQ(c.file, "a b.pln"); }},
      {R"({"cmd":"blink","name":"Smoke 1","mode":"pen","period":400})", TCommandKind::Blink,
       [](const TViewerCommand& c) {
         EXPECT_EQ(c.object.name, "Smoke 1");
         EXPECT_FALSE(c.object.byId);
         EXPECT_EQ(c.mode, TViewerBlinkMode::Pen);
         EXPECT_EQ(c.periodMs, 400);
         // A colour left out of the line stays an invalid QColor, which is how it is told from one
         // that was given.
         EXPECT_FALSE(c.color.isValid());
       }},
      {R"({"cmd":"blink","id":17})", TCommandKind::Blink,
       [](const TViewerCommand& c) {
         EXPECT_TRUE(c.object.byId);
         EXPECT_EQ(c.object.id, 17);
         // With neither mode nor period in the line, the defaults apply: the brush blinks at
         // kDefaultBlinkPeriodMs.
         EXPECT_EQ(c.mode, TViewerBlinkMode::Brush);
         EXPECT_EQ(c.periodMs, kDefaultBlinkPeriodMs);
       }},
      {R"({"cmd":"blink","id":-3,"mode":"caption","period":1,"color":"#FF0000"})", TCommandKind::Blink,
       [](const TViewerCommand& c) {
         EXPECT_EQ(c.object.id, -3);
         EXPECT_EQ(c.mode, TViewerBlinkMode::Caption);
         // A period that is too short is raised to the minimum, not refused. The same row shows
         // that negative ids are accepted.
         EXPECT_EQ(c.periodMs, kMinBlinkPeriodMs);
         EXPECT_EQ(c.color, QColor(255, 0, 0));
       }},
      {R"({"cmd":"blink","name":"x","mode":"picture","period":99999999})", TCommandKind::Blink,
       [](const TViewerCommand& c) {
         EXPECT_EQ(c.mode, TViewerBlinkMode::Picture);
         // The upper end is clamped too: 99999999 still fits an int but comes back as
         // kMaxBlinkPeriodMs.
         EXPECT_EQ(c.periodMs, kMaxBlinkPeriodMs);
       }},
      {R"({"cmd":"blink","name":"x","mode":"font","period":2.0})", TCommandKind::Blink,
       [](const TViewerCommand& c) {
         EXPECT_EQ(c.mode, TViewerBlinkMode::Font);
         // 2.0 passes as an integer because its value is whole, and is then raised to the minimum.
         // A real fraction is refused, as the id 1.5 in the table of bad lines shows.
         EXPECT_EQ(c.periodMs, kMinBlinkPeriodMs);
       }},
      {R"({"cmd":"stop","name":"Dür"})", TCommandKind::Stop,
       [](const TViewerCommand& c) { EXPECT_EQ(c.object.name, QString::fromUtf8("Dür")); }},
      {R"({"cmd":"state","name":"Desk","pen":"#00ff80","brush":"#102030"})", TCommandKind::State,
       [](const TViewerCommand& c) {
         EXPECT_EQ(c.pen, QColor(0, 255, 128));
         EXPECT_EQ(c.brush, QColor(0x10, 0x20, 0x30));
       }},
      {R"({"cmd":"state","id":5,"brush":"#102030"})", TCommandKind::State,
       [](const TViewerCommand& c) {
         // One of pen and brush is enough for a state command; leaving out both is an error.
         EXPECT_FALSE(c.pen.isValid());
         EXPECT_TRUE(c.brush.isValid());
       }},
      {R"({"cmd":"show","id":2147483647})", TCommandKind::Show,
       [](const TViewerCommand& c) { EXPECT_EQ(c.object.id, 2147483647); }},
      {"  {\"cmd\" : \"fit\"}\r", TCommandKind::Fit, [](const TViewerCommand&) {}},
      {R"({"cmd":"quit"})", TCommandKind::Quit, [](const TViewerCommand&) {}},
  };
  for (const TGoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    const TParsedLine parsed = ParseCommandLine(c.line);
    // This must be an ASSERT, since the lines below dereference the command. It ends the whole
    // test, so the rows after a failing one are not tried.
    ASSERT_TRUE(parsed.command) << parsed.error.toStdString();
    EXPECT_TRUE(parsed.error.isEmpty());
    EXPECT_EQ(parsed.command->kind, c.kind);
    EXPECT_EQ(parsed.name, CommandName(c.kind));
    c.check(*parsed.command);
  }
}

TEST(ViewerProtocol, BadLinesGiveTheirError) {
  struct TBadLine {
    // A QByteArray carries its own length, which the row with an embedded NUL needs: 13 bytes of
    // valid JSON, the NUL and "junk" make 18. As a plain C string it would end at the NUL and read
    // as a good fit command.
    QByteArray line;
    const char* error;
    // The command name reported beside the error. A known command is named even when the line is
    // refused: fit with the unknown field zoom expects "fit".
    const char* name;
  };
  // Some rows probe number limits. The id 4294967296 is 2^32 and would turn into 0 if it were cut
  // to 32 bits, so it must be refused. 1e400 is beyond a double and already fails as JSON, before
  // the period is looked at.
  const std::vector<TBadLine> cases = {
      {"not json", "not JSON: ", ""},
      {"{\"cmd\":\"fit\"", "not JSON: ", ""},
      {"[1,2]", "a command must be a JSON object", ""},
      {"\"fit\"", "not JSON: ", ""},
      {"{}", "missing \"cmd\"", ""},
      {R"({"cmd":7})", "\"cmd\" must be a string", ""},
      {R"({"cmd":"explode"})", "unknown command \"explode\"", ""},
      {R"({"cmd":"FIT"})", "unknown command \"FIT\"", ""},
      {R"({"cmd":"fit","zoom":2})", "unknown field \"zoom\"", "fit"},
      {R"({"cmd":"blink","nmae":"x"})", "unknown field \"nmae\"", "blink"},
      {R"({"cmd":"load"})", "missing \"file\"", "load"},
      {R"({"cmd":"load","file":3})", "\"file\" must be a non-empty string", "load"},
      {R"({"cmd":"load","file":""})", "\"file\" must be a non-empty string", "load"},
      {R"({"cmd":"blink"})", "missing \"name\" or \"id\"", "blink"},
      {R"({"cmd":"stop","name":"a","id":1})", "give \"name\" or \"id\", not both", "stop"},
      {R"({"cmd":"stop","name":5})", "\"name\" must be a non-empty string", "stop"},
      {R"({"cmd":"show","name":""})", "\"name\" must be a non-empty string", "show"},
      {R"({"cmd":"show","id":"5"})", "\"id\" must be an integer", "show"},
      {R"({"cmd":"show","id":1.5})", "\"id\" must be an integer", "show"},
      {R"({"cmd":"show","id":4294967296})", "\"id\" must be an integer", "show"},
      {R"({"cmd":"blink","name":"a","mode":"glow"})", "\"mode\" must be one of", "blink"},
      {R"({"cmd":"blink","name":"a","mode":2})", "\"mode\" must be one of", "blink"},
      {R"({"cmd":"blink","name":"a","period":"fast"})", "\"period\" must be an integer", "blink"},
      {R"({"cmd":"blink","name":"a","period":1e400})", "not JSON: ", ""},
      {R"({"cmd":"blink","name":"a","color":"red"})", "\"color\" must be a colour", "blink"},
      {R"({"cmd":"state","name":"a"})", "give \"pen\", \"brush\" or both", "state"},
      {R"({"cmd":"state","name":"a","pen":"#12345"})", "\"pen\" must be a colour", "state"},
      {R"({"cmd":"state","name":"a","brush":"#12345G"})", "\"brush\" must be a colour", "state"},
      {R"({"cmd":"state","name":"a","pen":null})", "\"pen\" must be a colour", "state"},
      {QByteArray("{\"cmd\":\"stop\",\"name\":\"\xff\xfe\"}"), "line is not valid UTF-8", ""},
      {QByteArray("{\"cmd\":\"fit\"}\0junk", 18), "", ""},
      {QByteArray(3000, '[') + QByteArray(3000, ']'), "not JSON: ", ""},
  };
  for (const TBadLine& c : cases) {
    // Cut to 80 bytes so that the row of 6000 brackets does not flood a failure report.
    SCOPED_TRACE(c.line.left(80).toStdString());
    const TParsedLine parsed = ParseCommandLine(c.line);
    EXPECT_FALSE(parsed.command);
    EXPECT_FALSE(parsed.blank);
    EXPECT_FALSE(parsed.error.isEmpty());
    // Compares the start only, so details that follow, such as the JSON parser's own message and
    // offset, are left open.
    EXPECT_TRUE(parsed.error.startsWith(QString::fromUtf8(c.error))) << parsed.error.toStdString();
    EXPECT_EQ(parsed.name, QString::fromUtf8(c.name));
  }
}

TEST(ViewerProtocol, BlankLinesAreNoCommandAndNoError) {
  for (const char* line : {"", " ", "\t \r"}) {
    const TParsedLine parsed = ParseCommandLine(line);
    // Blank is an outcome of its own, so a caller can skip such a line without answering it. A
    // lone carriage return counts as blank too.
    EXPECT_TRUE(parsed.blank);
    EXPECT_FALSE(parsed.command);
    EXPECT_TRUE(parsed.error.isEmpty());
  }
}

TEST(ViewerProtocol, LongPeerTextIsCutInMessages) {
  const QString word(5000, u'x');
  const TParsedLine parsed = ParseCommandLine(R"({"cmd":")" + word.toUtf8() + R"("})");
  // The unknown command is quoted in the error, so without a cut the 5000 characters would all
  // come back to the peer. The closing quote must survive the cut, after the dots.
  EXPECT_LT(parsed.error.size(), 80);
  EXPECT_TRUE(parsed.error.endsWith(QStringLiteral("...\"")));
}

TEST(ViewerProtocol, EventsAreOneCompactJsonLine) {
  // The newline in the file name has to leave as a JSON escape; sent raw, it would end the event
  // early, which Json would catch.
  const QByteArray loaded = LoadedEvent(QString::fromUtf8("plän\n.pln"), 12);
  EXPECT_FALSE(loaded.contains(' '));
  const QJsonObject loadedJson = Json(loaded);
  EXPECT_EQ(loadedJson.value("event").toString(), "loaded");
  EXPECT_EQ(loadedJson.value("file").toString(), QString::fromUtf8("plän\n.pln"));
  EXPECT_EQ(loadedJson.value("objects").toInt(), 12);
  // Raw UTF-8, not escapes.
  EXPECT_TRUE(loaded.contains("plän"));

  const QJsonObject click = Json(ObjectEvent("click", TObjectFacts{"Desk", 200, "Furniture", "Box"}));
  EXPECT_EQ(click.value("event").toString(), "click");
  EXPECT_EQ(click.value("name").toString(), "Desk");
  EXPECT_EQ(click.value("id").toInt(), 200);
  EXPECT_EQ(click.value("layer").toString(), "Furniture");
  EXPECT_EQ(click.value("kind").toString(), "Box");

  const QJsonObject left = Json(ObjectEvent("hover", std::nullopt));
  EXPECT_EQ(left.value("event").toString(), "hover");
  // Demands an explicit null: for a missing key, value() gives Undefined, and isNull() is false
  // for that. The size of 2 then shows that id, layer and kind are left out.
  EXPECT_TRUE(left.value("name").isNull());
  EXPECT_EQ(left.size(), 2);

  const QJsonObject error = Json(ErrorEvent("bad", "blink"));
  EXPECT_EQ(error.value("message").toString(), "bad");
  EXPECT_EQ(error.value("cmd").toString(), "blink");
  // Without a command name the key is absent altogether, not null or empty.
  EXPECT_FALSE(Json(ErrorEvent("bad")).contains("cmd"));
  EXPECT_EQ(Json(QuitEvent()).value("event").toString(), "quit");
}
