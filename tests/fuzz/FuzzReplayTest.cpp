// Every input that once crashed or hung a fuzzer, kept in tests/fuzz/<target>/, run
// again through the same entry point; under the sanitizer build any memory error, leak
// or undefined behaviour fails it. The sample plans go through the plan entry as well.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>

#include "FuzzEntries.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

using Entry = std::function<void(const uint8_t*, size_t)>;

struct Target {
  const char* folder;
  Entry entry;
};

std::vector<Target> Targets() {
  const auto graphic = [](GraphicKind kind) {
    return [kind](const uint8_t* data, size_t size) { fuzz::DecodeGraphic(kind, data, size); };
  };
  return {{"plan_script", fuzz::ReadWriteAndPaintPlan},
          {"picture_text", fuzz::ReadPictureText},
          {"svg_import", fuzz::ImportSvgDrawing},
          {"bitmap", graphic(GraphicKind::Bitmap)},
          {"icon", graphic(GraphicKind::Icon)},
          {"metafile", graphic(GraphicKind::Metafile)},
          {"gif", graphic(GraphicKind::Gif)},
          {"jpeg", graphic(GraphicKind::Jpeg)}};
}

void Replay(const Entry& entry, const QString& path) {
  const QByteArray bytes = ReadFileBytes(path);
  SCOPED_TRACE(path.toStdString());
  entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

TEST(FuzzReplay, KeptFindingsRunCleanly) {
  int replayed = 0;
  for (const Target& target : Targets()) {
    const QDir dir(QStringLiteral(MOLVEX_FUZZ_INPUTS_DIR) + '/' + target.folder);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
      Replay(target.entry, file.absoluteFilePath());
      ++replayed;
    }
  }
  RecordProperty("replayed", replayed);
  // The folders are kept in the repository; an empty set means they were not found.
  EXPECT_GT(replayed, 0) << "no fuzzer findings under " << MOLVEX_FUZZ_INPUTS_DIR;
}

// The plan entry also checks that what the program writes reads back to the same text.
TEST(FuzzReplay, SamplePlansPassThePlanEntry) {
  const QDir samples(QStringLiteral(MOLVEX_SAMPLES_DIR));
  const QFileInfoList plans = samples.entryInfoList({"*.pln"}, QDir::Files);
  ASSERT_FALSE(plans.isEmpty());
  for (const QFileInfo& plan : plans) Replay(fuzz::ReadWriteAndPaintPlan, plan.absoluteFilePath());
}

}  // namespace
}  // namespace molvex::test
