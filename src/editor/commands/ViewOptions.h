#pragma once
// The view options kept in the settings, in the order they are read: the setting's key,
// its View menu item and the plan option it switches.

#include "editor/EditorActions.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

struct ViewOption {
  const char* Key;
  QAction* EditorActions::*Item;
  TPlanOption Option;
};

inline constexpr ViewOption kViewOptions[] = {
    {"AutoAnimate", &EditorActions::ViewAutoAnimateItem, poAutoAnimate},
    {"ChildrenClipping", &EditorActions::ViewChildrenClippingItem, poChildrenClipping},
    {"SavePictures", &EditorActions::SavePicturesItem, poSavePictures},
    {"SaveBackgroundPicture", &EditorActions::SaveBackgroundPictureItem, poSaveBackgroundPicture},
    {"SaveStandardPictures", &EditorActions::SaveStandardPicturesItem, poSaveStandardPictures},
};

}  // namespace molvex
