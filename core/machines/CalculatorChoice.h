// What the single-compressor calculator of the machine window currently has chosen: the unit
// list editor composes a new unit row from it, so the window hands it over as plain data.
#pragma once

#include <string>

namespace coolsel {

struct CalculatorChoice {
  int maker = 1;                         // 1 Bock, 2 Copeland Scroll, 3 Bitzer, 4 Copeland Stream
  int level = 1;                         // 1 low, 2 medium, 3 high
  std::string compressor1, compressor2;  // names as listed in the combo boxes
  int record1 = 0, record2 = 0;          // polynomial record number, or catalogue entry (combo index + 1)
  int count1 = 1, count2 = 1;
  bool useSecond = false;    // "Использовать второй компрессор"
  bool tcondGiven = false;   // "Указать температуру конденсации": no condenser
  std::string condenser;     // condenser name
  std::string condenserPol;  // its designation (`pol`)
  int condenserNumber = 0;   // combo index + 1
  int ncond = 1;
};

}  // namespace coolsel
