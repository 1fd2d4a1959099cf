#include "machines/MachineFiles.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "numerics/UnitMath.h"

namespace coolsel {

static_assert(std::endian::native == std::endian::little, "the file images are little-endian");

namespace {

double GetF64(const std::string& img, std::size_t off) {
  double v = 0;
  if (off + 8 <= img.size()) std::memcpy(&v, img.data() + off, 8);
  return v;
}
void PutF64(std::string& img, std::size_t off, double v) {
  if (off + 8 <= img.size()) std::memcpy(img.data() + off, &v, 8);
}
int32_t GetI32(const std::string& img, std::size_t off) {
  int32_t v = 0;
  if (off + 4 <= img.size()) std::memcpy(&v, img.data() + off, 4);
  return v;
}
void PutI32(std::string& img, std::size_t off, int32_t v) {
  if (off + 4 <= img.size()) std::memcpy(img.data() + off, &v, 4);
}

// Reads a file that must be exactly `size` bytes.
ReadStatus ReadFixed(const std::string& path, std::size_t size, std::string& out, std::string& error) {
  std::string bytes;
  ReadStatus st = ReadWholeFile(path, bytes, error, size + 1);
  if (st != ReadStatus::Ok) return st;
  if (bytes.size() != size) {
    error = "Файл \"" + path + "\": " + std::to_string(bytes.size()) + " байт, а должно быть ровно " +
            std::to_string(size);
    return ReadStatus::Failed;
  }
  out = std::move(bytes);
  return ReadStatus::Ok;
}

// Every string field's length byte must fit its field.
bool CheckString(const std::string& path, const std::string& img, std::size_t off, int capacity,
                 std::string_view what, std::string& error) {
  const int len = static_cast<unsigned char>(img[off]);
  if (len <= capacity) return true;
  error = "Файл \"" + path + "\": " + std::string(what) + ": длина строки " + std::to_string(len) +
          " больше поля в " + std::to_string(capacity) + " символов, смещение " + std::to_string(off);
  return false;
}

constexpr int kNameCap = 50;  // the 51-byte name fields of the catalogues and the list cells

}  // namespace

std::string GetShortString(const std::string& image, std::size_t offset, int capacity) {
  if (offset >= image.size()) return {};
  std::size_t len = std::min<std::size_t>(static_cast<unsigned char>(image[offset]), std::size_t(capacity));
  len = std::min(len, image.size() - offset - 1);
  return Cp1251ToUtf8(std::string_view(image).substr(offset + 1, len));
}

void PutShortString(std::string& image, std::size_t offset, int capacity, std::string_view utf8) {
  if (offset + std::size_t(capacity) + 1 > image.size()) return;
  std::string bytes = Utf8ToCp1251(utf8);
  if (bytes.size() > std::size_t(capacity)) bytes.resize(std::size_t(capacity));
  image[offset] = static_cast<char>(bytes.size());
  std::memcpy(image.data() + offset + 1, bytes.data(), bytes.size());
}

double Poly10(const PolySet& c, double to, double tc) {
  const long double x = to, y = tc;
  long double s = c[0];
  s += c[1] * x;
  s += c[2] * y;
  s += c[3] * x * x;
  s += c[4] * x * y;
  s += c[5] * y * y;
  s += c[6] * x * x * x;
  s += c[7] * y * x * x;
  s += c[8] * x * y * y;
  s += c[9] * y * y * y;
  return static_cast<double>(s);
}

PolySet FitPoly10(const std::array<double, 10>& to, const std::array<double, 10>& tc,
                  const std::array<double, 10>& y) {
  std::vector<mass> a(10, mass{});
  for (int k = 0; k < 10; ++k) {
    const double x = to[std::size_t(k)], t = tc[std::size_t(k)];
    const double basis[10] = {1, x, t, x * x, x * t, t * t, x * x * x, x * x * t, x * t * t, t * t * t};
    for (int j = 0; j < 10; ++j) a[std::size_t(k)][std::size_t(j)] = basis[j];
    a[std::size_t(k)][10] = y[std::size_t(k)];
  }
  GaussJordan(a, 10, 11);
  PolySet c{};
  for (int j = 0; j < 10; ++j) c[std::size_t(j)] = a[std::size_t(j)][10];
  return c;
}

bool InsideEnvelope(const Envelope& e, double to, double tc) {
  for (int k = 0; k < 6; ++k) {
    const int n = (k + 1) % 6;
    const double a = e.x[std::size_t(n)] - e.x[std::size_t(k)];
    const double b = tc - e.y[std::size_t(k)];
    const double c = to - e.x[std::size_t(k)];
    const double d = e.y[std::size_t(n)] - e.y[std::size_t(k)];
    if (a * b - c * d < 0) return false;
  }
  return true;
}

// --- polynomial files ---

namespace {
std::size_t PolyOffset(int block, int k) {
  return std::size_t(block) * kPolyRecords * kPolyRecordSize + std::size_t(k - 1) * kPolyRecordSize;
}
bool PolyIndexOk(int block, int k) { return block >= 0 && block < kPolyBlocks && k >= 1 && k <= kPolyRecords; }
}  // namespace

CompressorPolyRecord CompressorPolyFile::Record(int block, int k) const {
  CompressorPolyRecord r;
  if (!PolyIndexOk(block, k)) return r;
  const std::size_t o = PolyOffset(block, k);
  r.name = GetShortString(image_, o, kPolyNameCapacity);
  PolySet* sets[4] = {&r.c, &r.cw, &r.ci, &r.mo};
  for (int s = 0; s < 4; ++s)
    for (int j = 0; j < 10; ++j) (*sets[s])[std::size_t(j)] = GetF64(image_, o + 56 + std::size_t(s) * 80 + std::size_t(j) * 8);
  for (int v = 0; v < 6; ++v) {
    r.env.x[std::size_t(v)] = GetF64(image_, o + 376 + std::size_t(v) * 16);
    r.env.y[std::size_t(v)] = GetF64(image_, o + 376 + std::size_t(v) * 16 + 8);
  }
  return r;
}

void CompressorPolyFile::SetRecord(int block, int k, const CompressorPolyRecord& r) {
  if (!PolyIndexOk(block, k)) return;
  const std::size_t o = PolyOffset(block, k);
  PutShortString(image_, o, kPolyNameCapacity, r.name);
  const PolySet* sets[4] = {&r.c, &r.cw, &r.ci, &r.mo};
  for (int s = 0; s < 4; ++s)
    for (int j = 0; j < 10; ++j) PutF64(image_, o + 56 + std::size_t(s) * 80 + std::size_t(j) * 8, (*sets[s])[std::size_t(j)]);
  for (int v = 0; v < 6; ++v) {
    PutF64(image_, o + 376 + std::size_t(v) * 16, r.env.x[std::size_t(v)]);
    PutF64(image_, o + 376 + std::size_t(v) * 16 + 8, r.env.y[std::size_t(v)]);
  }
}

int CompressorPolyFile::Find(int block, const std::string& name) const {
  if (name.empty() || block < 0 || block >= kPolyBlocks) return 0;
  for (int k = 1; k <= kPolyRecords; ++k)
    if (GetShortString(image_, PolyOffset(block, k), kPolyNameCapacity) == name) return k;
  return 0;
}

ReadStatus ReadPolyFile(const std::string& path, CompressorPolyFile& out, std::string& error) {
  std::string img;
  ReadStatus st = ReadFixed(path, kPolyFileSize, img, error);
  if (st != ReadStatus::Ok) return st;
  for (int b = 0; b < kPolyBlocks; ++b)
    for (int k = 1; k <= kPolyRecords; ++k)
      if (!CheckString(path, img, PolyOffset(b, k), kPolyNameCapacity,
                       "блок " + std::to_string(b) + ", запись " + std::to_string(k) + ", имя компрессора", error))
        return ReadStatus::Failed;
  out.image_ = std::move(img);
  return ReadStatus::Ok;
}

// --- 500 x 500 tables ---

double Table500::at(int row, int col) const {
  if (row < 0 || col < 0 || row >= kTableSide || col >= kTableSide) return 0;
  return v_[std::size_t(row) * kTableSide + std::size_t(col)];
}

void Table500::set(int row, int col, double value) {
  if (row < 0 || col < 0 || row >= kTableSide || col >= kTableSide) return;
  v_[std::size_t(row) * kTableSide + std::size_t(col)] = value;
}

std::string Table500::Image() const {
  std::string s(kTableFileSize, '\0');
  std::memcpy(s.data(), v_.data(), kTableFileSize);
  return s;
}

ReadStatus ReadTableFile(const std::string& path, Table500& out, std::string& error) {
  std::string img;
  ReadStatus st = ReadFixed(path, kTableFileSize, img, error);
  if (st != ReadStatus::Ok) return st;
  std::memcpy(out.v_.data(), img.data(), kTableFileSize);
  return ReadStatus::Ok;
}

// --- Comprprop ---
namespace {
constexpr std::size_t kCatPosition = 100 * 51;             // 5100
constexpr std::size_t kCatCount = kCatPosition + 100 * 4;  // 5500
constexpr std::size_t kCatLimits = kCatCount + 4;          // 5504: x1[100], y1[100], ...
std::size_t CatLimit(int vertex, bool y, int i) {
  return kCatLimits + (std::size_t(vertex) * 2 + (y ? 1 : 0)) * 800 + std::size_t(i) * 8;
}
}  // namespace

int Comprprop::Find(const std::string& compressorName) const {
  const int n = std::clamp(count, 0, kCatalogueEntries);
  for (int i = 0; i < n; ++i)
    if (name[std::size_t(i)] == compressorName) return i;
  return -1;
}

ReadStatus ReadCatalogueFile(const std::string& path, Comprprop& out, std::string& error) {
  std::string img;
  ReadStatus st = ReadFixed(path, kComprpropSize, img, error);
  if (st != ReadStatus::Ok) return st;
  for (int i = 0; i < kCatalogueEntries; ++i)
    if (!CheckString(path, img, std::size_t(i) * 51, kNameCap, "имя компрессора " + std::to_string(i + 1), error))
      return ReadStatus::Failed;
  Comprprop c;
  for (int i = 0; i < kCatalogueEntries; ++i) {
    c.name[std::size_t(i)] = GetShortString(img, std::size_t(i) * 51, kNameCap);
    c.position[std::size_t(i)] = GetI32(img, kCatPosition + std::size_t(i) * 4);
    for (int v = 0; v < 6; ++v) {
      c.env[std::size_t(i)].x[std::size_t(v)] = GetF64(img, CatLimit(v, false, i));
      c.env[std::size_t(i)].y[std::size_t(v)] = GetF64(img, CatLimit(v, true, i));
    }
  }
  c.count = GetI32(img, kCatCount);
  c.image = std::move(img);
  out = std::move(c);
  return ReadStatus::Ok;
}

std::string EncodeCatalogue(const Comprprop& c) {
  std::string img = c.image;
  img.resize(kComprpropSize, '\0');
  for (int i = 0; i < kCatalogueEntries; ++i) {
    PutShortString(img, std::size_t(i) * 51, kNameCap, c.name[std::size_t(i)]);
    PutI32(img, kCatPosition + std::size_t(i) * 4, c.position[std::size_t(i)]);
    for (int v = 0; v < 6; ++v) {
      PutF64(img, CatLimit(v, false, i), c.env[std::size_t(i)].x[std::size_t(v)]);
      PutF64(img, CatLimit(v, true, i), c.env[std::size_t(i)].y[std::size_t(v)]);
    }
  }
  PutI32(img, kCatCount, c.count);
  return img;
}

// --- Condenserprop ---
namespace {
constexpr std::size_t kCnCapacity = 100 * 51 + 4;         // 5104 (4 bytes of padding before)
constexpr std::size_t kCnNumfuns = kCnCapacity + 800;     // 5904
constexpr std::size_t kCnFunsCurrent = kCnNumfuns + 400;  // 6304
constexpr std::size_t kCnFunsCap = kCnFunsCurrent + 800;  // 7104
constexpr std::size_t kCnCount = kCnFunsCap + 800;        // 7904
constexpr std::size_t kCnPol = kCnCount + 4;              // 7908 .. 13008
}  // namespace

int Condenserprop::Find(const std::string& condenserName) const {
  const int n = std::clamp(count, 0, kCondenserEntries);
  for (int i = 0; i < n; ++i)
    if (name[std::size_t(i)] == condenserName) return i;
  return -1;
}

ReadStatus ReadCondenserFile(const std::string& path, Condenserprop& out, std::string& error) {
  std::string img;
  ReadStatus st = ReadFixed(path, kCondenserpropSize, img, error);
  if (st != ReadStatus::Ok) return st;
  for (int i = 0; i < kCondenserEntries; ++i) {
    if (!CheckString(path, img, std::size_t(i) * 51, kNameCap, "имя конденсатора " + std::to_string(i + 1), error) ||
        !CheckString(path, img, kCnPol + std::size_t(i) * 51, kNameCap, "обозначение конденсатора " + std::to_string(i + 1), error))
      return ReadStatus::Failed;
  }
  Condenserprop c;
  for (int i = 0; i < kCondenserEntries; ++i) {
    const std::size_t si = std::size_t(i);
    c.name[si] = GetShortString(img, si * 51, kNameCap);
    c.capacity[si] = GetF64(img, kCnCapacity + si * 8);
    c.Numfuns[si] = GetI32(img, kCnNumfuns + si * 4);
    c.FunsCurrent[si] = GetF64(img, kCnFunsCurrent + si * 8);
    c.FunsCap[si] = GetF64(img, kCnFunsCap + si * 8);
    c.pol[si] = GetShortString(img, kCnPol + si * 51, kNameCap);
  }
  c.count = GetI32(img, kCnCount);
  c.image = std::move(img);
  out = std::move(c);
  return ReadStatus::Ok;
}

std::string EncodeCondensers(const Condenserprop& c) {
  std::string img = c.image;
  img.resize(kCondenserpropSize, '\0');
  for (int i = 0; i < kCondenserEntries; ++i) {
    const std::size_t si = std::size_t(i);
    PutShortString(img, si * 51, kNameCap, c.name[si]);
    PutF64(img, kCnCapacity + si * 8, c.capacity[si]);
    PutI32(img, kCnNumfuns + si * 4, c.Numfuns[si]);
    PutF64(img, kCnFunsCurrent + si * 8, c.FunsCurrent[si]);
    PutF64(img, kCnFunsCap + si * 8, c.FunsCap[si]);
    PutShortString(img, kCnPol + si * 51, kNameCap, c.pol[si]);
  }
  PutI32(img, kCnCount, c.count);
  return img;
}

// --- unit lists ---

namespace {
std::size_t CellOffset(int col, int row) {
  return std::size_t(col) * kListRows * kListCellSize + std::size_t(row) * kListCellSize;
}
bool CellOk(int col, int row) { return col >= 0 && col < kListColumns && row >= 0 && row < kListRows; }
}  // namespace

std::string UnitListFile::Cell(int col, int row) const {
  return CellOk(col, row) ? GetShortString(image_, CellOffset(col, row), kNameCap) : std::string();
}

void UnitListFile::SetCell(int col, int row, const std::string& text) {
  if (CellOk(col, row)) PutShortString(image_, CellOffset(col, row), kNameCap, text);
}

ReadStatus ReadUnitListFile(const std::string& path, UnitListFile& out, std::string& error) {
  std::string img;
  ReadStatus st = ReadFixed(path, kUnitListFileSize, img, error);
  if (st != ReadStatus::Ok) return st;
  for (int c = 0; c < kListColumns; ++c)
    for (int r = 0; r < kListRows; ++r)
      if (!CheckString(path, img, CellOffset(c, r), kNameCap,
                       "столбец " + std::to_string(c) + ", строка " + std::to_string(r), error))
        return ReadStatus::Failed;
  out.image_ = std::move(img);
  return ReadStatus::Ok;
}

}  // namespace coolsel
