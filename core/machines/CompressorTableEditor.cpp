#include "machines/CompressorTableEditor.h"

#include <algorithm>

#include "machines/Agregat.h"
#include "shell/DataSources.h"

namespace coolsel {

namespace {

// Records of each block that a conversion carries over: the older files held no more.
constexpr int kConvertedRecords = 100;

// As the file stores it: at most `n` single-byte characters.
std::string CutName(const std::string& text, int n) {
  std::string bytes = Utf8ToCp1251(text);
  if (bytes.size() > std::size_t(n)) bytes.resize(std::size_t(n));
  return Cp1251ToUtf8(bytes);
}

}  // namespace

std::string PolyBlockLabel(int block) {
  static const char* const labels[kPolyBlocks] = {"R404a/507", "R22", "R407C", "R134a"};
  return block >= 0 && block < kPolyBlocks ? labels[block] : "";
}

CompressorTableEditor::CompressorTableEditor(std::string dataRoot) : root_(std::move(dataRoot)), maker_(kBock) {
  if (!root_.empty() && root_.back() != '/') root_ += '/';
}

void CompressorTableEditor::SelectMaker(int maker) {
  if (maker == kBock || maker == kBitzer || maker == kStream) maker_ = maker;
}

void CompressorTableEditor::SelectBlock(int block) {
  if (block >= -1 && block < kPolyBlocks) block_ = block;
}

std::string CompressorTableEditor::FilePath() const { return root_ + kMachineFolder + PolyFileName(maker_); }

bool CompressorTableEditor::Open(std::string& error) {
  const bool ok = ReadPolyFile(FilePath(), file_, error) != ReadStatus::Failed;
  ListBlock();
  return ok;
}

void CompressorTableEditor::ListBlock() {
  listed_.clear();
  for (const NameEntry& e : Names()) listed_.push_back({e.name, PolyBlockLabel(block_)});
}

std::vector<CompressorTableEditor::NameEntry> CompressorTableEditor::Names() const {
  std::vector<NameEntry> out;
  if (block_ < 0) return out;
  for (int k = 1; k <= kPolyRecords; ++k) {
    std::string name = file_.Record(block_, k).name;
    if (!name.empty()) out.push_back({std::move(name), k});
  }
  return out;
}

CompressorPolyRecord CompressorTableEditor::ShowRecord(int record) {
  CompressorPolyRecord r = file_.Record(block_, record);
  sets_ = {r.c, r.cw, r.ci, r.mo};
  return r;
}

void CompressorTableEditor::SetCoefficient(int set, int index, double value) {
  if (set < 0 || set > 3 || index < 0 || index > 9) return;
  sets_.at(set)[std::size_t(index)] = value;
}

void CompressorTableEditor::Fit(const PolyFitPoints& p, bool onlyLast) {
  if (!onlyLast) {
    sets_.c = FitPoly10(p.t0, p.tc, p.Q0);
    sets_.cw = FitPoly10(p.t0, p.tc, p.W);
    sets_.ci = FitPoly10(p.t0, p.tc, p.I);
  }
  sets_.mo = FitPoly10(p.t0, p.tc, p.Qmo);
}

PolyValues CompressorTableEditor::Evaluate(double to, double tc) const {
  return {Poly10(sets_.c, to, tc), Poly10(sets_.cw, to, tc), Poly10(sets_.ci, to, tc), Poly10(sets_.mo, to, tc)};
}

int CompressorTableEditor::Enter(const std::string& name, const Envelope& env) {
  const std::string cut = CutName(name, kNameLength);
  if (block_ < 0 || cut.empty()) return 0;
  int k = file_.Find(block_, cut);
  for (int i = 1; k == 0 && i <= kPolyRecords; ++i)
    if (file_.Record(block_, i).name.empty()) k = i;
  if (k == 0) return 0;
  CompressorPolyRecord r;
  r.name = cut;
  r.c = sets_.c;
  r.cw = sets_.cw;
  r.ci = sets_.ci;
  r.mo = sets_.mo;
  r.env = env;
  file_.SetRecord(block_, k, r);
  const ListedPair pair{cut, PolyBlockLabel(block_)};
  if (std::find(listed_.begin(), listed_.end(), pair) == listed_.end()) listed_.push_back(pair);
  return k;
}

int CompressorTableEditor::DeleteNamed(const std::string& name) {
  const std::string cut = CutName(name, kNameLength);
  if (block_ < 0 || cut.empty()) return 0;
  int freed = 0;
  for (int k = 1; k <= kPolyRecords; ++k) {
    CompressorPolyRecord r = file_.Record(block_, k);
    if (r.name != cut) continue;
    r.name.clear();  // only the length byte changes: the sets read back as they were stored
    file_.SetRecord(block_, k, r);
    ++freed;
  }
  std::erase(listed_, ListedPair{cut, PolyBlockLabel(block_)});
  return freed;
}

bool CompressorTableEditor::Write(std::string& error) const {
  return AtomicWriteFile(FilePath(), file_.Image(), error);
}

bool CompressorTableEditor::Convert(std::string& error) {
  CompressorPolyFile old;
  const ReadStatus st = ReadPolyFile(root_ + PolyFileName(maker_), old, error);
  if (st == ReadStatus::Failed) return false;
  if (st == ReadStatus::Missing) return true;
  CompressorPolyFile fresh;
  for (int b = 0; b < kPolyBlocks; ++b)
    for (int k = 1; k <= kConvertedRecords; ++k) {
      CompressorPolyRecord r = old.Record(b, k);
      r.mo = {};
      fresh.SetRecord(b, k, r);
    }
  file_ = std::move(fresh);
  ListBlock();
  return true;
}

}  // namespace coolsel
