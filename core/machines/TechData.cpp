#include "machines/TechData.h"

namespace coolsel {

std::optional<std::vector<DbValue>> FindTechData(TDataModuleMachine1& td, UnitKind kind, const std::string& unitName) {
  td.SwitchTable(KindTable(kind));
  return td.FindUnit(unitName);
}

}  // namespace coolsel
