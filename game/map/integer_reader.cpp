// Reading the world files' numbers.
#include "game/map/integer_reader.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "engine/system/el_system.h"

IntegerReader::IntegerReader(const char* name) {
    std::string problem;
    opened_ = elSystem::ReadTextFile(name, &text_, &problem) != 0;
    // One line per world file that gives nothing, so that a game started from the wrong folder
    // says where it looked.
    if (!opened_) std::fprintf(stderr, "milterra: world file %s %s\n", name, problem.c_str());
}

bool IntegerReader::Next(int32_t* value, std::string_view* token) {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    if (p >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[p]))) return false;
    long long v = 0;
    for (; p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p])); ++p)
        if (v <= INT_MAX) v = v * 10 + (text_[p] - '0');  // huge numbers saturate
    if (token) *token = std::string_view(text_).substr(pos_, p - pos_);
    pos_ = p;
    if (negative) v = -v;
    *value = static_cast<int32_t>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    return true;
}
