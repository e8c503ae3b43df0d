#pragma once
// What the editor does once the user has drawn a new object: asks for a text's caption
// or a picture's file, then shows the select tool again.

namespace molvex {

class EditorDocument;
class TPlanObject;

void PlanAfterDrawNewObject(EditorDocument& document, TPlanObject* object);

}  // namespace molvex
