// The zip container of the workbooks (properties/Xlsx.h) through libzip, built as the module
// "coolsel-zip" (see XlsxZip.h).
#include "properties/XlsxZip.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "numerics/LazyModule.h"
#include "properties/Xlsx.h"

namespace coolsel {

namespace {

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;
using ZipFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

// What a libzip error means for a reader of the file.
std::string ZipWhy(zip_error_t* e) {
  switch (zip_error_code_zip(e)) {
    case ZIP_ER_NOZIP: return "это не zip-архив или его оглавление повреждено";
    case ZIP_ER_MULTIDISK: return "многотомные архивы не поддерживаются";
    case ZIP_ER_INCONS: return "архив поврежден (оглавление не сходится с данными)";
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_EOF: return "данные обрываются";
    case ZIP_ER_CRC: return "контрольная сумма не совпадает";
    case ZIP_ER_ZLIB:
#ifdef ZIP_ER_COMPRESSED_DATA
    case ZIP_ER_COMPRESSED_DATA:
#endif
      return "сжатые данные повреждены";
    case ZIP_ER_COMPNOTSUPP: return "метод сжатия не поддерживается";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return "зашифрована";
    case ZIP_ER_MEMORY: return "не хватает памяти";
    default: return std::string("архив не читается (") + zip_error_strerror(e) + ")";
  }
}

// Opens the archive over the caller's bytes, which must outlive it. Null with a message when
// it is not a readable zip or holds more parts than a workbook can.
Zip OpenZip(std::string_view bytes, std::string& why) {
  if (bytes.size() < 22) {  // shorter than the archive's closing record alone
    why = "это не zip-архив (файл слишком короткий)";
    return nullptr;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  // The consistency check compares every local header with the directory before any part is read.
  zip_t* z = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!z) {
    why = ZipWhy(&error);
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return nullptr;
  }
  zip_error_fini(&error);
  Zip zip(z);
  const zip_int64_t count = zip_get_num_entries(z, 0);
  if (count < 0 || uint64_t(count) > kMaxXlsxParts) {
    why = "в архиве слишком много частей (" + std::to_string(count) + ")";
    return nullptr;
  }
  return zip;
}

// Unpacks one part whole. The sizes the directory declares are checked before anything is
// allocated; libzip verifies the CRC when the read reaches the end of the part, so the read
// always goes one byte past the declared size. A part larger than `limit` (what is left of the
// read's budget) is refused before anything is unpacked.
bool ReadPart(zip_t* zip, zip_uint64_t index, const std::string& name, std::size_t limit, std::string& out,
              std::string& error) {
  out.clear();
  const std::string what = "часть \"" + name + "\": ";
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip, index, 0, &st) != 0) {
    error = what + ZipWhy(zip_get_error(zip));
    return false;
  }
  constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
  if ((st.valid & kNeeded) != kNeeded) {
    error = what + "в оглавлении нет ее размеров";
    return false;
  }
  if (st.encryption_method != ZIP_EM_NONE) {
    error = what + "зашифрована";
    return false;
  }
  if (st.size > std::min<zip_uint64_t>(kMaxXlsxPartSize, limit)) {
    error = what + "слишком велика (" + std::to_string(st.size) + " байт)";
    return false;
  }
  if (st.comp_method == ZIP_CM_STORE) {
    if (st.comp_size != st.size) {
      error = what + "размеры не совпадают";
      return false;
    }
  } else if (st.comp_method == ZIP_CM_DEFLATE) {
    // DEFLATE cannot expand a byte into more than 258 * 4 bytes; a declared size beyond that
    // is a damaged header, refused before anything is allocated.
    if (st.size > st.comp_size * 1032 + 1032) {
      error = what + "объявленный размер невозможен";
      return false;
    }
  } else {
    error = what + "метод сжатия " + std::to_string(st.comp_method) + " не поддерживается";
    return false;
  }
  ZipFile file(zip_fopen_index(zip, index, 0));
  if (!file) {
    error = what + ZipWhy(zip_get_error(zip));
    return false;
  }
  out.resize(std::size_t(st.size));
  std::size_t got = 0;
  for (;;) {
    char probe;
    const bool tail = got == out.size();
    const zip_int64_t n = tail ? zip_fread(file.get(), &probe, 1) : zip_fread(file.get(), out.data() + got, out.size() - got);
    if (n < 0) {
      // At the end of a part libzip compares what came out with the directory's size and CRC.
      zip_error_t* e = zip_file_get_error(file.get());
      error = what + (zip_error_code_zip(e) == ZIP_ER_INCONS ? "распакованный размер не совпадает с объявленным" : ZipWhy(e));
      out.clear();
      return false;
    }
    if (n == 0) break;
    if (tail) {
      error = what + "данных больше объявленного размера";
      out.clear();
      return false;
    }
    got += std::size_t(n);
  }
  if (got != out.size()) {
    error = what + "распакованный размер не совпадает с объявленным";
    out.clear();
    return false;
  }
  return true;
}

class LibzipArchive final : public XlsxZip {
 public:
  explicit LibzipArchive(Zip zip) : zip_(std::move(zip)) {}
  long long Locate(const std::string& name) override { return zip_name_locate(zip_.get(), name.c_str(), 0); }
  bool ReadPart(long long index, const std::string& name, std::size_t limit, std::string& out,
                std::string& error) override {
    return coolsel::ReadPart(zip_.get(), zip_uint64_t(index), name, limit, out, error);
  }

 private:
  Zip zip_;
};

}  // namespace

}  // namespace coolsel

COOLSEL_MODULE_ENTRY coolsel::XlsxZip* coolsel_xlsx_zip_open(std::string_view bytes, std::string& why) {
  coolsel::Zip zip = coolsel::OpenZip(bytes, why);
  return zip ? new coolsel::LibzipArchive(std::move(zip)) : nullptr;
}
