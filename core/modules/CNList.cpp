#include "modules/CNList.h"

#include <cmath>
#include <tuple>

#include "modules/DCListFamily.h"

namespace coolsel {

namespace {

struct CondenserSlots {
  using Design = CondProperty;
  using Shared = FanCoilProperty;
  static constexpr std::tuple kSlots{
      DCSlot{&CondProperty::DiamInColl, &DrycoolerProperty::DiamColl},
      DCSlot{&CondProperty::DiamInlet, &DrycoolerProperty::DiamInOutlet},
      DCSlot{&CondProperty::InletNumber, &DrycoolerProperty::InletNumber},
      DCSlot{&CondProperty::TypeCN, &DrycoolerProperty::TypeDC},
      DCSlot{&CondProperty::DiamOutColl, &DrycoolerProperty::c1},
      DCSlot{&CondProperty::DiamOutlet, &DrycoolerProperty::c2},
      DCSlot{&CondProperty::OutletNumber, &DrycoolerProperty::i1},
      DCSlot{&CondProperty::FinningRecord, &DrycoolerProperty::s1}};
  // So that a bad count speaks of condensers.
  static constexpr const char* kCountNoun = "конденсаторы";

  static bool Check(CondProperty& cn, std::string& why) {
    // The outlet header's slots are free numbers in the dry-cooler reader, which lets anything
    // through; the condenser rating divides by them.
    for (auto [name, v] : {std::pair{"DiamOutColl", cn.DiamOutColl}, std::pair{"DiamOutlet", cn.DiamOutlet}})
      if (!std::isfinite(v)) {
        why = std::string("поле ") + name + " — не число (NaN или бесконечность)";
        return false;
      }
    // A text the window could not have read: the rating would run with plain tubes instead.
    return cn.Finning.Create(cn.Geom.InnerDiameter(), cn.FinningRecord, why);
  }
};

}  // namespace

DrycoolerProperty CNRecordOf(const CondProperty& cn) { return DCRecordOf<CondenserSlots>(cn); }

// Finning stays the caller's: DecodeCNList reads it from the text.
CondProperty CNFromRecord(const DrycoolerProperty& rec) { return DCDesignOf<CondenserSlots>(rec); }

std::string EncodeCNList(const CondenserList& list) { return EncodeDCListOf<CondenserSlots>(list); }

bool DecodeCNList(const std::string& fileName, std::string_view data, CondenserList& list,
                  std::string& error) {
  return DecodeDCListOf<CondenserSlots>(fileName, data, list, error);
}

ReadStatus ReadCNListFile(const std::string& path, CondenserList& list, std::string& error) {
  return ReadDCListFileOf<CondenserSlots>(path, list, error);
}

bool WriteCNListFile(const std::string& path, const CondenserList& list, std::string& error) {
  return WriteDCListFileOf<CondenserSlots>(path, list, error);
}

}  // namespace coolsel
