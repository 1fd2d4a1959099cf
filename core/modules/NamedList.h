// What the catalogue lists of the coil families (dry coolers, liquid coolers, condensers,
// shell-and-tube evaporators) share beyond their files: a design is found by its name.
#pragma once

#include <string_view>
#include <vector>

namespace coolsel {

// Index of the first design named `name`; -1 when there is none.
template <class Design>
requires requires(const Design& d) { std::string_view(d.Name); }
int FindByName(const std::vector<Design>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Name == name) return int(i);
  return -1;
}

}  // namespace coolsel
