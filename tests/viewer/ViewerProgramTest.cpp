// The real molvex-plan-viewer driven through standard input and its control socket.

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "viewer/ViewerRun.h"

using namespace molvex::test;

namespace {

// Gives each test its own temporary folder with a fresh plan and a socket path inside it, so tests
// share no files.
class ViewerProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    QFile plan(PlanPath());
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    // The file is flushed and closed when SetUp returns, before a viewer opens it.
    plan.write(kViewerPlan);
  }
  QString PlanPath() const { return FDir.filePath("plan.pln"); }
  QString SocketPath() const { return FDir.filePath("control"); }
  // A viewer on the plan with a control socket, past its loaded event.
  std::unique_ptr<TViewerProgram> Start() {
    auto viewer = std::make_unique<TViewerProgram>(QStringList{"--control", SocketPath(), PlanPath()});
    // Taking the loaded event here means that the caller's first Next() sees what its own commands
    // cause.
    const QJsonObject loaded = viewer->Next();
    EXPECT_EQ(loaded.value("event").toString(), "loaded");
    return viewer;
  }

  // A member of the fixture, so the folder outlives the viewers and clients that are locals of a
  // test body.
  QTemporaryDir FDir;
};

// Joins kind and text, as in "error: No object with name 'Nope'", so one list comparison checks
// both as well as the order.
QStringList Messages(const QList<QJsonObject>& events) {
  QStringList messages;
  for (const QJsonObject& event : events)
    messages.append(event.value("event").toString() + ": " + event.value("message").toString());
  return messages;
}

}  // namespace

TEST_F(ViewerProgram, LoadsAtStartAndQuitsOnCommand) {
  // No control socket here: commands go in through standard input alone.
  TViewerProgram viewer({PlanPath()});
  const QJsonObject loaded = viewer.Next();
  EXPECT_EQ(loaded.value("event").toString(), "loaded");
  EXPECT_EQ(loaded.value("file").toString(), PlanPath());
  EXPECT_EQ(loaded.value("objects").toInt(), 2);
  viewer.Send("{\"cmd\":\"quit\"}\n");
  // The quit event must arrive before the process ends with code 0.
  EXPECT_EQ(viewer.Next().value("event").toString(), "quit");
  EXPECT_EQ(viewer.Finish(), 0);
}

// Commands that succeed are silent; each failure answers with its error, in order.
TEST_F(ViewerProgram, EveryCommandAnswersOnlyWhenItFails) {
  struct TCase {
    QByteArray line;
    const char* answer;  // "" for silence
  };
  // "desk" finds "Desk", so names match in any case. An empty line is passed over in silence. In
  // the last row C3 opens a two-byte UTF-8 sequence, but 28 cannot continue it.
  const std::vector<TCase> cases = {
      {R"({"cmd":"blink","name":"Desk","mode":"brush","period":400})", ""},
      {R"({"cmd":"blink","id":100,"mode":"pen"})", ""},
      {R"({"cmd":"blink","name":"Nope"})", "error: No object with name 'Nope'"},
      {R"({"cmd":"stop","name":"desk"})", ""},
      {R"({"cmd":"stop","id":7})", "error: No object with ID 7"},
      {R"({"cmd":"state","name":"Desk","pen":"#FF0000","brush":"#00FF00"})", ""},
      {R"({"cmd":"state","name":"Nope","pen":"#FF0000"})", "error: No object with name 'Nope'"},
      {R"({"cmd":"show","id":200})", ""},
      {R"({"cmd":"show","name":"Nope"})", "error: No object with name 'Nope'"},
      {R"({"cmd":"fit"})", ""},
      {R"({"cmd":"load","file":"/nonexistent/x.pln"})", "error: File /nonexistent/x.pln not found"},
      {"", ""},
      {"hello", "error: not JSON: illegal value at offset 1"},
      {"[]", "error: a command must be a JSON object"},
      {R"({"cmd":"jump"})", "error: unknown command \"jump\""},
      {R"({"cmd":"blink","name":"Desk","period":"slow"})", "error: \"period\" must be an integer of milliseconds"},
      {R"({"cmd":"show"})", "error: missing \"name\" or \"id\""},
      {"{\"cmd\":\"show\",\"name\":\"\xC3\x28\"}", "error: line is not valid UTF-8"},
  };
  auto viewer = Start();
  TViewerClient client(SocketPath());
  QStringList expected;
  QByteArray lines;
  for (const TCase& c : cases) {
    lines += c.line + "\n";
    // An empty answer means silence, so the row adds nothing to the expected list.
    if (*c.answer)
      expected.append(QString::fromUtf8(c.answer));
  }
  // Both rounds run on one viewer, so the failed load of the first must leave the plan in place,
  // or "Desk" would not be found in the second. The sentinel's own answer marks the end of the
  // others, which shows the silence of good commands without waiting for a time to pass.
  for (int peer = 0; peer < 2; ++peer) {
    SCOPED_TRACE(peer == 0 ? "standard input" : "socket");
    if (peer == 0)
      viewer->Send(lines + kSentinel);
    else
      client.Send(lines + kSentinel);
    TEventReader& events = peer == 0 ? viewer->Events() : client.Events();
    EXPECT_EQ(Messages(events.UntilSentinel()), expected);
  }
  // A good load reaches every watcher.
  client.Send("{\"cmd\":\"load\",\"file\":\"" + PlanPath().toUtf8() + "\"}\n");
  EXPECT_EQ(client.Next().value("event").toString(), "loaded");
  // The next event being the load also shows that the socket's errors did not go to standard
  // output.
  EXPECT_EQ(viewer->Next().value("event").toString(), "loaded");
}

TEST_F(ViewerProgram, AMissingPlanAtStartLeavesAnEmptyWindowThatCanLoad) {
  const QString missing = FDir.filePath("missing.pln");
  TViewerProgram viewer({missing});
  const QJsonObject error = viewer.Next();
  EXPECT_EQ(error.value("event").toString(), "error");
  // The start-up load is reported like a load command, though none was sent.
  EXPECT_EQ(error.value("cmd").toString(), "load");
  EXPECT_EQ(error.value("message").toString(), "File " + missing + " not found");
  viewer.Send("{\"cmd\":\"load\",\"file\":\"" + PlanPath().toUtf8() + "\"}\n");
  // An event without "objects" would give 0 here, so this checks that the load succeeded as well
  // as its count.
  EXPECT_EQ(viewer.Next().value("objects").toInt(), 2);
  viewer.Send("{\"cmd\":\"quit\"}\n");
  EXPECT_EQ(viewer.Finish(), 0);
}

// The arguments are refused before a plan is needed, so a.pln does not have to exist. The usage
// text goes to standard error, which keeps standard output free for events; text asked for with
// --help goes to standard output.
TEST_F(ViewerProgram, UsageErrorsExitWithTwo) {
  const QList<QStringList> cases = {{}, {"a.pln", "b.pln"}, {"--bogus", "a.pln"}, {"--control"}};
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    TViewerProgram viewer(args);
    EXPECT_EQ(viewer.Finish(), 2);
    EXPECT_TRUE(viewer.Process().readAllStandardError().contains("usage: molvex-plan-viewer"));
    EXPECT_TRUE(viewer.Process().readAllStandardOutput().isEmpty());
  }
  TViewerProgram help({"--help"});
  EXPECT_EQ(help.Finish(), 0);
  EXPECT_TRUE(help.Process().readAllStandardOutput().startsWith("usage: molvex-plan-viewer"));
}

TEST_F(ViewerProgram, TheSocketIsTheOwnersAlone) {
  auto viewer = Start();
  struct stat info {};
  // lstat looks at the path itself, so a link to a socket would not pass for one.
  ASSERT_EQ(::lstat(QFile::encodeName(SocketPath()).constData(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  // 0077 picks the bits of group and others: 0600 leaves 0, while 0755 would leave 055.
  EXPECT_EQ(info.st_mode & 0077, 0u) << std::oct << info.st_mode;
  EXPECT_EQ(info.st_uid, ::getuid());
}

TEST_F(ViewerProgram, AStaleSocketIsReplacedAndOtherFilesAreLeftAlone) {
  // A socket file nobody listens on, as a crashed viewer leaves it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(SocketPath());
  // Strictly less, so the zeroed address keeps a terminating zero after the path.
  ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
  memcpy(address.sun_path, path.constData(), size_t(path.size()));
  // bind creates the socket file and closing the descriptor does not remove it, which leaves the
  // stale file this test needs.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  {
    // Start succeeds only if the viewer gets past the stale file; the sentinel then shows that a
    // client can really talk to it.
    auto viewer = Start();
    TViewerClient client(SocketPath());
    client.Send(kSentinel);
    EXPECT_TRUE(client.Events().UntilSentinel().isEmpty());
    // A second viewer on a live socket is refused.
    TViewerProgram second({"--control", SocketPath(), PlanPath()});
    // Code 1 marks a socket that cannot be used, as against 2 for wrong arguments.
    EXPECT_EQ(second.Finish(), 1);
    EXPECT_TRUE(second.Process().readAllStandardError().contains("in use"));
  }
  // Clears the path in case a socket file is still there, so that a plain file can take its place.
  QFile::remove(SocketPath());
  QFile plain(SocketPath());
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("keep me");
  plain.close();
  TViewerProgram viewer({"--control", SocketPath(), PlanPath()});
  EXPECT_EQ(viewer.Finish(), 1);
  EXPECT_TRUE(viewer.Process().readAllStandardError().contains("is not a socket"));
  // Refusing is not enough: the file's content must have survived as well.
  QFile kept(SocketPath());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "keep me");
}

// Each client hears its own errors; what is shown (a load) every client hears.
TEST_F(ViewerProgram, TwoClientsAtOnce) {
  auto viewer = Start();
  TViewerClient first(SocketPath());
  TViewerClient second(SocketPath());
  first.Send("{\"cmd\":\"blink\",\"name\":\"First\"}\n");
  second.Send("{\"cmd\":\"blink\",\"name\":\"Second\"}\n");
  // Each client's first event must be the error for its own name, so an answer sent to the wrong
  // client would show here.
  EXPECT_EQ(first.Next().value("message").toString(), "No object with name 'First'");
  EXPECT_EQ(second.Next().value("message").toString(), "No object with name 'Second'");
  second.Send("{\"cmd\":\"load\",\"file\":\"" + PlanPath().toUtf8() + "\"}\n");
  // Standard output counts as a watcher too, though the load came from a socket.
  for (TEventReader* events : {&first.Events(), &second.Events(), &viewer->Events()})
    EXPECT_EQ(events->Next().value("event").toString(), "loaded");
  // Nothing else was heard by the first: its next answer is its own sentinel.
  first.Send(kSentinel);
  EXPECT_TRUE(first.Events().UntilSentinel().isEmpty());
}

TEST_F(ViewerProgram, AClientLeavingMidLineLeavesNoCommand) {
  auto viewer = Start();
  {
    TViewerClient leaving(SocketPath());
    // No newline at the end, so the command is never completed; the disconnect must not make it
    // count as a line.
    leaving.Send("{\"cmd\":\"quit\"}");
    leaving.Socket().disconnectFromServer();
  }
  TViewerClient staying(SocketPath());
  // The answer to a second client shows that the viewer still serves commands before its state is
  // checked.
  staying.Send(kSentinel);
  EXPECT_TRUE(staying.Events().UntilSentinel().isEmpty());
  EXPECT_EQ(viewer->Process().state(), QProcess::Running);
}

TEST_F(ViewerProgram, AMegabyteLineIsDroppedAndReportedOnce) {
  auto viewer = Start();
  TViewerClient client(SocketPath());
  // 1 << 20 is 1048576 bytes, 16 times the limit of 65536, so the line cannot fit however it is
  // split into reads. The sentinel behind it must still be understood.
  const QByteArray huge = "{\"cmd\":\"load\",\"file\":\"" + QByteArray(1 << 20, 'x') + "\"}\n";
  const QStringList once = {"error: line longer than 65536 bytes dropped"};
  client.Send(huge + kSentinel);
  EXPECT_EQ(Messages(client.Events().UntilSentinel()), once);
  viewer->Send(huge + kSentinel);
  EXPECT_EQ(Messages(viewer->Events().UntilSentinel()), once);
}

TEST_F(ViewerProgram, AFloodIsCutAndReportedAndTheViewerStaysUsable) {
  auto viewer = Start();
  TViewerClient client(SocketPath());
  QByteArray flood;
  // 30 times the 1000 lines that may wait, sent in one go.
  const int count = 30000;
  for (int i = 0; i < count; ++i)
    flood += "{\"cmd\":\"fit\"}\n";
  client.Send(flood);
  int dropped = 0;
  while (true) {
    const QJsonObject event = client.Next();
    // "fit" is silent when it succeeds, so what arrives can only be a report of dropped lines.
    ASSERT_EQ(event.value("event").toString(), "error");
    const QString message = event.value("message").toString();
    ASSERT_TRUE(message.endsWith("commands dropped: more than 1000 waiting")) << message.toStdString();
    // The count is the first word of the message: "12 commands dropped: ..." gives 12.
    dropped += message.section(' ', 0, 0).toInt();
    if (dropped > 0)
      break;
  }
  EXPECT_GT(dropped, 0);
  // Some of the flood must have been taken; dropping all of it would be wrong too.
  EXPECT_LT(dropped, count);
  // Once the queue drains, commands are taken again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The sentinel may itself be dropped, or older drop reports may come first, so each attempt
    // sends a new one and reads one event until a sentinel is answered.
    client.Send(kSentinel);
    const QJsonObject event = client.Next();
    if (event.value("message").toString().contains("sentinel"))
      return;
  }
  ADD_FAILURE() << "the viewer never took a command again";
}

TEST_F(ViewerProgram, ClosedStandardInputKeepsTheViewerRunning) {
  auto viewer = Start();
  // The end of standard input is not a quit command; the socket must go on working.
  viewer->Process().closeWriteChannel();
  TViewerClient client(SocketPath());
  client.Send(kSentinel);
  EXPECT_TRUE(client.Events().UntilSentinel().isEmpty());
  client.Send("{\"cmd\":\"quit\"}\n");
  EXPECT_EQ(client.Next().value("event").toString(), "quit");
  // Standard output still carries events after the input is closed, and the quit reaches it as
  // well as the client that asked.
  EXPECT_EQ(viewer->Next().value("event").toString(), "quit");
  EXPECT_EQ(viewer->Finish(), 0);
}

TEST_F(ViewerProgram, ThePythonClientBlinksAndPrintsEvents) {
  auto viewer = Start();
  const QString script = QStringLiteral(MOLVEX_EXAMPLES_DIR "/viewer-client/alarm.py");
  {
    QProcess client;
    // With a count of 1 the script ends after one event, here the error for a name the plan does
    // not have.
    client.start("python3", {script, SocketPath(), "Nobody", "--count", "1"});
    ASSERT_TRUE(client.waitForFinished(kHangMs));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    // The output must be a single JSON document, or parsing would give an empty object and the
    // message would not match.
    const QJsonObject event = QJsonDocument::fromJson(client.readAllStandardOutput()).object();
    EXPECT_EQ(event.value("message").toString(), "No object with name 'Nobody'");
  }
  QProcess client;
  client.start("python3", {script, SocketPath(), "Desk", "--period", "300", "--count", "1"});
  ASSERT_TRUE(client.waitForStarted(kHangMs));
  // The blink is silent; the client's one event is the load every watcher hears.
  for (int i = 0; i < 300 && client.state() == QProcess::Running; ++i) {
    // The script may not be connected yet when a load is sent, so loads are repeated until it has
    // seen one and ended. At most 300 rounds of 100 ms bound the wait to about 30 seconds.
    viewer->Send("{\"cmd\":\"load\",\"file\":\"" + PlanPath().toUtf8() + "\"}\n");
    // Reads each load's event from standard output, so the next round checks its own event and not
    // an older one.
    ASSERT_EQ(viewer->Next().value("event").toString(), "loaded");
    client.waitForFinished(100);
  }
  ASSERT_EQ(client.state(), QProcess::NotRunning);
  EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
  const QJsonObject event = QJsonDocument::fromJson(client.readAllStandardOutput()).object();
  EXPECT_EQ(event.value("event").toString(), "loaded");
}
