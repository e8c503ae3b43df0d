#pragma once
// Small string helpers. "Spaces" here means character 32 only.

#include <QByteArray>
#include <QByteArrayView>

namespace molvex {

QByteArray DeleteChars(QByteArrayView s, char ch);
QByteArray ReplaceAll(QByteArrayView s, QByteArrayView oldText, QByteArrayView newText);
QByteArray TrimLeftSpaces(QByteArrayView s);
QByteArray TrimRightSpaces(QByteArrayView s);
QByteArray TrimSpaces(QByteArrayView s);
QByteArray RepeatChar(char ch, int count);

}  // namespace molvex
