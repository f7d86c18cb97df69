// Compile-time checks for tables indexed by an enum: one row a value, in the enum's order.
#pragma once

#include <cstddef>

// True when row i of `table` names the i-th value in its `key` column, so that a row left out or
// moved fails the build instead of shifting every row after it.
template <class Row, std::size_t N, class Key>
constexpr bool rowsInEnumOrder(const Row (&table)[N], Key Row::*key) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(table[i].*key) != i) return false;
    return true;
}
