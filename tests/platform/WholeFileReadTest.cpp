// Reading a file whole: the same bytes as reading it in Qt's own way, whatever its size
// (big files are read in pieces on several threads) and from wherever the file stands.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/system/WholeFileRead.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

TEST(WholeFileRead, GivesTheFilesBytesFromWhereItStands) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Bytes that tell every place from the next, and a size that ends inside a piece.
  const auto pattern = [](qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7 + i / 4096) & 0xff);
    return bytes;
  };
  const QByteArray big = pattern(5 << 20);
  const QByteArray split = pattern((13 << 20) + 5);
  struct Case {
    const char* name;
    QByteArray bytes;
    qint64 from;
  };
  const Case cases[] = {{"empty", {}, 0},       {"small", "Scale 1,1\r\n", 0}, {"small, from 6", "Scale 1,1\r\n", 6},
                        {"big", big, 0},         {"big, from its middle", big, big.size() / 2 + 3},
                        {"split", split, 0},     {"split, from inside its first page", split, 4097}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = dir.filePath("f.bin");
    WriteFileBytes(name, c.bytes);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.seek(c.from));
    const QByteArray read = ReadAllBytes(file);
    EXPECT_EQ(file.error(), QFileDevice::NoError);
    EXPECT_EQ(read, c.bytes.mid(c.from));
    EXPECT_TRUE(file.atEnd());
  }
}

}  // namespace
}  // namespace molvex::test
