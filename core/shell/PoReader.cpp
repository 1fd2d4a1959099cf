// libgettextpo reads the catalogue (module "coolsel-po", see PoReader.h).
#include "shell/PoReader.h"

#include <gettext-po.h>

#include <csetjmp>
#include <cstdio>

#include "numerics/LazyModule.h"

namespace {

// The library's handler has no user argument and must not return on a fatal error: the one read
// in progress on this thread keeps its first complaint and its way back here.
struct ReadState {
  std::string first;
  std::jmp_buf back;
};
thread_local ReadState* current = nullptr;

void Note(int severity, const char* filename, size_t lineno, const char* text) {
  if (severity != PO_SEVERITY_WARNING && current->first.empty()) {
    current->first = (filename ? std::string(filename) : std::string("?"));
    if (lineno != size_t(-1)) current->first += ":" + std::to_string(lineno);
    current->first += ": " + std::string(text ? text : "");
    while (!current->first.empty() && current->first.back() == '\n') current->first.pop_back();
  }
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(current->back, 1);
}

void XError(int severity, po_message_t, const char* filename, size_t lineno, size_t, int, const char* text) {
  Note(severity, filename, lineno, text);
}

void XError2(int severity, po_message_t, const char* filename1, size_t lineno1, size_t, int, const char* text1,
             po_message_t, const char*, size_t, size_t, int, const char*) {
  Note(severity, filename1, lineno1, text1);
}

}  // namespace

COOLSEL_MODULE_ENTRY bool coolsel_po_read(const std::string& path,
                                          std::vector<std::pair<std::string, std::string>>& entries,
                                          std::string& error) {
  // The library reports a missing file in its own words; ours names the catalogue.
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
  } else {
    error = "catalogue \"" + path + "\" cannot be read";
    return false;
  }
  ReadState state;
  current = &state;
  static const po_xerror_handler handler{XError, XError2};
  po_file_t file = nullptr;
  if (setjmp(state.back) == 0) file = po_file_read(path.c_str(), &handler);
  current = nullptr;
  if (!file || !state.first.empty()) {
    if (file) po_file_free(file);
    error = "catalogue \"" + path + "\": " + (state.first.empty() ? std::string("not a .po file") : state.first);
    return false;
  }
  po_message_iterator_t it = po_message_iterator(file, nullptr);
  while (po_message_t m = po_next_message(it)) {
    const char* id = po_message_msgid(m);
    const char* str = po_message_msgstr(m);
    if (!id || !*id || po_message_is_obsolete(m) || po_message_is_fuzzy(m) || po_message_msgid_plural(m)) continue;
    entries.emplace_back(id, str ? str : "");
  }
  po_message_iterator_free(it);
  po_file_free(file);
  return true;
}
