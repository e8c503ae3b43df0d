#pragma once
// The real viewer program under test and clients of its socket, each read as a stream
// of JSON event lines. Every wait has a generous deadline that only a hang reaches.

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace molvex::test {

inline constexpr int kHangMs = 30000;

// A small plan: a line and a box on one layer.
inline const char kViewerPlan[] =
    "Scale 500,400\n"
    "NewLayer Main,1,0\n"
    "Object Line\n  Name=Wall\n  Layer=0\n  ID=100\n  X1=0\n  Y1=390\n  X2=500\n  Y2=390\nEnd\n"
    "Object Box\n  Name=Desk\n  Layer=0\n  ID=200\n  X1=10\n  Y1=10\n  X2=200\n  Y2=150\nEnd\n";

// Reads whole lines off a device as JSON objects.
class TEventReader {
 public:
  explicit TEventReader(QIODevice* device) : FDevice(device) {}
  // The next event, or an empty object when none came before the deadline.
  QJsonObject Next(int waitMs = kHangMs) {
    QDeadlineTimer deadline(waitMs);
    while (true) {
      const qsizetype newline = FBuffer.indexOf('\n');
      if (newline >= 0) {
        const QByteArray line = FBuffer.left(newline);
        FBuffer.remove(0, newline + 1);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        return document.object();
      }
      if (deadline.hasExpired())
        return {};
      if (FDevice->bytesAvailable() == 0)
        FDevice->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
      FBuffer += FDevice->readAll();
    }
  }
  // Events up to and including the error of the sentinel line that WaitSentinel sent.
  QList<QJsonObject> UntilSentinel() {
    QList<QJsonObject> events;
    for (int i = 0; i < 100000; ++i) {
      const QJsonObject event = Next();
      if (event.isEmpty()) {
        ADD_FAILURE() << "no sentinel";
        break;
      }
      if (event.value("message").toString().contains("sentinel"))
        break;
      events.append(event);
    }
    return events;
  }

 private:
  QIODevice* FDevice;
  QByteArray FBuffer;
};

// A command that always fails with a recognisable error, sent after others: once its
// error is back, everything before it has been answered.
inline const QByteArray kSentinel = "{\"cmd\":\"sentinel\"}\n";

class TViewerProgram {
 public:
  explicit TViewerProgram(const QStringList& args) : FReader(&FProcess) {
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    FProcess.setProcessEnvironment(env);
    FProcess.start(QStringLiteral(MOLVEX_BIN_DIR "/molvex-plan-viewer"), args);
    EXPECT_TRUE(FProcess.waitForStarted(kHangMs));
  }
  ~TViewerProgram() {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished(kHangMs);
    }
  }
  void Send(const QByteArray& bytes) { FProcess.write(bytes); }
  QJsonObject Next(int waitMs = kHangMs) { return FReader.Next(waitMs); }
  TEventReader& Events() { return FReader; }
  QProcess& Process() { return FProcess; }
  // Waits for the end: the exit code, or -1 for a hang or a crash.
  int Finish() {
    if (!FProcess.waitForFinished(kHangMs) || FProcess.exitStatus() != QProcess::NormalExit)
      return -1;
    return FProcess.exitCode();
  }

 private:
  QProcess FProcess;
  TEventReader FReader;
};

class TViewerClient {
 public:
  explicit TViewerClient(const QString& path) : FReader(&FSocket) {
    FSocket.connectToServer(path);
    EXPECT_TRUE(FSocket.waitForConnected(kHangMs)) << path.toStdString();
  }
  void Send(const QByteArray& bytes) {
    FSocket.write(bytes);
    while (FSocket.bytesToWrite() > 0 && FSocket.waitForBytesWritten(kHangMs)) {
    }
  }
  QJsonObject Next(int waitMs = kHangMs) { return FReader.Next(waitMs); }
  TEventReader& Events() { return FReader; }
  QLocalSocket& Socket() { return FSocket; }

 private:
  QLocalSocket FSocket;
  TEventReader FReader;
};

}  // namespace molvex::test
