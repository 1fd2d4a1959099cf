#include "modules/CNList.h"

#include <cmath>
#include <utility>

#include "modules/DCList.h"

namespace coolsel {

DrycoolerProperty CNRecordOf(const CondProperty& cn) {
  DrycoolerProperty rec;
  static_cast<FanCoilProperty&>(rec) = cn;
  rec.DiamColl = cn.DiamInColl;
  rec.DiamInOutlet = cn.DiamInlet;
  rec.InletNumber = cn.InletNumber;
  rec.TypeDC = cn.TypeCN;
  rec.c1 = cn.DiamOutColl;
  rec.c2 = cn.DiamOutlet;
  rec.i1 = cn.OutletNumber;
  rec.s1 = cn.FinningRecord;
  rec.ListImage = cn.ListImage;
  return rec;
}

CondProperty CNFromRecord(const DrycoolerProperty& rec) {
  CondProperty cn;
  static_cast<FanCoilProperty&>(cn) = rec;
  cn.DiamInColl = rec.DiamColl;
  cn.DiamInlet = rec.DiamInOutlet;
  cn.InletNumber = rec.InletNumber;
  cn.TypeCN = rec.TypeDC;
  cn.DiamOutColl = rec.c1;
  cn.DiamOutlet = rec.c2;
  cn.OutletNumber = rec.i1;
  cn.FinningRecord = rec.s1;
  cn.ListImage = rec.ListImage;
  return cn;
}

std::string EncodeCNList(const CondenserList& list) {
  DCListArray records;
  records.reserve(list.size());
  for (const CondProperty& cn : list) records.push_back(CNRecordOf(cn));
  return EncodeDCList(records);
}

bool DecodeCNList(const std::string& fileName, std::string_view data, CondenserList& list,
                  std::string& error) {
  // The count first, so that the message speaks of condensers.
  {
    BinaryReader in(fileName, data);
    const int32_t n = in.i32();
    if (!in.expectRecords(n, kDCListRecordSize, "конденсаторы")) {
      error = in.error();
      return false;
    }
  }
  DCListArray records;
  if (!DecodeDCList(fileName, data, records, error)) return false;
  CondenserList read;
  read.reserve(records.size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    CondProperty cn = CNFromRecord(records[k]);
    auto refuse = [&](const std::string& why) {
      BinaryReader at(fileName, data);
      at.skip(4 + k * kDCListRecordSize);
      at.fail("запись " + std::to_string(k + 1) + " (\"" + cn.Name + "\"): " + why);
      error = at.error();
      return false;
    };
    // The outlet header's slots are free numbers in the dry-cooler reader, which lets anything
    // through; the condenser rating divides by them.
    if (!std::isfinite(cn.DiamOutColl)) return refuse("поле DiamOutColl — не число (NaN или бесконечность)");
    if (!std::isfinite(cn.DiamOutlet)) return refuse("поле DiamOutlet — не число (NaN или бесконечность)");
    // A text the window could not have read: the rating would run with plain tubes instead.
    std::string finError;
    if (!cn.Finning.Create(cn.Geom.InnerDiameter(), cn.FinningRecord, finError)) return refuse(finError);
    read.push_back(std::move(cn));
  }
  list = std::move(read);
  return true;
}

ReadStatus ReadCNListFile(const std::string& path, CondenserList& list, std::string& error) {
  std::string data;
  const ReadStatus st = ReadWholeFile(path, data, error);
  if (st != ReadStatus::Ok) return st;
  return DecodeCNList(path, data, list, error) ? ReadStatus::Ok : ReadStatus::Failed;
}

bool WriteCNListFile(const std::string& path, const CondenserList& list, std::string& error) {
  if (path.empty()) return true;
  return AtomicWriteFile(path, EncodeCNList(list), error);
}

int FindCondenser(const CondenserList& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Name == name) return int(i);
  return -1;
}

}  // namespace coolsel
