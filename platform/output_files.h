// Files the programs write: pictures, sounds and traces written whole, and a recording that grows
// while the program runs.
//
// A file written whole appears under its name only once it is complete: it is written under a
// temporary name in the same folder and renamed into place, so a program killed meanwhile leaves
// no half file there (at most a hidden temporary one). A device or a pipe at the name (/dev/null,
// a process's standard output) is written into directly. A symbolic link at the name is followed
// to the file it names, except in a shared folder: one that every user may write to and that is
// sticky, as /tmp. There a link at the name is never followed, and a file of another user there
// is never written into or replaced; both are refused.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace os {

// Whether an existing file of that name is replaced, or kept (the write then fails with EEXIST).
enum class ExistingFile { Replace, Keep };

// The refusals of a shared folder, reported beside errno values (which are positive).
constexpr int kLinkInSharedFolder = -1;
constexpr int kOthersFileInSharedFolder = -2;
// What an errno value or a refusal means, for messages.
std::string OutputErrorText(int error);

// One file written whole through a stream.
class WholeFileWriter {
  public:
    WholeFileWriter() = default;
    ~WholeFileWriter();  // a file never committed is removed, as by Abandon
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Starts the file for `path`; false with `error` (optional) set when it cannot be made.
    bool Open(const std::string& path, ExistingFile existing, int* error);
    // Where the file's bytes go until Commit; null when not open.
    FILE* stream() const { return stream_; }
    // Puts the complete file in place under its name. False with `error` when writing or
    // renaming failed; what was written is then removed (a device at the name keeps what it took).
    bool Commit(int* error);
    // Forgets what was written so far and leaves the name as it was.
    void Abandon();

  private:
    FILE* stream_ = nullptr;
    std::string path_;       // the name the file is for
    std::string temporary_;  // where it is written meanwhile; empty when written in place
    ExistingFile existing_ = ExistingFile::Replace;
};

// `size` bytes as the whole file `path`, as WholeFileWriter writes it.
bool WriteWholeFile(const std::string& path, const void* bytes, size_t size, ExistingFile existing,
                    int* error);

// Opens `path` for a file that grows while the program runs and must hold, whatever ends the
// program, every line written so far: it is written in place, not through a temporary name, and
// emptied when it exists. The shared-folder rules above hold. Returns the descriptor, or -1 with
// `error` set.
int OpenGrowingFile(const std::string& path, int* error);

}  // namespace os
