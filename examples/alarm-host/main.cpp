// alarm-host: the smallest monitoring host of the plan widget. It shows a plan, prints
// what is clicked, and blinks an object as an alarm would; a click on a blinking object
// acknowledges it.
//
//   alarm-host PLAN.pln [OBJECT]               show the plan, OBJECT (default "Table") blinking
//   alarm-host --self-test PLAN.pln [OBJECT]   click OBJECT, blink it, check both, exit 0 or 1
//
// The self test runs on any Qt platform, offscreen included (QT_QPA_PLATFORM=offscreen).

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTextStream>
#include <QThread>

#include <molvex/MolvexPlan.h>

namespace {

QTextStream& Out() {
  static QTextStream out(stdout);
  return out;
}

QTextStream& Err() {
  static QTextStream err(stderr);
  return err;
}

QString Describe(const molvex::TPlanObjectInfo& info) {
  QString text = QStringLiteral("'%1' (%2, ID %3, layer '%4')")
                     .arg(info.name, info.kind)
                     .arg(info.id)
                     .arg(info.layer);
  for (const auto& [key, value] : info.properties) {
    text += QStringLiteral(" %1=%2").arg(key, value);
  }
  return text;
}

// A press and a release, as the window system delivers them, at a point of the widget.
void ClickAt(QWidget& widget, QPoint point) {
  const QPointF local(point);
  const QPointF global(widget.mapToGlobal(point));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

// Pixels inside `area` that differ between the two pictures.
int ChangedPixels(const QImage& a, const QImage& b, const QRect& area) {
  const QRect inside = area & a.rect() & b.rect();
  int changed = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
  }
  return changed;
}

int SelfTest(molvex::TMolvexPlan& plan, const molvex::TObjectKey& key) {
  molvex::TPlanObject* target = plan.FindObject(key);
  if (target == nullptr) {
    Err() << "alarm-host: no object " << key.ToString() << " in the plan\n";
    return 1;
  }
  const QRect area = plan.ObjectViewRect(target);
  if (area.isEmpty() || !plan.rect().contains(area.center())) {
    Err() << "alarm-host: " << key.ToString() << " is not in view\n";
    return 1;
  }

  molvex::TPlanObject* clicked = nullptr;
  QObject::connect(&plan, &molvex::TMolvexPlan::objectClicked,
                   [&clicked](molvex::TPlanObject* object) { clicked = object; });
  ClickAt(plan, area.center());
  if (clicked != target) {
    Err() << "alarm-host: a click on " << key.ToString() << " reached "
          << (clicked ? Describe(plan.ObjectInfo(clicked)) : QStringLiteral("nothing")) << "\n";
    return 1;
  }

  const QImage steady = plan.grab().toImage();
  QString error;
  if (!plan.BlinkObject(key, molvex::TBlinkMode::Brush, 100, QColor(Qt::red), &error)) {
    Err() << "alarm-host: cannot blink " << key.ToString() << ": " << error << "\n";
    return 1;
  }
  // The first blink step comes with the widget's timers; give it a few periods.
  int changed = 0;
  QElapsedTimer waited;
  waited.start();
  while (changed == 0 && waited.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
    changed = ChangedPixels(steady, plan.grab().toImage(), area);
  }
  if (changed == 0 || !plan.IsObjectBlinking(key)) {
    Err() << "alarm-host: blinking " << key.ToString() << " changed no pixel\n";
    return 1;
  }
  plan.AcknowledgeObject(key);
  Out() << "alarm-host: clicked " << Describe(plan.ObjectInfo(target)) << "; blinking it changed "
        << changed << " pixels\n";
  Out().flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = QApplication::arguments().mid(1);
  const bool selfTest = args.removeAll(QStringLiteral("--self-test")) > 0;
  if (args.isEmpty() || args.size() > 2) {
    Err() << "usage: alarm-host [--self-test] PLAN.pln [OBJECT]\n";
    return 2;
  }
  const molvex::TObjectKey key(args.size() > 1 ? args[1] : QStringLiteral("Table"));

  molvex::TMolvexPlan plan;
  QString error;
  if (!plan.Load(args[0], &error)) {
    Err() << "alarm-host: " << error << "\n";
    return 1;
  }
  plan.setWindowTitle(QStringLiteral("alarm-host (Molvex Plan %1)").arg(MOLVEX_PLAN_VERSION_STRING));
  // A monitoring host's view: read-only, a click on any visible layer hits, the plan
  // fitted with its aspect kept, wheel zoom and drag pan.
  plan.SetViewerMode(true);
  plan.resize(640, 480);
  plan.show();

  if (selfTest) {
    QApplication::processEvents();
    return SelfTest(plan, key);
  }

  // A click reports the object; on a blinking one it is also the operator's acknowledgement.
  // (IDs and names need not be unique in a plan, so the alarm's own key is compared.)
  QObject::connect(&plan, &molvex::TMolvexPlan::objectClicked,
                   [&plan, key](molvex::TPlanObject* object) {
    Out() << "clicked " << Describe(plan.ObjectInfo(object)) << "\n";
    Out().flush();
    if (object == plan.FindObject(key) && plan.IsObjectBlinking(key)) {
      plan.AcknowledgeObject(key);
    }
  });
  QObject::connect(&plan, &molvex::TMolvexPlan::objectAcknowledged, [&plan](molvex::TPlanObject* object) {
    Out() << "acknowledged " << Describe(plan.ObjectInfo(object)) << "\n";
    Out().flush();
  });
  if (!plan.BlinkObject(key, molvex::TBlinkMode::Brush, 500, QColor(), &error)) {
    Err() << "alarm-host: " << error << "\n";
  }
  return app.exec();
}
