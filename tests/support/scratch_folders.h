// Folders of a test's own, made when the object is and removed with all they hold when it goes:
// one beside the program, where the engine looks for the files it is named, and one under /tmp
// that is the working directory meanwhile.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class FolderBesideProgram {
  public:
    // `name`: one folder name, no separator.
    explicit FolderBesideProgram(std::string name);
    ~FolderBesideProgram();
    FolderBesideProgram(const FolderBesideProgram&) = delete;
    FolderBesideProgram& operator=(const FolderBesideProgram&) = delete;

    const std::string& name() const { return name_; }
    // The Unix path of the folder, and of a file or folder in it.
    const std::string& path() const { return path_; }
    std::string PathOf(const std::string& file) const { return path_ + "/" + file; }
    // Writes a file, or makes a folder, in it; a failure fails the test.
    void Write(const std::string& file, const void* bytes, size_t size) const;
    void Write(const std::string& file, const std::string& bytes) const {
        Write(file, bytes.data(), bytes.size());
    }
    void Write(const std::string& file, const std::vector<uint8_t>& bytes) const {
        Write(file, bytes.data(), bytes.size());
    }
    void MakeFolder(const std::string& folder) const;

  private:
    std::string name_, path_;
};

class WorkingFolder {
  public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // False when the folder could not be made or entered (the test has failed then).
    bool entered() const { return entered_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_, previous_;
    bool entered_ = false;
};
