#include "platform/system/WholeFileRead.h"

#include <QFile>

#include "platform/system/PageMapping.h"

namespace molvex {

QByteArray ReadAllBytes(QFile& file) {
  const qint64 expected = file.size() - file.pos();
  if (file.isSequential() || expected <= 0) return file.readAll();
  QByteArray bytes(qsizetype(expected), Qt::Uninitialized);
  AdviseHugePages(bytes.data(), size_t(bytes.size()));
  qsizetype used = 0;
  while (used < bytes.size()) {
    const qint64 got = file.read(bytes.data() + used, bytes.size() - used);
    if (got <= 0) break;  // end of a file that shrank meanwhile, or an error
    used += qsizetype(got);
  }
  bytes.resize(used);
  // A file that grew meanwhile: the rest too, as reading it whole would have.
  if (used == qsizetype(expected) && file.error() == QFileDevice::NoError) {
    const QByteArray rest = file.readAll();
    if (!rest.isEmpty()) bytes.append(rest);
  }
  return bytes;
}

}  // namespace molvex
