#include "machines/PriceList.h"

namespace coolsel {

namespace {

constexpr std::size_t kNameOff = 0, kPriceOff = 101, kOptionOff = 202, kOptionSize = 102;
constexpr int kTextCap = 100, kOptionCap = 101;

std::size_t RecordOffset(int k) { return std::size_t(k) * kPriceRecordSize; }
std::size_t OptionOffset(int o) { return kOptionOff + std::size_t(o) * kOptionSize; }

}  // namespace

PriceRecord PriceListFile::Record(int k) const {
  PriceRecord r;
  if (k < 0 || k >= kPriceRecords || RecordOffset(k + 1) > image_.size()) return r;
  const std::size_t o = RecordOffset(k);
  r.name = GetShortString(image_, o + kNameOff, kTextCap);
  r.price = GetShortString(image_, o + kPriceOff, kTextCap);
  for (int i = 0; i < kPriceOptions; ++i)
    r.options[std::size_t(i)] = GetShortString(image_, o + OptionOffset(i), kOptionCap);
  return r;
}

void PriceListFile::SetRecord(int k, const PriceRecord& r) {
  if (k < 0 || k >= kPriceRecords) return;
  if (image_.size() < RecordOffset(k + 1)) image_.resize(RecordOffset(k + 1), '\0');
  const std::size_t o = RecordOffset(k);
  PutShortString(image_, o + kNameOff, kTextCap, r.name);
  PutShortString(image_, o + kPriceOff, kTextCap, r.price);
  for (int i = 0; i < kPriceOptions; ++i)
    PutShortString(image_, o + OptionOffset(i), kOptionCap, r.options[std::size_t(i)]);
}

int PriceListFile::Count() const {
  int n = 0;
  while (n < kPriceRecords && RecordOffset(n + 1) <= image_.size() &&
         image_[RecordOffset(n) + kNameOff] != '\0')
    ++n;
  return n;
}

ReadStatus ReadPriceListFile(const std::string& path, PriceListFile& out, std::string& error) {
  std::string img;
  ReadStatus st = ReadWholeFile(path, img, error, kPriceFileSize + 1);
  if (st != ReadStatus::Ok) return st;
  if (img.size() > kPriceFileSize || img.size() % kPriceRecordSize != 0) {
    error = "Файл \"" + path + "\": " + std::to_string(img.size()) + " байт, а должно быть не больше " +
            std::to_string(kPriceFileSize) + " и кратно записи в " + std::to_string(kPriceRecordSize);
    return ReadStatus::Failed;
  }
  for (std::size_t k = 0; k * kPriceRecordSize < img.size(); ++k) {
    const std::size_t o = k * kPriceRecordSize;
    auto check = [&](std::size_t off, int cap, const std::string& field) {
      const int len = static_cast<unsigned char>(img[o + off]);
      if (len <= cap) return true;
      error = "Файл \"" + path + "\": запись " + std::to_string(k) + ", " + field + ": длина строки " +
              std::to_string(len) + " больше поля в " + std::to_string(cap) + " символов";
      return false;
    };
    if (!check(kNameOff, kTextCap, "название") || !check(kPriceOff, kTextCap, "цена")) return ReadStatus::Failed;
    for (int i = 0; i < kPriceOptions; ++i)
      if (!check(OptionOffset(i), kOptionCap, "опция " + std::to_string(i + 1))) return ReadStatus::Failed;
  }
  out.image_ = std::move(img);
  return ReadStatus::Ok;
}

bool WritePriceListFile(const std::string& path, const PriceListFile& file, std::string& error) {
  return AtomicWriteFile(path, file.Image(), error);
}

std::string PriceListName(int number) { return "Pricedata/mashine" + std::to_string(number) + ".dat"; }

std::optional<int> PriceListNumber(UnitKind kind, int level, int maker, MachineRef ref) {
  if (level < 1 || level > 3 || maker < 1 || maker > 4) return std::nullopt;
  constexpr int X = 0;  // no price list
  // [level][maker]: makers Bock, Copeland Scroll, Bitzer, Copeland Stream.
  static constexpr int agr[3][4] = {{1, 3, 6, 40}, {2, 4, 7, 39}, {2, 5, X, 39}};
  static constexpr int mka[3][4] = {{8, 10, 13, 42}, {9, 11, 14, 41}, {9, 12, X, 41}};
  static constexpr int out[2][4] = {{22, 24, X, X}, {21, 23, X, X}};
  const int l = level - 1, m = maker - 1;
  int n = X;
  switch (kind) {
    case UnitKind::Agr: n = agr[l][m]; break;
    case UnitKind::Mka: n = mka[l][m]; break;
    case UnitKind::Out:
      if (level < 3) {
        n = out[l][m];
      } else if (maker == kScroll) {
        if (ref == MachineRef::R410A) n = 27;
        else if (ref == MachineRef::R407C || ref == MachineRef::R22)
          n = 25;
        else if (ref == MachineRef::R134a)
          n = 26;
      }
      break;
    default: {
      // Chillers: the type fixes the level.
      struct Row {
        UnitKind kind;
        int level;
        int byMaker[4];
      };
      static constexpr Row chillers[] = {
          {UnitKind::Lkma, 3, {15, 16, X, X}},
          {UnitKind::Lkmb, 3, {17, 18, X, X}},
          {UnitKind::Lkmv, 3, {X, 19, X, X}},
          {UnitKind::Lkmg, 3, {X, 20, X, X}},
          {UnitKind::Lkpa, 3, {29, 28, 31, 30}},
          {UnitKind::Lkpb, 2, {33, 32, 35, 34}},
          {UnitKind::Lkpc, 1, {37, 36, X, 38}}};
      for (const Row& r : chillers)
        if (r.kind == kind && r.level == level) n = r.byMaker[m];
      if (maker == kScroll && ref == MachineRef::R410A) {
        if (kind == UnitKind::Lkma && level == 3) n = 43;
        if (kind == UnitKind::Lkmb && level == 3) n = 44;
      }
    }
  }
  return n == X ? std::nullopt : std::optional<int>(n);
}

}  // namespace coolsel
