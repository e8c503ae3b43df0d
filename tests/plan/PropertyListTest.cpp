// The Key=Value list: first match wins, empty values delete, lines without "=" stay.

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "PlanFixture.h"
#include "plan_objects/PropertyList.h"

namespace molvex::test {
namespace {

// Short lists are searched line by line, long ones through a table of key hashes; both
// must give the same answers, keys beyond ASCII included.
TEST(PropertyList, LookupIgnoresCaseAndFindsTheFirst) {
  for (const int padding : {0, 200}) {
    SCOPED_TRACE(padding);
    TPropertyList list;
    list.SetLines(Lines({"NoKey", "name=a", "Name=b", "X=1=2", "=empty", "Ünï=u",
                         "\xE2\x84\xAA" "elvin=kelvin sign", "Stra\xC3\x9F" "e=sharp s", "Caf\xE9=latin1"}));
    for (int i = 0; i < padding; ++i) list.Append("pad" + QByteArray::number(i) + "=" + QByteArray::number(i));
    EXPECT_EQ(list.Value("NAME"), "a");
    EXPECT_EQ(list.IndexOfKey("Name"), 1);
    EXPECT_EQ(list.Value("x"), "1=2");
    EXPECT_EQ(list.IndexOfKey(""), 4);
    EXPECT_EQ(list.IndexOfKey("NoKey"), -1);
    EXPECT_EQ(list.IndexOfKey("X=1"), -1);
    EXPECT_EQ(list.Value("ÜNÏ"), "u");
    EXPECT_EQ(list.Value("Missing"), "");
    // The Kelvin sign folds to an ASCII k, so an ASCII key finds the line.
    EXPECT_EQ(list.Value("KELVIN"), "kelvin sign");
    EXPECT_EQ(list.Value("STRASSE"), "");  // folding keeps the length: no match
    EXPECT_EQ(list.Value("stra\xC3\x9F" "E"), "sharp s");
    EXPECT_EQ(list.Value("CAF\xC3\x89"), "latin1");  // Windows-1252 bytes against UTF-8
    EXPECT_EQ(list.Value("pad7"), padding ? "7" : "");
  }
}

// Keys are hashed eight bytes at a time: a key of any length, and a key written into the
// program, must find its line in any case, and a longer or shorter key must not.
TEST(PropertyList, KeysOfEveryLengthFindTheirLineInAnyCase) {
  const QByteArray letters = "GradientStartColor_X1y2Z3";
  TPropertyList list;
  for (qsizetype n = 1; n <= letters.size(); ++n) list.Append(letters.first(n).toUpper() + "=" + QByteArray::number(n));
  for (qsizetype n = 1; n <= letters.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(list.Value(letters.first(n).toLower()), QByteArray::number(n));
    EXPECT_EQ(list.IndexOfKey(letters.first(n) + "=" ), -1);
  }
  EXPECT_EQ(list.Value("gradientstartcolor"), "18");
  EXPECT_EQ(list.Value("GradientStartColor"), "18");
  EXPECT_EQ(list.Value("GradientStartColo"), "17");
  EXPECT_EQ(list.Value("GradientStartColorX"), "");
}

// A reference: the first line whose key compares equal, found by looking at every line.
int IndexByScan(const TPropertyList& list, QByteArrayView key) {
  for (int i = 0; i < list.Count(); ++i) {
    QByteArrayView lineKey;
    if (TPropertyList::KeyOf(list.Line(i), lineKey) && TPropertyList::SameKey(lineKey, key)) return i;
  }
  return -1;
}

const QByteArray kKeyWords[] = {"a", "A", "b", "Ä", "ä", "k", "\xE2\x84\xAA", "x1", "X1", "x10", "y1", "\xC4"};

QByteArray RandomKey(QRandomGenerator& random) {
  return kKeyWords[random.bounded(int(std::size(kKeyWords)))] + QByteArray::number(random.bounded(3));
}

// Every edit keeps look-ups right, whether the list is short or has its table of hashes.
TEST(PropertyList, LookupsStayRightThroughEveryKindOfEdit) {
  QRandomGenerator random(7);
  for (int round = 0; round < 40; ++round) {
    TPropertyList list;
    for (int step = 0; step < 400; ++step) {
      const QByteArray key = RandomKey(random);
      const QByteArray line = random.bounded(8) == 0 ? key : key + "=" + QByteArray::number(step);
      const int at = list.Count() ? int(random.bounded(list.Count())) : 0;
      switch (random.bounded(7)) {
        case 0: list.Insert(at, line); break;
        case 1: list.Remove(at); break;
        case 2: list.SetLine(at, line); break;
        case 3: list.SetValue(key, random.bounded(4) ? QByteArray::number(step) : QByteArray()); break;
        default: list.Append(line); break;
      }
      const QByteArray probe = RandomKey(random);
      ASSERT_EQ(list.IndexOfKey(probe), IndexByScan(list, probe))
          << "round " << round << " step " << step << " key " << probe.toStdString();
    }
  }
}

// Setting many keys in one pass ends exactly as setting them one after the other.
TEST(PropertyList, SetValuesEqualsSettingOneByOne) {
  QRandomGenerator random(11);
  for (int round = 0; round < 200; ++round) {
    TPropertyList list;
    const int lines = random.bounded(120);
    for (int i = 0; i < lines; ++i) {
      const QByteArray key = RandomKey(random);
      list.Append(random.bounded(10) == 0 ? key : key + "=" + QByteArray::number(random.bounded(3)));
    }
    std::vector<TPropertyList::TKeyValue> pairs;
    const int wanted = random.bounded(40);
    for (int i = 0; i < wanted; ++i) {
      const QByteArray key = RandomKey(random);
      const bool taken = std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) {
        return TPropertyList::SameKey(p.key, key);
      });
      if (!taken) pairs.push_back({key, random.bounded(4) ? QByteArray::number(random.bounded(3)) : QByteArray()});
    }
    TPropertyList oneByOne = list;
    for (const auto& pair : pairs) oneByOne.SetValue(pair.key, pair.value);
    list.SetValues(pairs);
    ASSERT_EQ(list.Lines(), oneByOne.Lines()) << "round " << round;
    for (const QByteArray& key : kKeyWords) ASSERT_EQ(list.IndexOfKey(key + "1"), IndexByScan(list, key + "1"));
  }
}

TEST(PropertyList, MapLinesRewritesOnlyWhatItIsAsked) {
  TPropertyList list;
  list.SetLines(Lines({"a=1", "  b=2", "c", "   d=4"}));
  list.MapLines([](QByteArrayView line, QByteArray& replaced) {
    if (!line.startsWith(' ')) return false;
    replaced = line.trimmed().toByteArray();
    return true;
  });
  EXPECT_EQ(list.Lines(), Lines({"a=1", "b=2", "c", "d=4"}));
  EXPECT_EQ(list.Value("d"), "4");  // the rewritten keys are found
  EXPECT_EQ(list.Value("  b"), "");
}

TEST(PropertyList, SetValueReplacesAppendsAndDeletes) {
  TPropertyList list;
  list.SetLines(Lines({"a=1", "B=2", "b=3", "c"}));
  list.SetValue("b", "9");
  list.SetValue("D", "4");
  EXPECT_EQ(list.Lines(), Lines({"a=1", "B=9", "b=3", "c", "D=4"}));  // the key keeps its case
  list.SetValue("B", "");
  list.SetValue("zz", "");
  EXPECT_EQ(list.Lines(), Lines({"a=1", "b=3", "c", "D=4"}));
  list.Insert(0, "first");
  list.SetLine(4, "last=x");
  list.Remove(2);
  EXPECT_EQ(list.Lines(), Lines({"first", "a=1", "c", "last=x"}));
  list.SetLine(1, list.Line(3));  // a view into the list itself
  list.Append(list.Line(0));
  EXPECT_EQ(list.Lines(), Lines({"first", "last=x", "c", "last=x", "first"}));
}

}  // namespace
}  // namespace molvex::test
