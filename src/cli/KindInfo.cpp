/*
 * Adds the values that depend on an object's kind to a JSON object the caller has already opened.
 * WriteKindInfo writes the child count for every object, then tests the kind by dynamic_cast and
 * lets the matching writer add one nested object. An object of no tested kind gets the child count
 * alone.
 */
#include "cli/KindInfo.h"

#include "cli/JsonWriter.h"
#include "codecs/PlanUtils.h"
#include "codecs/TextCase.h"
#include "plan_document/PlanDocument.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"
#include "platform/images/PictureText.h"

namespace molvex::cli {

namespace {

// The key is written even for an empty name, with null, so readers can rely on its presence.
void NameOrNull(JsonWriter& json, const char* key, const QByteArray& name) {
  json.Key(key);
  name.isEmpty() ? json.Null() : json.Value(DecodePlanText(name));
}

void WritePicture(JsonWriter& json, const TPlanPicture& picture) {
  const Picture& image = picture.GetPicture();
  json.Key("picture").BeginObject();
  json.Key("type").Value(QString::fromLatin1(PictureTypeName(&image)));
  json.Key("width").Value(qint64(image.width()));
  json.Key("height").Value(qint64(image.height()));
  // Transparency is the plan object's own setting, while type, width and height come from the
  // image it holds.
  json.Key("transparent").Value(picture.GetTransparent());
  NameOrNull(json, "standardName", picture.StandardPictureName());
  NameOrNull(json, "error", picture.DecodeError());
  // Only animated pictures get these three keys; for other pictures they are absent, not null.
  if (const auto* strip = dynamic_cast<const TPlanAniPicture*>(&picture)) {
    json.Key("imageCount").Value(qint64(strip->ImageCount()));
    json.Key("frameWidth").Value(qint64(strip->FrameSize().width()));
    json.Key("interval").Value(qint64(strip->Interval()));
  }
  json.EndObject();
}

void WriteGif(JsonWriter& json, const TPlanAniGif& object) {
  const GifImage* gif = object.Gif();
  json.Key("gif").BeginObject();
  json.Key("frames").Value(qint64(object.FrameCount()));
  json.Key("width").Value(qint64(gif ? gif->screenSize().width() : 0));
  json.Key("height").Value(qint64(gif ? gif->screenSize().height() : 0));
  // The delays as played, not as stored.
  json.Key("delays").BeginArray();
  // A GIF of one frame or none has an empty delays array. A count above 1 has to mean that gif is
  // set, as the loop reads the frames through it.
  if (object.FrameCount() > 1)
    for (int i = 0; i < object.FrameCount(); ++i)
      json.Value(qint64(TPlanAniGif::PlayedDelay(gif->frame(i).delayMs)));
  json.EndArray();
  NameOrNull(json, "standardName", object.StandardAniGifName());
  NameOrNull(json, "error", object.DecodeError());
  json.EndObject();
}

void WriteText(JsonWriter& json, const TPlanText& text) {
  json.Key("text").BeginObject();
  json.Key("caption").Value(DecodePlanText(text.Caption()));
  json.Key("font").BeginObject();
  json.Key("name").Value(DecodePlanText(text.Font().name));
  json.Key("size").Value(qint64(text.Font().size));
  json.Key("color").Value(qint64(text.Font().color));
  json.Key("style").Value(QString::fromLatin1(FontStyleToText(text.Font().style)));
  json.EndObject();
  // Indexed by the alignment value, so the order must follow 0, 1, 2. Larger values are held at 2
  // and reported as Center.
  static const char* const kAlignments[] = {"Left", "Right", "Center"};
  // The QString is needed: a bare const char* would convert to bool first and be written as true.
  json.Key("alignment").Value(QString::fromLatin1(kAlignments[std::min<int>(text.Alignment(), 2)]));
  json.Key("escapement").Value(qint64(text.Escapement()));
  json.EndObject();
}

}  // namespace

void WriteKindInfo(JsonWriter& json, const TPlanObject& object) {
  json.Key("children").Value(qint64(object.ChildCount()));
  if (const auto* picture = dynamic_cast<const TPlanPicture*>(&object)) WritePicture(json, *picture);
  if (const auto* gif = dynamic_cast<const TPlanAniGif*>(&object)) WriteGif(json, *gif);
  if (const auto* text = dynamic_cast<const TPlanText*>(&object)) WriteText(json, *text);
}

}  // namespace molvex::cli
