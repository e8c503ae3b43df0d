// The Key=Value list: first match wins, empty values delete, lines without "=" stay.

#include <gtest/gtest.h>

#include "PlanFixture.h"
#include "plan_objects/PropertyList.h"

namespace molvex::test {
namespace {

TEST(PropertyList, LookupIgnoresCaseAndFindsTheFirst) {
  TPropertyList list;
  list.SetLines(Lines({"NoKey", "name=a", "Name=b", "X=1=2", "=empty", "Ünï=u"}));
  EXPECT_EQ(list.Value("NAME"), "a");
  EXPECT_EQ(list.IndexOfKey("Name"), 1);
  EXPECT_EQ(list.Value("x"), "1=2");
  EXPECT_EQ(list.IndexOfKey(""), 4);
  EXPECT_EQ(list.IndexOfKey("NoKey"), -1);
  EXPECT_EQ(list.IndexOfKey("X=1"), -1);
  EXPECT_EQ(list.Value("ÜNÏ"), "u");
  EXPECT_EQ(list.Value("Missing"), "");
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
