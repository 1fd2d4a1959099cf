// The four coil design editors: the shared editor window (gui/modules/CoilListEditorWindow.h) for each
// family, opened by name ("dclisteditor", "lclisteditor", "cnlisteditor", "stevlisteditor") from
// the menu entries of the selection windows and at start-up by the launcher; one of each per run.
#pragma once

#include "gui/modules/CoilListEditorWindow.h"

namespace coolsel::gui {

template <EditorFamily F>
class TEditFamilyCoils : public CoilListEditorWindow {
 public:
  explicit TEditFamilyCoils(AppContext& app, QWidget* parent = nullptr) : CoilListEditorWindow(app, F, parent) {}
};

using TEditCoils = TEditFamilyCoils<EditorFamily::DC>;           // "Список драйкулеров"
using TEditCNCoils = TEditFamilyCoils<EditorFamily::CN>;         // "Список конденсаторов"
using TEditLCCoils = TEditFamilyCoils<EditorFamily::LC>;         // "Список воздухоохладителей"
using TEditSTEvapsCoils = TEditFamilyCoils<EditorFamily::STEv>;  // "Список испарителей"

}  // namespace coolsel::gui
