#include "platform/WholeFileWrite.h"

#include <QSaveFile>

namespace molvex {

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  // Unbuffered: a buffered write that fails only when flushed at commit (a full disk, a
  // file size limit) is not seen by QSaveFile, which would then report success.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
    if (n <= 0) {
      file.cancelWriting();
      return false;
    }
    written += n;
  }
  return file.commit();
}

}  // namespace molvex
