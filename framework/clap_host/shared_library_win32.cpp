#include <windows.h>

#include <string>

#include "framework/clap_host/shared_library.h"

namespace clap_hosting {
namespace {

// The system's message for `code`, in UTF-8, without its trailing line break.
std::string system_message(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (length > 0) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                          nullptr, nullptr);
    message.resize(static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), bytes, nullptr,
                        nullptr);
  }
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message.empty() ? "error " + std::to_string(code) : message;
}

// "<path>: <message>", the message's "%1" (the file, in the system's texts) named too, as the
// POSIX loader's messages name the file.
std::string in_the_files_words(std::string message, const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  const std::string file(utf8.begin(), utf8.end());
  const std::u8string name8 = path.filename().u8string();
  const std::string name(name8.begin(), name8.end());
  for (std::size_t at = message.find("%1"); at != std::string::npos;
       at = message.find("%1", at + name.size())) {
    message.replace(at, 2, name);
  }
  return file + ": " + message;
}

}  // namespace

// The plug-in's own folder is searched for what it imports, as hosts do, and a file that cannot
// be loaded never raises the system's error box in front of the user.
Result<void*> load_shared_library(const std::filesystem::path& path) {
  DWORD previous_mode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_mode);
  HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD error = GetLastError();
  SetThreadErrorMode(previous_mode, nullptr);
  if (library == nullptr) return Failure{in_the_files_words(system_message(error), path)};
  return static_cast<void*>(library);
}

void* find_symbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void unload_shared_library(void* library) {
  FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace clap_hosting
