#pragma once
// BoundedList<T, N>: a list field that holds at most N items, for lists whose user has a fixed
// capacity (the terrain shader's layer count, for instance). Scene files and field sets that
// give more are refused with the field's path, rather than cut short later.

#include <cstddef>
#include <vector>

namespace platform {

template <class T, std::size_t N>
class BoundedList : public std::vector<T> {
public:
    static constexpr std::size_t kMaxItems = N;
    using std::vector<T>::vector;
    BoundedList() = default;
    BoundedList(std::vector<T> items) : std::vector<T>(std::move(items)) {}
};

}  // namespace platform
