#pragma once
// Case rules of plan text. Command, colour and picture type words and object names
// compare ignoring ASCII case; kind words, layer names and standard image names
// compare by the locale's rules (decoded text, Unicode case folding).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace molvex {

QByteArray UpperAscii(QByteArrayView s);
bool SameTextAscii(QByteArrayView a, QByteArrayView b);

// Display text of plan bytes: UTF-8, or Windows-1252 for bytes that are not valid UTF-8.
QString DecodePlanText(QByteArrayView bytes);
// Text typed by the user, stored as UTF-8.
QByteArray EncodePlanText(const QString& text);

QByteArray UpperLocale(QByteArrayView s);  // upper-cased by Unicode rules, re-encoded as read
bool SameTextLocale(QByteArrayView a, QByteArrayView b);
// Equal for exactly the texts SameTextLocale takes for the same: a hash key for names.
QString LocaleKey(QByteArrayView s);

}  // namespace molvex
