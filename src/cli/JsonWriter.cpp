/*
 * Builds JSON text in one byte array. Values, keys and opening brackets first pass through
 * BeforeValue, which places commas and line breaks using a stack with one flag for each open
 * container. Callers must follow each key with one value and pair each opening with its closing.
 */
#include "cli/JsonWriter.h"

namespace molvex::cli {

void JsonWriter::NewLine() {
  out_ += '\n';
  out_ += QByteArray(qsizetype(hasElements_.size()) * 2, ' ');
}

// A value after a key stays on the key's line and needs no comma, as the key already counted as
// the element.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasElements_.empty()) {
    if (hasElements_.back()) out_ += ',';
    hasElements_.back() = true;
    NewLine();
  }
}

void JsonWriter::Open(char opener) {
  BeforeValue();
  out_ += opener;
  hasElements_.push_back(false);
}

void JsonWriter::Close(char closer) {
  const bool had = hasElements_.back();
  // Popped before NewLine, so the bracket lines up with the outer level; an empty container stays
  // on one line.
  hasElements_.pop_back();
  if (had) NewLine();
  out_ += closer;
}

JsonWriter& JsonWriter::BeginObject() { Open('{'); return *this; }
JsonWriter& JsonWriter::EndObject() { Close('}'); return *this; }
JsonWriter& JsonWriter::BeginArray() { Open('['); return *this; }
JsonWriter& JsonWriter::EndArray() { Close(']'); return *this; }

// The key is written unescaped, so it must need no escaping.
JsonWriter& JsonWriter::Key(const char* key) {
  BeforeValue();
  out_ += '"';
  out_ += key;
  out_ += "\": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::Value(const QString& text) {
  BeforeValue();
  // Escaping the UTF-8 bytes is safe: multi-byte sequences never contain bytes below 0x80.
  const QByteArray utf8 = text.toUtf8();
  out_ += '"';
  for (const char c : utf8) {
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out_ += "\\u00";
          out_ += QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        } else {
          out_ += c;
        }
    }
  }
  out_ += '"';
  return *this;
}

JsonWriter& JsonWriter::Value(qint64 number) {
  BeforeValue();
  out_ += QByteArray::number(number);
  return *this;
}

JsonWriter& JsonWriter::Value(bool flag) {
  BeforeValue();
  out_ += flag ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

}  // namespace molvex::cli
