/*
 * Turns a command line into one run of one command and an exit status. RunCli prepares the process
 * and Qt, then passes the arguments to RunCommand, which picks the command by args[0] and hands it
 * the whole list. Commands report mistakes by throwing, and RunCommand turns what it catches into
 * a message on the error stream and a status. write and info are carried out here, both through
 * ReadPlan, while export, import and animate are delegated and have their own usage errors
 * translated. PlanInfoJson streams the info summary in a fixed key order.
 */
#include "cli/CliCommands.h"

#include <QGuiApplication>
#include <QFile>
#include <QHash>
#include <exception>
#include <iostream>
#include <memory>
#include <new>

#include "plan_document/EditorPlanDefaults.h"
#include "cli/AnimateCommand.h"
#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/JsonWriter.h"
#include "cli/KindInfo.h"
#include "cli/ProcessEnd.h"
#include "codecs/TextCase.h"
#include "codecs/TextLines.h"
#include "plan_document/PlanDocument.h"
#include "platform/images/PictureText.h"

namespace molvex::cli {

namespace {

// Seven blanks match the width of "usage: "; ExportUsage and ImportUsage begin with the same
// indent because they are printed right after this text.
constexpr char kUsage[] =
    "usage: molvex-plan write IN.pln [OUT.pln]   read a plan and write it as the editor saves it\n"
    "       molvex-plan info IN.pln              print a JSON summary of a plan\n";

// A usage mistake: reported with the usage text and exit status 2.
struct UsageError {
  std::string message;
};

std::unique_ptr<TPlanDocument> ReadPlan(const QString& path) {
  auto plan = std::make_unique<TPlanDocument>();
  // Applied before loading: the other way round, the defaults would go over what the file had set.
  ApplyEditorPlanDefaults(*plan);
  plan->LoadFromFile(path);
  return plan;
}

int CommandWrite(const QStringList& args, std::ostream& out) {
  // args still holds the command name at index 0, so 2 entries mean output to the stream and 3
  // mean an output file.
  if (args.size() < 2 || args.size() > 3) throw UsageError{"write takes IN.pln and an optional OUT.pln"};
  auto plan = ReadPlan(args[1]);
  if (args.size() == 3) {
    plan->SaveToFile(args[2]);
  } else {
    StringList lines;
    plan->WritePlan(lines);
    const QByteArray text = JoinTextLines(lines);
    out.write(text.constData(), text.size());
    // A failed write may only show once the buffer is emptied, so the stream is flushed before its
    // state is tested.
    out.flush();
    if (!out) throw EMolvexPlanException("Cannot write to standard output");
  }
  DoneWith(plan);
  return kExitOk;
}

int CommandInfo(const QStringList& args, std::ostream& out) {
  if (args.size() != 2) throw UsageError{"info takes exactly one plan file"};
  auto plan = ReadPlan(args[1]);
  const QByteArray json = PlanInfoJson(*plan);
  out.write(json.constData(), json.size());
  out.flush();
  DoneWith(plan);
  return kExitOk;
}

void WriteStandardImage(JsonWriter& json, const QByteArray& name, const Picture& image) {
  json.BeginObject();
  json.Key("name").Value(DecodePlanText(name));
  json.Key("type").Value(QString::fromLatin1(PictureTypeName(&image)));
  json.Key("width").Value(qint64(image.width()));
  json.Key("height").Value(qint64(image.height()));
  json.Key("transparent").Value(image.transparent());
  json.EndObject();
}

}  // namespace

QByteArray PlanInfoJson(TPlanDocument& plan) {
  JsonWriter json;
  json.BeginObject();
  // The casts pick the overload: a plain int converts equally well to qint64 and bool, so
  // Value(int) would be ambiguous and not compile.
  json.Key("scaleX").Value(qint64(plan.ScaleX()));
  json.Key("scaleY").Value(qint64(plan.ScaleY()));
  json.Key("pen").BeginObject();
  json.Key("color").Value(qint64(plan.Pen().color));
  json.Key("width").Value(qint64(plan.Pen().width));
  json.EndObject();
  json.Key("brush").BeginObject();
  json.Key("color").Value(qint64(plan.Brush().color));
  json.EndObject();
  json.Key("font").BeginObject();
  json.Key("name").Value(DecodePlanText(plan.Font().name));
  json.Key("size").Value(qint64(plan.Font().size));
  json.Key("style").Value(QString::fromLatin1(FontStyleToText(plan.Font().style)));
  json.EndObject();

  const TPlanLayers& layers = plan.Layers();
  // Stays -1, written as null, when no layer in the list is the current one; otherwise it is an
  // index into the layers array below.
  int current = -1;
  for (int i = 0; i < layers.Count(); ++i)
    if (layers.Layers(i) == plan.CurrentLayer()) current = i;
  json.Key("currentLayer");
  current >= 0 ? json.Value(qint64(current)) : json.Null();

  json.Key("layers").BeginArray();
  for (int i = 0; i < layers.Count(); ++i) {
    const TPlanLayer* layer = layers.Layers(i);
    json.BeginObject();
    json.Key("name").Value(DecodePlanText(layer->Name()));
    json.Key("visible").Value(layer->Visible());
    json.Key("readOnly").Value(layer->ReadOnly());
    json.Key("objects").Value(qint64(layer->Count()));
    json.EndObject();
  }
  json.EndArray();

  json.Key("standardPictures").BeginArray();
  for (int i = 0; i < plan.StandardPictureCount(); ++i)
    WriteStandardImage(json, plan.StandardPictures(i)->StandardName(), plan.StandardPictures(i)->Image());
  json.EndArray();
  json.Key("standardAniGifs").BeginArray();
  for (int i = 0; i < plan.StandardAniGifCount(); ++i)
    WriteStandardImage(json, plan.StandardAniGifs(i)->StandardName(), plan.StandardAniGifs(i)->Image());
  json.EndArray();

  // Objects in layer order and list order; a parent is named by its position here.
  QHash<const TPlanObject*, qint64> position;
  // Numbered before any object is written, since a parent may stand later than its child. The
  // count goes on across layers: with 3 objects in the first layer and 2 in the second, the second
  // layer's get 3 and 4. The writing loop below must keep this same order, or the numbers would no
  // longer be indexes into the objects array.
  for (int l = 0; l < layers.Count(); ++l)
    for (const TPlanObject* object : layers.Layers(l)->ObjectList())
      position.insert(object, position.size());

  json.Key("objects").BeginArray();
  for (int l = 0; l < layers.Count(); ++l) {
    for (TPlanObject* object : layers.Layers(l)->ObjectList()) {
      object->FillProperties();
      json.BeginObject();
      json.Key("kind").Value(QString::fromLatin1(object->GetObjectType()));
      json.Key("name").Value(DecodePlanText(object->Name()));
      json.Key("id").Value(qint64(object->ID()));
      json.Key("layer").Value(qint64(l));
      json.Key("parent");
      // An object without a parent, or with one that is in no layer's list, gets null.
      const auto parent = position.constFind(object->Parent());
      object->Parent() && parent != position.constEnd() ? json.Value(parent.value()) : json.Null();
      WriteKindInfo(json, *object);
      json.Key("properties").BeginArray();
      const TPropertyList& properties = object->Properties();
      for (int p = 0; p < properties.Count(); ++p)
        json.Value(DecodePlanText(properties.Line(p)));
      json.EndArray();
      json.EndObject();
    }
  }
  json.EndArray();
  json.EndObject();
  return json.Text();
}

int RunCommand(const QStringList& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.isEmpty()) throw UsageError{"no command given"};
    const QString& command = args[0];
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
      out << kUsage << ExportUsage() << ImportUsage() << kAnimateUsage;
      return kExitOk;
    }
    if (command == QLatin1String("write")) return CommandWrite(args, out);
    if (command == QLatin1String("info")) return CommandInfo(args, out);
    if (command == QLatin1String("export")) {
      // ExportUsageError does not derive from std::exception, so none of the outer handlers would
      // take it; thrown again as UsageError it gets the usage text and status 2.
      try {
        return CommandExport(args);
      } catch (const ExportUsageError& e) {
        throw UsageError{e.message};
      }
    }
    if (command == QLatin1String("import")) {
      try {
        return CommandImport(args, err);
      } catch (const ImportUsageError& e) {
        throw UsageError{e.message};
      }
    }
    if (command == QLatin1String("animate")) {
      try {
        return CommandAnimate(args);
      } catch (const AnimateUsageError& e) {
        throw UsageError{e.message};
      }
    }
    throw UsageError{"unknown command '" + command.toStdString() + "'"};
  } catch (const UsageError& e) {
    err << "molvex-plan: " << e.message << '\n' << kUsage << ExportUsage() << ImportUsage() << kAnimateUsage;
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    // A plan or a size too big for the memory: what() would only name the type.
    err << "molvex-plan: out of memory\n";
    return kExitError;
  } catch (const std::exception& e) {
    err << "molvex-plan: " << e.what() << '\n';
    return kExitError;
  }
}

namespace {

// Scripts read the tool's standard error: keep Qt's start-up chatter about the session
// (no runtime folder when run from a service or as root) out of it.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Both conditions must hold, so the same prefix at another severity and every other warning
  // still reach standard error.
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: "))) return;
  std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << '\n';
}

}  // namespace

void RunCli(int argc, char** argv) {
  // The tool never shows a window; without a chosen platform it needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtMessages);
  QGuiApplication app(argc, argv);
  // Taken from Qt rather than argv: the QGuiApplication constructor has removed the options Qt
  // itself understands, such as -platform. Entry 0 is the program name, which RunCommand does not
  // expect.
  QStringList args = QGuiApplication::arguments();
  args.removeFirst();
  LeaveToProcessEnd();
  // Does not return, so the destructor of app does not run and a plan released by DoneWith stays
  // allocated until the process is gone.
  EndProcess(RunCommand(args, std::cout, std::cerr));
}

}  // namespace molvex::cli
