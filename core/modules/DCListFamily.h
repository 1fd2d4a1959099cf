// Families whose list files are dry-cooler lists (see DCList.h) with their own fields in slots of
// the dry-cooler record. A family gives only its mapping:
//
//   struct LiqcoolerSlots {
//     using Design = LiqcoolerProperty;  // has a ListImage like DrycoolerProperty
//     using Shared = LiquidCoilProperty; // the common base: goes over as it is
//     static constexpr std::tuple kSlots{
//         DCSlot{&LiqcoolerProperty::DefrostPower, &DrycoolerProperty::c5}, ...};
//   };
//
// and gets the record both ways, the file image both ways, the file read and write and the name
// lookup. Two optional members refine the reading: `kCountNoun` ("конденсаторы") makes a bad
// record count speak of the family's designs, and `static bool Check(Design&, std::string& why)`
// refuses a design the family could not rate (the whole file is refused with `why` at the
// record's offset).
//
// A slot of the shared base that carries a family field (a liquid cooler's DefrostPower in the
// fan coil's c5) is cleared in the design read: it holds that field, not a free number of the
// design's own. Nothing here keeps state.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engines/Drycooler.h"
#include "modules/DCList.h"
#include "numerics/BinaryIO.h"

namespace coolsel {

// A family field and the dry-cooler record slot that carries it, both member pointers of one
// type (the slot's pointer names the class that declares it, which tells a shared slot apart).
template <class Field, class Slot>
struct DCSlot {
  Field field;
  Slot slot;
};
template <class Field, class Slot>
DCSlot(Field, Slot) -> DCSlot<Field, Slot>;

namespace dclist_detail {

template <class M>
struct MemberClass;
template <class T, class C>
struct MemberClass<T C::*> {
  using type = C;
};

}  // namespace dclist_detail

// The record a design occupies in the dry-cooler layout.
template <class Family>
DrycoolerProperty DCRecordOf(const typename Family::Design& d) {
  DrycoolerProperty rec;
  static_cast<typename Family::Shared&>(rec) = d;
  std::apply([&](const auto&... s) { ((rec.*s.slot = d.*s.field), ...); }, Family::kSlots);
  rec.ListImage = d.ListImage;
  return rec;
}

// The design a record holds.
template <class Family>
typename Family::Design DCDesignOf(const DrycoolerProperty& rec) {
  using Design = typename Family::Design;
  using Shared = typename Family::Shared;
  Design d;
  static_cast<Shared&>(d) = rec;
  std::apply([&](const auto&... s) { ((d.*s.field = rec.*s.slot), ...); }, Family::kSlots);
  auto clearShared = [&](const auto& s) {
    using Owner = typename dclist_detail::MemberClass<std::remove_cvref_t<decltype(s.slot)>>::type;
    if constexpr (std::is_base_of_v<Owner, Shared>) d.*s.slot = {};
  };
  std::apply([&](const auto&... s) { (clearShared(s), ...); }, Family::kSlots);
  d.ListImage = rec.ListImage;
  return d;
}

template <class Family>
std::string EncodeDCListOf(const std::vector<typename Family::Design>& list) {
  DCListArray records;
  records.reserve(list.size());
  for (const auto& d : list) records.push_back(DCRecordOf<Family>(d));
  return EncodeDCList(records);
}

// As DecodeDCList, then the family's count wording and checks: false, `list` untouched, `error`
// naming the file and the offset.
template <class Family>
bool DecodeDCListOf(const std::string& fileName, std::string_view data,
                    std::vector<typename Family::Design>& list, std::string& error) {
  using Design = typename Family::Design;
  if constexpr (requires { Family::kCountNoun; }) {
    BinaryReader in(fileName, data);
    const int32_t n = in.i32();
    if (!in.expectRecords(n, kDCListRecordSize, Family::kCountNoun)) {
      error = in.error();
      return false;
    }
  }
  DCListArray records;
  if (!DecodeDCList(fileName, data, records, error)) return false;
  std::vector<Design> read;
  read.reserve(records.size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    Design d = DCDesignOf<Family>(records[k]);
    if constexpr (requires(Design & x, std::string & why) { Family::Check(x, why); }) {
      std::string why;
      if (!Family::Check(d, why)) {
        BinaryReader at(fileName, data);
        at.skip(4 + k * kDCListRecordSize);
        at.fail("запись " + std::to_string(k + 1) + " (\"" + d.Name + "\"): " + why);
        error = at.error();
        return false;
      }
    }
    read.push_back(std::move(d));
  }
  list = std::move(read);
  return true;
}

// Missing: no file (an empty list for the caller); Failed: `error` says why, `list` untouched.
template <class Family>
ReadStatus ReadDCListFileOf(const std::string& path, std::vector<typename Family::Design>& list,
                            std::string& error) {
  std::string data;
  const ReadStatus st = ReadWholeFile(path, data, error);
  if (st != ReadStatus::Ok) return st;
  return DecodeDCListOf<Family>(path, data, list, error) ? ReadStatus::Ok : ReadStatus::Failed;
}

// Writes the list through a temporary file; an empty path writes nothing and succeeds.
template <class Family>
bool WriteDCListFileOf(const std::string& path, const std::vector<typename Family::Design>& list,
                       std::string& error) {
  if (path.empty()) return true;
  return AtomicWriteFile(path, EncodeDCListOf<Family>(list), error);
}

}  // namespace coolsel
