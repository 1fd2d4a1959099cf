// Unit price lists "KelvoraSelect/Pricedata/mashine<N>.dat": up to 200 records of 1324 bytes, each
// a unit name, its price in euro as text and eleven option fields; record 0's option fields hold
// the option names (the headings of the unit list's option columns), and so record 0 is the
// heading record and the units follow from record 1. A record with an empty name ends the list.
//
// The image is kept as read, so a file read and written back comes out byte for byte the same.
// A file shorter than 200 records that ends on a record boundary is read as the records it has
// (the missing ones count as empty); anything longer, or cut inside a record, or with a string
// length byte larger than its field, is refused with a one-line message.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "machines/Agregat.h"
#include "numerics/BinaryIO.h"

namespace coolsel {

inline constexpr std::size_t kPriceRecordSize = 1324;
inline constexpr int kPriceRecords = 200;
inline constexpr std::size_t kPriceFileSize = kPriceRecordSize * kPriceRecords;  // 264 800
inline constexpr int kPriceOptions = 11;

struct PriceRecord {
  std::string name;                                // at most 100 characters
  std::string price;                               // euro as text, at most 100 characters
  std::array<std::string, kPriceOptions> options;  // at most 101 characters each
};

class PriceListFile {
 public:
  PriceListFile() : image_(kPriceFileSize, '\0') {}
  // k 0..199; outside reads an empty record and writes nothing. Records past a short file's end
  // read empty; writing one grows the image to hold it.
  PriceRecord Record(int k) const;
  void SetRecord(int k, const PriceRecord& r);
  // Records before the first with an empty name, record 0 included.
  int Count() const;
  const std::string& Image() const { return image_; }

  friend ReadStatus ReadPriceListFile(const std::string& path, PriceListFile& out, std::string& error);

 private:
  std::string image_;
};
ReadStatus ReadPriceListFile(const std::string& path, PriceListFile& out, std::string& error);
// Atomic: a failed save leaves the old file.
bool WritePriceListFile(const std::string& path, const PriceListFile& file, std::string& error);

// "Pricedata/mashine<N>.dat", relative to the machine folder.
std::string PriceListName(int number);

// The number of the price list for the editor's unit kind, level 1..3, maker 1..4 and
// refrigerant; none where the combination has no price list. Chiller kinds carry their level in
// the type: a chiller list of another level has none.
std::optional<int> PriceListNumber(UnitKind kind, int level, int maker, MachineRef ref);

}  // namespace coolsel
