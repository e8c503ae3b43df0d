#pragma once
// What `info` tells about an object beyond its property lines: the values of its kind
// as the plan holds them after reading (an image's decoded size, why it could not be
// decoded, a GIF's frames and delays, a caption's font), so a user can find the broken
// or odd object in a big plan.

namespace molvex {
class TPlanObject;
}

namespace molvex::cli {

class JsonWriter;

// Writes the object's kind values as keys of the open JSON object.
void WriteKindInfo(JsonWriter& json, const TPlanObject& object);

}  // namespace molvex::cli
