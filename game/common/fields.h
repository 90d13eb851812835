// How the game's records and state groups name their fields. Each record has one `fields`
// function beside its declaration that hands every field, in declaration order and under its own
// name, to a visitor `v(FieldName, value&)`; the frame trace and any dump are written against
// these lists, so a field added to a record is one line in its list.
#pragma once

// A field's name, and whether the frame trace shows it.
struct FieldName {
    // Implicit, so that a list reads v("hp", p.hp).
    constexpr FieldName(const char* name) : text(name) {}
    const char* text;
    bool traced = true;
};

// A field kept in the state but left out of the frame trace.
constexpr FieldName untraced(const char* name) {
    FieldName n(name);
    n.traced = false;
    return n;
}
