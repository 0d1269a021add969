// Works in another folder for the time it lives: the program's files are
// named without a folder, so a command goes where its files are.
#pragma once

#include <filesystem>
#include <system_error>

namespace matgame {

class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) {
    std::error_code error;
    old_ = std::filesystem::current_path(error);
    if (error)
      return;
    std::filesystem::current_path(folder.empty() ? "." : folder, error);
    entered_ = !error;
  }
  ~InFolder() {
    std::error_code ignored;
    if (entered_)
      std::filesystem::current_path(old_, ignored);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

  bool entered() const { return entered_; }

 private:
  std::filesystem::path old_;
  bool entered_ = false;
};

}  // namespace matgame
