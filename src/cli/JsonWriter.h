#pragma once
// A small streaming JSON writer that keeps keys in the order they are written
// (QJsonObject sorts them, which makes summaries hard to read).

#include <QByteArray>
#include <QString>
#include <vector>

namespace molvex::cli {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(const char* key);
  JsonWriter& Value(const QString& text);
  JsonWriter& Value(qint64 number);
  JsonWriter& Value(bool flag);
  JsonWriter& Null();
  // Two-space indented text with a final newline.
  QByteArray Text() const { return out_ + '\n'; }

 private:
  void BeforeValue();
  void NewLine();
  void Open(char opener);
  void Close(char closer);

  QByteArray out_;
  // One entry per open container: whether it already holds an element.
  std::vector<bool> hasElements_;
  bool afterKey_ = false;
};

}  // namespace molvex::cli
