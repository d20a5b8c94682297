#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// A fresh empty folder under the system's temporary folder for one test,
// removed with everything in it when the test is done.
class TempFolder {
  public:
    // `purpose` goes into the folder's name, so a leftover says whose it is.
    explicit TempFolder(const std::string& purpose = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the folder (the file need not exist).
    std::filesystem::path File(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace test_support
