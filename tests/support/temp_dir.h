// A fresh folder per test, removed afterwards; optionally the current
// directory while the test runs. Environment variables set for one test.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace testsupport {

struct TempDir {
  std::filesystem::path path;
  std::filesystem::path previous;

  // Named sidecar-test- and six random letters or digits, made only where
  // no entry of that name was, and open to its owner alone.
  TempDir() {
    static constexpr char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = "sidecar-test-";
      for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
      path = base / name;
      std::error_code ec;
      if (std::filesystem::create_directory(path, ec)) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        return;
      }
      if (ec) return;
    }
  }
  ~TempDir() {
    if (!previous.empty()) std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
#ifdef _WIN32
    // A read-only file cannot be removed on Windows.
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                   ec);
    ec.clear();
#endif
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Makes the folder the current directory until the test ends.
  void Enter() {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  std::filesystem::path operator/(const std::string& rel) const { return path / rel; }
  // The host's form: "/tmp/sidecar-test-x" on Linux, "C:\...\sidecar-test-x"
  // on Windows, as DOSDRIVE_x takes it.
  std::string str() const { return path.string(); }
};

#ifdef _WIN32
inline std::wstring WideFromUtf8(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                              static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return wide;
}
#endif

// Sets an environment variable for one test, restoring it afterwards. On
// Windows both the C runtime's copy and the process's own (which
// GetEnvironmentVariableW reads) change; values are UTF-8 texts. The C
// runtime holds no empty value: there an empty one is unset.
struct ScopedEnv {
  std::string name;
  bool had = false;
#ifdef _WIN32
  std::wstring wideName;
  std::wstring old;
#else
  std::string old;
#endif
  ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
#ifdef _WIN32
    wideName = WideFromUtf8(name);
    DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size > 0) {
      old.resize(size);
      old.resize(GetEnvironmentVariableW(wideName.c_str(), old.data(), size));
      had = true;
    } else {
      had = GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    }
    if (value != nullptr)
      Set(WideFromUtf8(value).c_str());
    else
      Set(nullptr);
#else
    if (const char* v = std::getenv(name.c_str())) {
      had = true;
      old = v;
    }
    if (value != nullptr)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
#endif
  }
  ScopedEnv(std::string n, const std::string& value) : ScopedEnv(std::move(n), value.c_str()) {}
  ~ScopedEnv() {
#ifdef _WIN32
    Set(had ? old.c_str() : nullptr);
#else
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
#endif
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

#ifdef _WIN32
 private:
  void Set(const wchar_t* value) const {
    _wputenv_s(wideName.c_str(), value != nullptr ? value : L"");
    SetEnvironmentVariableW(wideName.c_str(), value);
  }
#endif
};

}  // namespace testsupport
