#pragma once
// What the editor does once the user has drawn a new object: the set-up its kind names
// in the editor's kind table (asks for a text's caption or a picture's file), then shows
// the select tool again.

namespace molvex {

class EditorDocument;
class TPlanObject;

void PlanAfterDrawNewObject(EditorDocument& document, TPlanObject* object);

// The set-ups, each for an object of its kind.
bool SetUpNewText(EditorDocument& document, TPlanObject& object);
bool SetUpNewPicture(EditorDocument& document, TPlanObject& object);
bool SetUpNewAniPicture(EditorDocument& document, TPlanObject& object);
bool SetUpNewAniGif(EditorDocument& document, TPlanObject& object);

}  // namespace molvex
