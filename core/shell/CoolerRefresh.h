// The refresh of the air-cooler cache ("Обн базу"): the catalogue table "kelvoracoolers" of the
// Coolers database, read by field position into `Cooler` records, becomes "DirectCoolers/Length.dat"
// + "DirectCoolers/Coolertable.dat". The window reads only the cache; the database is needed only
// here.
//
// Field positions (0-based; 0 and 19 are not read): 1 Name, 2 Capasity, 3 Airflow, 4 Throw,
// 5 NumberFans, 6 NoiseLevel, 7 SurfaceArea, 8 InletVolume, 9 PowerDefrost, 10 Dimentions,
// 11 Weight, 12 Connections, 13 CoilType, 14 FinSpacing, 15 TubeDiametr, 16 LocationTube,
// 17 DimetionBtwnTube, 18 Price, 20 FunDiametr, 21 Voltage, 22 PoleNumber, 23 FunPower,
// 24 FunCurrent, 25 Frequency, 26 ImageLink, 27 CoolerType, 28 Dp, 29..33 Capm80..Capm60,
// 34 t0min, 35 t0max. Texts are cut to what Windows-1251 and 100 characters hold ("?" for a
// character outside the code page); integers are rounded from whatever number the field holds.
//
// Contract: the whole table is read before anything is written, and the two files are replaced
// both or neither: a missing database or table, a table with fewer than 36 fields, or a database
// that fails mid-read leaves the cache as it was.
#pragma once

#include <string>

#include "engines/DirectCooler.h"
#include "shell/Database.h"

namespace coolsel {

inline constexpr int kCoolerTableFields = 36;

// The records of a catalogue table; false with a message (table too narrow).
bool CoolersFromTable(const DbTable& table, CoolersMass& coolers, std::string& error);
// The catalogue table of records (field 0 the row number, field 19 empty): how the demo database
// is written.
DbTable CoolerCatalogueTable(const CoolersMass& coolers);
// Reads the table of `db` and replaces both cache files; the record count in `count`.
bool RefreshCoolerCache(Database& db, const std::string& lengthPath, const std::string& tablePath, int& count,
                        std::string& error);

}  // namespace coolsel
