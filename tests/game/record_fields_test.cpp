// Each record's field list names every field once, in declaration order: a field added to a
// record but not to its list (or listed twice) leaves a hole or an overlap in the record's bytes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "game/enemies/dragon.h"
#include "game/enemies/shots.h"
#include "game/enemies/stationary.h"
#include "game/enemies/walkers.h"
#include "game/player/damenzu.h"
#include "game/player/items.h"
#include "game/player/player.h"
#include "game/rooms/room_state.h"

namespace {

struct Listed {
    std::string name;
    size_t offset, size, align;
};

template <class Record>
std::vector<Listed> ListOf(Record& r) {
    std::vector<Listed> out;
    const auto* base = reinterpret_cast<const unsigned char*>(&r);
    fields(r, [&](FieldName name, auto& value) {
        using Value = std::remove_reference_t<decltype(value)>;
        const auto* at = reinterpret_cast<const unsigned char*>(&value);
        out.push_back({name.text, static_cast<size_t>(at - base), sizeof(Value),
                       alignof(std::remove_all_extents_t<Value>)});
    });
    return out;
}

size_t AlignUp(size_t n, size_t align) {
    return (n + align - 1) / align * align;
}

// Every field starts where the one before it ends (after the padding its alignment needs), and
// the last one ends where the record does.
template <class Record>
void ExpectEveryFieldListedOnce(const char* record) {
    SCOPED_TRACE(record);
    static Record r{};
    const std::vector<Listed> list = ListOf(r);
    ASSERT_FALSE(list.empty());
    std::set<std::string> names;
    size_t end = 0;
    for (const Listed& f : list) {
        if (!names.insert(f.name).second) {
            ADD_FAILURE() << f.name << " listed twice";
            continue;
        }
        EXPECT_EQ(f.offset, AlignUp(end, f.align)) << "before " << f.name;
        end = f.offset + f.size;
    }
    EXPECT_EQ(AlignUp(end, alignof(Record)), sizeof(Record)) << "after " << list.back().name;
}

TEST(RecordFieldsTest, EveryRecordListsEachOfItsFieldsOnceInOrder) {
    ExpectEveryFieldListedOnce<Player>("Player");
    ExpectEveryFieldListedOnce<Damenzu>("Damenzu");
    ExpectEveryFieldListedOnce<Item>("Item");
    ExpectEveryFieldListedOnce<Shot>("Shot");
    ExpectEveryFieldListedOnce<Walker>("Walker");
    ExpectEveryFieldListedOnce<Archer>("Archer");
    ExpectEveryFieldListedOnce<Sentry>("Sentry");
    ExpectEveryFieldListedOnce<Dragon>("Dragon");
    ExpectEveryFieldListedOnce<RoomState>("RoomState");
}

// The check itself: a list that leaves out a field, or names one twice, is caught.
struct Sample {
    int32_t a;
    uint8_t flag;
    float b[2];
    double c;
};

template <class Visit>
void fields(Sample& s, Visit&& v) {
    v("a", s.a);
    v("flag", s.flag);
    v("b", s.b);
    v("c", s.c);
}

struct Missing : Sample {};
template <class Visit>
void fields(Missing& s, Visit&& v) {
    v("a", s.a);
    v("b", s.b);
    v("c", s.c);
}

struct MissingLast : Sample {};
template <class Visit>
void fields(MissingLast& s, Visit&& v) {
    v("a", s.a);
    v("flag", s.flag);
    v("b", s.b);
}

struct Twice : Sample {};
template <class Visit>
void fields(Twice& s, Visit&& v) {
    v("a", s.a);
    v("flag", s.flag);
    v("flag", s.flag);
    v("b", s.b);
    v("c", s.c);
}

TEST(RecordFieldsTest, TheCheckFindsAMissingOrDoubledField) {
    ExpectEveryFieldListedOnce<Sample>("Sample");
    EXPECT_NONFATAL_FAILURE(ExpectEveryFieldListedOnce<Missing>("Missing"), "before b");
    EXPECT_NONFATAL_FAILURE(ExpectEveryFieldListedOnce<MissingLast>("MissingLast"), "after b");
    EXPECT_NONFATAL_FAILURE(ExpectEveryFieldListedOnce<Twice>("Twice"), "flag listed twice");
}

}  // namespace
