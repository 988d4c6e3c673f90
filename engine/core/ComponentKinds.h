#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class Component;

// Answers "is this component a T?" for the lookups (getComponent and the hierarchy searches) without a
// dynamic_cast per component: each component class gets a small number when its first instance is added to
// an object, and each asked-for type keeps a row of answers by class number, worked out once per pair.
class ComponentKinds {
public:
    // The number of a component's own (most derived) class.
    int classOf(const std::type_info& type);

    // The cached answers for one asked-for type; rows stay where they are for the world's life.
    struct Row {
        std::vector<std::int8_t> answers;  // by class number: -1 not known yet, 0 no, 1 yes
    };
    Row& rowFor(const std::type_info& asked) { return rows_[&asked]; }

    // Whether c is a T, from the row (filling it the first time this class is asked).
    template <class T>
    static bool is(Row& row, Component& c, int classNumber);

private:
    std::unordered_map<const std::type_info*, int> classes_;
    std::unordered_map<const std::type_info*, Row> rows_;
};

template <class T>
bool ComponentKinds::is(Row& row, Component& c, int classNumber) {
    auto index = static_cast<std::size_t>(classNumber);
    if (index >= row.answers.size()) row.answers.resize(index + 1, -1);
    std::int8_t& answer = row.answers[index];
    if (answer < 0) answer = dynamic_cast<T*>(&c) ? 1 : 0;
    return answer == 1;
}
