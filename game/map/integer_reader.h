// The world files' number reader: whitespace-separated decimal integers, read the way "%d" reads
// them. A file that ends early or holds something else stops the reading there: the values not
// read keep what they were.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class IntegerReader {
  public:
    // Reads the whole file; one stderr line if it gives nothing.
    explicit IntegerReader(const char* name);
    bool Opened() const { return opened_; }

    // The next value; `token` (optional) gets its text as written in the file.
    bool Next(int32_t* value, std::string_view* token = nullptr);

  private:
    bool opened_ = false;
    std::string text_;
    size_t pos_ = 0;
};
