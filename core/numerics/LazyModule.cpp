#include "numerics/LazyModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace coolsel {

std::string LazyModulePath(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path folder = ec ? std::filesystem::path(".") : exe.parent_path();
  const std::filesystem::path beside = folder / (name + ".so");
  // A build keeps its modules beside the programs; an installed program finds them in
  // <prefix>/lib/coolsel beside <prefix>/bin.
  if (std::filesystem::exists(beside, ec)) return beside.string();
  const std::filesystem::path installed = folder.parent_path() / "lib" / "coolsel" / (name + ".so");
  return std::filesystem::exists(installed, ec) ? installed.string() : beside.string();
}

void* LazyModuleSymbol(const std::string& name, const char* symbol, std::string& error) {
  const std::string path = LazyModulePath(name);
  // RTLD_LOCAL: a module's libraries never serve symbols to the rest of the program.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    error = "не загружается модуль программы \"" + path + "\": " + (why ? why : "причина неизвестна");
    return nullptr;
  }
  ::dlerror();
  void* address = ::dlsym(handle, symbol);
  if (!address) {
    error = "в модуле программы \"" + path + "\" нет функции " + symbol;
    ::dlclose(handle);  // drops only this call's count
    return nullptr;
  }
  return address;
}

}  // namespace coolsel
