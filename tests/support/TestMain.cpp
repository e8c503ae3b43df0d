#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Tests never need a display; the offscreen platform gives widgets and fonts without one.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
