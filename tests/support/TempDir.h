#pragma once
// A fresh folder under the system temp folder, removed with its contents; for tests and
// benchmarks that need a save folder of their own.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fg::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "fg") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& str() const { return path_; }

private:
    std::string path_;
};

}  // namespace fg::test
