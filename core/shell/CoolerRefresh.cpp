#include "shell/CoolerRefresh.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "numerics/BinaryIO.h"
#include "shell/DataRoot.h"
#include "shell/DataSources.h"

namespace coolsel {

namespace {

enum class Kind { Text,
                  Real,
                  Int };
struct Field {
  int pos;
  const char* column;  // the column name the demo database gives the field
  Kind kind;
  std::string Cooler::*text = nullptr;
  double Cooler::*real = nullptr;
  int32_t Cooler::*integer = nullptr;
};

Field T(int p, const char* n, std::string Cooler::*m) { return {p, n, Kind::Text, m}; }
Field R(int p, const char* n, double Cooler::*m) { return {p, n, Kind::Real, nullptr, m}; }
Field I(int p, const char* n, int32_t Cooler::*m) { return {p, n, Kind::Int, nullptr, nullptr, m}; }

const Field kFields[] = {
    T(1, "Name", &Cooler::Name),
    R(2, "Capasity", &Cooler::Capasity),
    R(3, "Airflow", &Cooler::Airflow),
    R(4, "Throw", &Cooler::Throw),
    I(5, "NumberFans", &Cooler::NumberFans),
    R(6, "NoiseLevel", &Cooler::NoiseLevel),
    R(7, "SurfaceArea", &Cooler::SurfaceArea),
    R(8, "InletVolume", &Cooler::InletVolume),
    R(9, "PowerDefrost", &Cooler::PowerDefrost),
    T(10, "Dimentions", &Cooler::Dimentions),
    R(11, "Weight", &Cooler::Weight),
    T(12, "Connections", &Cooler::Connections),
    T(13, "CoilType", &Cooler::CoilType),
    R(14, "FinSpacing", &Cooler::FinSpacing),
    T(15, "TubeDiametr", &Cooler::TubeDiametr),
    T(16, "LocationTube", &Cooler::LocationTube),
    T(17, "DimetionBtwnTube", &Cooler::DimetionBtwnTube),
    R(18, "Price", &Cooler::Price),
    R(20, "FunDiametr", &Cooler::FunDiametr),
    R(21, "Voltage", &Cooler::Voltage),
    I(22, "PoleNumber", &Cooler::PoleNumber),
    R(23, "FunPower", &Cooler::FunPower),
    R(24, "FunCurrent", &Cooler::FunCurrent),
    R(25, "Frequency", &Cooler::Frequency),
    T(26, "ImageLink", &Cooler::ImageLink),
    T(27, "CoolerType", &Cooler::CoolerType),
    R(28, "Dp", &Cooler::Dp),
    R(29, "Capm80", &Cooler::Capm80),
    R(30, "Capm75", &Cooler::Capm75),
    R(31, "Capm70", &Cooler::Capm70),
    R(32, "Capm65", &Cooler::Capm65),
    R(33, "Capm60", &Cooler::Capm60),
    R(34, "t0min", &Cooler::t0min),
    R(35, "t0max", &Cooler::t0max),
};

// What a 100-character Windows-1251 field keeps of a text, back in UTF-8.
std::string FieldText(const std::string& utf8) { return Cp1251ToUtf8(Utf8ToCp1251(utf8).substr(0, 100)); }

std::string Bytes(const std::string& path, bool& exists) {
  std::ifstream in(path, std::ios::binary);
  exists = bool(in);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

bool CoolersFromTable(const DbTable& table, CoolersMass& coolers, std::string& error) {
  if (int(table.columns.size()) < kCoolerTableFields) {
    error = "Таблица \"" + table.name + "\": полей " + std::to_string(table.columns.size()) + ", нужно " +
            std::to_string(kCoolerTableFields);
    return false;
  }
  CoolersMass out(table.rows.size());
  for (std::size_t r = 0; r < table.rows.size(); ++r)
    for (const Field& f : kFields) {
      const DbValue& v = table.rows[r][std::size_t(f.pos)];
      switch (f.kind) {
        case Kind::Text: out[r].*f.text = FieldText(DbText(v)); break;
        case Kind::Real: out[r].*f.real = DbNumber(v); break;
        case Kind::Int: out[r].*f.integer = int32_t(std::lround(DbNumber(v))); break;
      }
    }
  coolers = std::move(out);
  return true;
}

DbTable CoolerCatalogueTable(const CoolersMass& coolers) {
  DbTable t;
  t.name = kCoolersTable;
  t.columns.resize(kCoolerTableFields);
  t.columns[0] = {"ID", DbType::Integer};
  t.columns[19] = {"Note", DbType::Text};
  for (const Field& f : kFields)
    t.columns[std::size_t(f.pos)] = {f.column, f.kind == Kind::Text  ? DbType::Text
                                               : f.kind == Kind::Int ? DbType::Integer
                                                                     : DbType::Real};
  for (std::size_t r = 0; r < coolers.size(); ++r) {
    std::vector<DbValue> row(kCoolerTableFields);
    row[0] = std::int64_t(r + 1);
    for (const Field& f : kFields) {
      DbValue& v = row[std::size_t(f.pos)];
      switch (f.kind) {
        case Kind::Text: v = coolers[r].*f.text; break;
        case Kind::Real: v = coolers[r].*f.real; break;
        case Kind::Int: v = std::int64_t(coolers[r].*f.integer); break;
      }
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

bool RefreshCoolerCache(Database& db, const std::string& lengthPath, const std::string& tablePath, int& count,
                        std::string& error) {
  CoolersMass coolers;
  try {
    if (!CoolersFromTable(db.ReadTable(kCoolersTable), coolers, error)) return false;
  } catch (const DbError& e) {
    error = e.what();
    return false;
  }
  std::string length, table;
  if (!CoolerTableImages(coolers, length, table, error)) return false;
  // Both files or neither: the old table goes back if the count file cannot be replaced.
  bool hadTable = false;
  const std::string oldTable = Bytes(DataFileToRead(tablePath), hadTable);
  std::string savedTable;  // where the table lands (the user's folder for an installed root)
  if (!DataFileToWrite(tablePath, savedTable, error)) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(tablePath).parent_path(), ec);
  if (!AtomicWriteFile(tablePath, table, error)) return false;
  if (!AtomicWriteFile(lengthPath, length, error)) {
    std::string ignored;
    if (hadTable) AtomicWriteFile(tablePath, oldTable, ignored);
    else
      std::filesystem::remove(savedTable, ec);
    return false;
  }
  count = int(coolers.size());
  return true;
}

}  // namespace coolsel
