/*
 * Runs a table of command lines through the parser and compares either the error text or the
 * parsed options and plan name. Options may stand before or after the plan, and the control path
 * may follow as its own argument or after an equals sign.
 */
#include <gtest/gtest.h>

#include "viewer/ViewerArguments.h"

using namespace molvex::viewer;

TEST(ViewerArguments, CommandLines) {
  struct TCase {
    QStringList args;
    const char* error;  // empty: accepted
    bool fullscreen;
    const char* control;
    const char* plan;
  };
  // After "--" even "--fullscreen" is a plan name, and a lone "-" is one too. An empty path after
  // "--control=" gives the same error as a missing one.
  const std::vector<TCase> cases = {
      {{"a.pln"}, "", false, "", "a.pln"},
      {{"--fullscreen", "a.pln"}, "", true, "", "a.pln"},
      {{"--control", "/tmp/s", "a.pln"}, "", false, "/tmp/s", "a.pln"},
      {{"a.pln", "--control=/tmp/s", "--fullscreen"}, "", true, "/tmp/s", "a.pln"},
      {{"--", "--fullscreen"}, "", false, "", "--fullscreen"},
      {{"-"}, "", false, "", "-"},
      {{}, "no plan file given", false, "", ""},
      {{"a.pln", "b.pln"}, "one plan file only", false, "", ""},
      {{"--control"}, "--control needs a socket path", false, "", ""},
      {{"--control=", "a.pln"}, "--control needs a socket path", false, "", ""},
      {{"--control", "x", "--control", "y", "a.pln"}, "--control given twice", false, "", ""},
      {{"--full", "a.pln"}, "unknown option --full", false, "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const TViewerArguments parsed = ParseViewerArguments(c.args);
    EXPECT_EQ(parsed.error, QString::fromUtf8(c.error));
    // With an error the other fields are not compared, so their values in those rows are mere
    // fillers.
    if (!parsed.error.isEmpty())
      continue;
    EXPECT_EQ(parsed.fullscreen, c.fullscreen);
    EXPECT_EQ(parsed.control, QString::fromUtf8(c.control));
    EXPECT_EQ(parsed.plan, QString::fromUtf8(c.plan));
  }
  // Asking for help is no error, even though no plan is given.
  EXPECT_TRUE(ParseViewerArguments({"--help"}).help);
  EXPECT_TRUE(ParseViewerArguments({"--help"}).error.isEmpty());
}
