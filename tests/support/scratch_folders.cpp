#include "tests/support/scratch_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Removes a folder and everything in it; a folder already gone is no fault.
void RemoveAll(const std::string& path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    EXPECT_FALSE(error) << path << ": " << error.message();
}

}  // namespace

FolderBesideProgram::FolderBesideProgram(std::string name) : name_(std::move(name)) {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || name_.empty() || name_.find('/') != std::string::npos) {
        ADD_FAILURE() << "no folder \"" << name_ << "\" beside the program";
        return;  // path_ stays empty: nothing is written or removed
    }
    path_ = (program.parent_path() / name_).string();
    std::filesystem::create_directory(path_, error);
    EXPECT_FALSE(error) << path_ << ": " << error.message();
}

FolderBesideProgram::~FolderBesideProgram() {
    if (!path_.empty()) RemoveAll(path_);
}

void FolderBesideProgram::Write(const std::string& file, const void* bytes, size_t size) const {
    FILE* f = path_.empty() ? nullptr : std::fopen(PathOf(file).c_str(), "wb");
    ASSERT_NE(f, nullptr) << PathOf(file);
    EXPECT_EQ(size ? std::fwrite(bytes, 1, size, f) : 0, size) << PathOf(file);
    std::fclose(f);
}

void FolderBesideProgram::MakeFolder(const std::string& folder) const {
    ASSERT_FALSE(path_.empty());
    std::error_code error;
    std::filesystem::create_directory(PathOf(folder), error);
    EXPECT_FALSE(error) << PathOf(folder) << ": " << error.message();
}

WorkingFolder::WorkingFolder() {
    char name[] = "/tmp/milterra-test-XXXXXX";
    char previous[4096];
    if (!mkdtemp(name)) {
        ADD_FAILURE() << "no folder under /tmp";
        return;
    }
    path_ = name;
    if (!getcwd(previous, sizeof previous)) {
        ADD_FAILURE() << "no working directory to come back to";
        return;
    }
    previous_ = previous;
    entered_ = chdir(name) == 0;
    EXPECT_TRUE(entered_) << name;
}

WorkingFolder::~WorkingFolder() {
    if (entered_) {
        EXPECT_EQ(chdir(previous_.c_str()), 0) << previous_;
    }
    if (!path_.empty()) RemoveAll(path_);
}
