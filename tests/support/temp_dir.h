// A fresh folder per test, removed afterwards; optionally the current
// directory while the test runs.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

struct TempDir {
  std::filesystem::path path;
  std::filesystem::path previous;

  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sidecar-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path = made != nullptr ? std::filesystem::path(made) : std::filesystem::path(pattern);
  }
  ~TempDir() {
    if (!previous.empty()) std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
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
  std::string str() const { return path.string(); }
};

// Sets an environment variable for one test, restoring it afterwards.
struct ScopedEnv {
  std::string name;
  bool had = false;
  std::string old;
  ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
    if (const char* v = std::getenv(name.c_str())) {
      had = true;
      old = v;
    }
    if (value != nullptr)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }
  ScopedEnv(std::string n, const std::string& value) : ScopedEnv(std::move(n), value.c_str()) {}
  ~ScopedEnv() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
};

}  // namespace testsupport
