#include "modules/LCList.h"

#include <tuple>

#include "modules/DCListFamily.h"

namespace coolsel {

namespace {

struct LiqcoolerSlots {
  using Design = LiqcoolerProperty;
  using Shared = LiquidCoilProperty;
  static constexpr std::tuple kSlots{
      DCSlot{&LiqcoolerProperty::TypeDC, &DrycoolerProperty::TypeDC},
      DCSlot{&LiqcoolerProperty::c1, &DrycoolerProperty::c1},
      DCSlot{&LiqcoolerProperty::c2, &DrycoolerProperty::c2},
      DCSlot{&LiqcoolerProperty::i1, &DrycoolerProperty::i1},
      DCSlot{&LiqcoolerProperty::DefrostPower, &DrycoolerProperty::c5},
      DCSlot{&LiqcoolerProperty::StreamLenght, &DrycoolerProperty::c3},
      DCSlot{&LiqcoolerProperty::DefrostPrice, &DrycoolerProperty::c4},
      DCSlot{&LiqcoolerProperty::SeriaDC, &DrycoolerProperty::s1}};
};

}  // namespace

DrycoolerProperty LCRecordOf(const LiqcoolerProperty& lc) { return DCRecordOf<LiqcoolerSlots>(lc); }
LiqcoolerProperty LCFromRecord(const DrycoolerProperty& rec) { return DCDesignOf<LiqcoolerSlots>(rec); }
std::string EncodeLCList(const LiqCoolerList& list) { return EncodeDCListOf<LiqcoolerSlots>(list); }

bool DecodeLCList(const std::string& fileName, std::string_view data, LiqCoolerList& list,
                  std::string& error) {
  return DecodeDCListOf<LiqcoolerSlots>(fileName, data, list, error);
}

ReadStatus ReadLCListFile(const std::string& path, LiqCoolerList& list, std::string& error) {
  return ReadDCListFileOf<LiqcoolerSlots>(path, list, error);
}

bool WriteLCListFile(const std::string& path, const LiqCoolerList& list, std::string& error) {
  return WriteDCListFileOf<LiqcoolerSlots>(path, list, error);
}

}  // namespace coolsel
