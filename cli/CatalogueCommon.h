// The options of the catalogue condenser and air-cooler commands (select and sheet): every
// control of the window with its default, read into the window's conditions record.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "engines/Condense.h"
#include "engines/DirectCooler.h"

namespace coolsel::cli {

struct CondenseArgs {
  std::string file;
  double duty = 50, tair = 30, tcond = 45;
  std::string ref = "R404a/R507";
  std::vector<std::string> series{"Kelvora", "QTB", "ZTB", "Kelvora-NX", "ZTB-NX"};
  std::vector<std::string> poles{"4", "6", "8", "12"};
  std::vector<std::string> circuits{"1", "2"};
  std::vector<std::string> connection{"D", "E", "EC"};
  std::string noiseLimit = "no";
  double maxNoise = 75, duct = 200, dtTol = 1;
  std::string byDt = "no", minPrice = "yes", delivery = "current";
};

void AddCondenseOptions(CLI::App& cmd, CondenseArgs& a);
CondenseInputs CondenseInputsOf(const CondenseArgs& a);
// The catalogue of --file or the data root; a file that cannot be read is a FileError.
CondenseCatalogue LoadCondenseCatalogue(const CondenseArgs& a, const Context& ctx);
// The range messages: an InputError with every one when there is any.
void RefuseCondenseRange(const CondenseInputs& in);

struct CoolerArgs {
  std::string length, table;
  double tevap = -8, tair = 0, tliq = 40, duty = 25000;
  std::string ref = "R404a";
  std::vector<std::string> series{"NKW", "NKP", "WXT", "NKV", "JNX-TR"};
  std::vector<std::string> fins{"4", "5", "6", "7", "10", "12"};
  std::string minPrice = "yes";
  double bandMin = 90, bandMax = 150;
  std::string delivery = "current", t0Limits = "yes";
};

void AddCoolerOptions(CLI::App& cmd, CoolerArgs& a);
CoolerInputs CoolerInputsOf(const CoolerArgs& a);
// The catalogue of --length/--table or the data root (a short table noted on standard error).
CoolersMass LoadCoolers(const CoolerArgs& a, const Context& ctx);
// The failed checks: an InputError with every one when there is any.
void RefuseCoolerChecks(const CoolerInputs& in);

}  // namespace coolsel::cli
