// A dry-cooler list of any length made from the demo list: design i is demo design i mod n with
// "/i" added to its name, its finned length scaled by 0.85 … 1.15, every third fan design of a
// round given one fan more, and its price raised by up to 8 %. The benchmarks and the list tool
// (coolsel-benchlist) make the same lists from the same demo list.
#pragma once

#include <string>

#include "modules/DCList.h"

namespace coolsel::bench {

inline DCListArray DCVariants(const DCListArray& demo, int count) {
  DCListArray out;
  if (demo.empty()) return out;
  out.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    DrycoolerProperty d = demo[std::size_t(i) % demo.size()];
    const int k = i / int(demo.size());
    d.Name.append("/").append(std::to_string(i));
    d.Geom.FinLengthx *= 0.85 + 0.01 * (k % 31);
    if (d.AirMethod == kAirFlowFans && d.FanNumber > 1 && k % 3 == 1) d.SetFans(d.FanProp, d.FanNumber + 1);
    d.Price *= 1 + 0.005 * (k % 17);
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace coolsel::bench
