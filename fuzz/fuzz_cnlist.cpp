// Condenser list files ("CNList": the dry-cooler layout with the condenser fields in its slots
// and the inner-finning text read into Finning).
#include "FuzzCheck.h"
#include "modules/CNList.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string name = "Main.CNList";
  const std::string_view bytes = fuzz::Bytes(data, size);
  CondenserList list(1);
  list[0].Name = "kept";
  std::string error;
  if (!DecodeCNList(name, bytes, list, error)) {
    fuzz::RequireRefusal(error, name);
    fuzz::Require(list.size() == 1 && list[0].Name == "kept", "a refused file changed the list");
    return 0;
  }
  fuzz::Require(EncodeCNList(list) == bytes, "an accepted list does not save back byte for byte");
  for (const CondProperty& d : list) {
    for (double v : {d.DiamInColl, d.DiamOutColl, d.DiamInlet, d.DiamOutlet, d.CoilPower, d.AirFlowx, d.Price,
                     d.NoiseLevel, d.AREA})
      fuzz::RequireFinite(v, "design field");
    const TFinning& f = d.Finning;
    for (long double v : {f.Din, f.FinHeightBefore, f.FinHeight, f.twist, f.Enhancement(), f.RoughRel})
      fuzz::RequireFinite(double(v), "finning");
    // What the window shows of every design without a rating.
    (void)d.massFanandCoil();
    (void)d.ExtArea();
    (void)d.InletVolume();
    (void)d.Geom.TubesPerCircuit();
  }
  return 0;
}
