// A small JSON text builder: objects, arrays, numbers that read back exactly.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

class JsonWriter {
  public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(const char* name) {
        Separate();
        out_ += '"';
        out_ += name;
        out_ += "\":";
        afterKey_ = true;
    }
    void Value(int64_t v) {
        Separate();
        out_ += std::to_string(v);
    }
    void Value(float v) { Real(v, "%.9g"); }
    void Value(double v) { Real(v, "%.17g"); }
    template <typename T>
    void Field(const char* name, T v) {
        Key(name);
        if constexpr (std::is_floating_point_v<T>)
            Value(v);
        else
            Value(static_cast<int64_t>(v));
    }
    template <typename T, size_t N>
    void Field(const char* name, const T (&values)[N]) {
        Key(name);
        BeginArray();
        for (const T& v : values) {
            if constexpr (std::is_floating_point_v<T>)
                Value(v);
            else
                Value(static_cast<int64_t>(v));
        }
        EndArray();
    }
    const std::string& Text() const { return out_; }

  private:
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!out_.empty() && out_.back() != '{' && out_.back() != '[') out_ += ',';
    }
    void Open(char c) {
        Separate();
        out_ += c;
    }
    void Close(char c) { out_ += c; }
    void Real(double v, const char* format) {
        Separate();
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, format, v);
        out_ += buffer;
    }
    std::string out_;
    bool afterKey_ = false;
};
