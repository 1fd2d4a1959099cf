// The air-cooler catalogue "DirectCoolers/Length.dat" + "DirectCoolers/Coolertable.dat", then
// the selection and the technical table of every listed model. Input: edits of the demo table
// (Patch.h); flags bit 1 replaces the count file by the flags' top four bits' worth of bytes from
// the input's end (none: the count file is missing), bit 2 removes the table file.
#include <algorithm>

#include "FuzzCheck.h"
#include "Patch.h"
#include "engines/DirectCooler.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string baseLength = fuzz::DemoFile(kCoolerLength, 4);
  static const std::string baseTable = fuzz::DemoFile(kCoolerTable, 0);
  std::string_view input = fuzz::Bytes(data, size);
  std::string length = baseLength;
  const uint8_t flags = input.empty() ? 0 : uint8_t(input[0]);
  if (flags & 2) {
    const std::size_t n = std::min<std::size_t>(flags >> 4, input.size() > 1 ? input.size() - 1 : 0);
    length = std::string(input.substr(input.size() - n));
    input.remove_suffix(n);
  }
  const fuzz::Patched p = fuzz::ApplyEdits(baseTable, input);
  const fuzz::Scratch& dir = fuzz::ScratchDir();
  std::string lengthPath = dir.Put("Length.dat", length), tablePath = dir.Put("Coolertable.dat", p.bytes);
  if ((flags & 2) && length.empty()) dir.Remove("Length.dat");
  if (flags & 4) dir.Remove("Coolertable.dat");

  CoolersMass coolers(1);
  coolers[0].Name = "kept";
  std::string error, note;
  const ReadStatus st = ReadCoolerTable(lengthPath, tablePath, coolers, error, &note);
  if (st != ReadStatus::Ok) {
    fuzz::Require(st == ReadStatus::Failed, "an existing file read as missing");
    fuzz::Require(!error.empty() && error.find('\n') == std::string::npos, "refused without a one-line message:", error);
    fuzz::Require(error.find(lengthPath) != std::string::npos || error.find(tablePath) != std::string::npos,
                  "message names neither file:", error);
    fuzz::Require(coolers.size() == 1 && coolers[0].Name == "kept", "a refused file changed the catalogue");
    return 0;
  }
  fuzz::Require(coolers.size() <= std::size_t(kCoolerMaxRecords), "more records than a catalogue holds");

  for (int pass = 0; pass < 3; ++pass) {
    CoolerInputs in;
    if (pass == 1) {
      in.Series.fill(true);
      in.CurrentOnly = false;
      in.T0Limits = false;
      in.Tevap = -30;
      in.Tair = -22;
      in.Ref = CoolerRef(flags % 3);
    } else if (pass == 2) {
      // The R23 family alone, as its check switches the others off.
      in.Series.fill(false);
      for (int s = 0; s < kCoolerSeriesCount; ++s)
        if (kCoolerSeries[std::size_t(s)].Family == CoolerFamily::R23) in.Series[std::size_t(s)] = true;
      in.Ref = CoolerRef::R23;
      in.Tevap = -70;
      in.Tair = -62;
      in.QRequired = 10;
    }
    if (CoolerCheckInputs(in).Failed()) continue;
    // The passes share the catalogue, as the window's selections do (a copy of a catalogue of
    // 100 000 records per pass would be all the run does).
    CoolersMass& work = coolers;
    const CoolerSelection s = CoolerSelect(work, in, ',');
    fuzz::Require(s.Grid.size() == s.Rows.size(), "grid and rows differ");
    const CoolerTexts texts{"-8", "0", "40", "25000"};
    for (std::size_t k = 0; k < s.Rows.size(); ++k) (void)CoolerListedCapacity(work, s, int(k));
    // The tables of the proposed and the last row (every row's would be most of the run).
    if (!s.Rows.empty()) {
      (void)CoolerTechTable(work, in, s, s.Current, texts, ',');
      (void)CoolerTechTable(work, in, s, int(s.Rows.size()) - 1, texts, ',');
    }
  }
  return 0;
}
