// What the machine-module targets share: the demo compressor data and refrigerant table of the
// data root (read once), and the selection pass of the machine window over a folder, the way
// `coolsel-cli unit select` runs it, so a damaged file meets every place that reads its values.
#pragma once

#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "Patch.h"
#include "machines/Agregat.h"
#include "machines/MachineSelection.h"

namespace coolsel::fuzz {

inline const std::string& MachineFolder() {
  static const std::string folder = DataRoot() + "KelvoraSelect/";
  return folder;
}

// Demo compressor data and refrigerant table for R404A; empty ones without a data root.
inline const CompressorDataSet& DemoCompressors() {
  static const CompressorDataSet data = [] {
    CompressorDataSet d;
    std::string error;
    (void)LoadAllCompressorData(MachineFolder(), MachineRef::R404A, d, error);
    return d;
  }();
  return data;
}

inline std::shared_ptr<const MachineRefTable> DemoRefTable() {
  static const std::shared_ptr<const MachineRefTable> table = [] {
    Table500 t;
    std::string error;
    (void)ReadTableFile(MachineFolder() + RefTableFileName(MachineRef::R404A), t, error);
    return std::make_shared<const MachineRefTable>(t);
  }();
  return table;
}

// The unit kind's page of the machine window (chillers by their type).
inline void PageOf(UnitKind kind, MachineSelectionInput& in) {
  switch (kind) {
    case UnitKind::Out: in.page = MachinePage::Units; return;
    case UnitKind::Agr: in.page = MachinePage::Receivers; return;
    case UnitKind::Mka: in.page = MachinePage::Racks; return;
    default: break;
  }
  in.page = MachinePage::Chillers;
  const UnitKind chillers[] = {UnitKind::Lkma, UnitKind::Lkmb, UnitKind::Lkmv, UnitKind::Lkmg,
                               UnitKind::Lkpa, UnitKind::Lkpb, UnitKind::Lkpc};
  for (int t = 0; t < 7; ++t)
    if (chillers[t] == kind) in.chillerType = t;
}

// A selection pass (options chosen on every unit, the cheapest proposal) with the given data and
// table; a refusal must be one line naming a file.
inline void RunSelection(MachineSelectionInput in, const std::string& folder, const CompressorDataSet& data,
                         std::shared_ptr<const MachineRefTable> table) {
  MachineSelectionState state;
  state.data = data;
  state.dataLoaded = true;
  state.dataRef = in.ref;
  state.table = std::move(table);
  state.tableRef = in.ref;
  in.threads = 1;
  in.duty = 12;
  in.minPrice = true;
  MachineSelectionResult res;
  std::string error;
  if (!Tableoperations(in, folder, state, res, error)) {
    Require(!error.empty() && error.find('\n') == std::string::npos, "refused without a one-line message:", error);
    Require(error.find(folder) != std::string::npos, "message names no file:", error);
    return;
  }
  Require(res.proposed < int(res.rows.size()), "a proposed row past the list");
  for (const MachineRow& r : res.rows) Require(r.unit >= 1 && r.unit <= state.units.count(), "a row of no unit");
}

}  // namespace coolsel::fuzz
