// Shell-and-tube evaporator list files ("STEvList").
#include "FuzzCheck.h"
#include "engines/STEvaporator.h"
#include "modules/STEvList.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string name = "Main.STEvList";
  const std::string_view bytes = fuzz::Bytes(data, size);
  STEvList list(1);
  list[0].Name = "kept";
  std::string error;
  if (!DecodeSTEvList(name, bytes, list, error)) {
    fuzz::RequireRefusal(error, name);
    fuzz::Require(list.size() == 1 && list[0].Name == "kept", "a refused file changed the list");
    return 0;
  }
  fuzz::Require(EncodeSTEvList(list) == bytes, "an accepted list does not save back byte for byte");
  for (const MainProperty& d : list) {
    for (double v : {d.Sdx, d.Sfx, d.TubeLength, d.DnarX, d.WallTickX, d.BaffleDistance, d.BaffleCut,
                     d.ShellDiameter, d.ShellWallThickness, d.ShellLength, d.DensityTr, d.ShellDensity})
      fuzz::RequireFinite(v, "design field");
    for (long double v : {d.FinHeightBefore, d.FinHeight, d.FinTwist}) fuzz::RequireFinite(double(v), "grooving");
    // What the window shows of every design without a rating.
    const STEvProperty e(d);
    (void)e.ExtArea();
    (void)e.InTubesVolume();
    (void)e.InShellVolume();
    (void)e.massCalculated();
  }
  return 0;
}
