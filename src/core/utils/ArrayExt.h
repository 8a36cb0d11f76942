#pragma once
// Array helpers: a shuffled copy and a copied slice.

#include "platform/engine/scene/Random.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Zarvo::Core::Utils {

class ArrayExt {
public:
    // A new array of the same elements in random order: each element draws a key from a
    // generator seeded with the clock, and the elements are stably sorted by key.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& array) {
        const auto now = std::chrono::system_clock::now().time_since_epoch().count();
        Engine::RandomGenerator random(static_cast<std::uint32_t>(now));
        std::vector<std::pair<std::uint32_t, std::size_t>> keyed;
        keyed.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) keyed.emplace_back(random.NextUInt(), i);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(array.size());
        for (const auto& [key, index] : keyed) out.push_back(array[index]);
        return out;
    }

    // `length` elements of `data` from `index` on; empty when that range is not all inside.
    template <class T>
    static std::optional<std::vector<T>> SubArray(const std::vector<T>& data, std::size_t index, std::size_t length) {
        if (index > data.size() || length > data.size() - index) return std::nullopt;
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(index);
        return std::vector<T>(first, first + static_cast<std::ptrdiff_t>(length));
    }
};

}  // namespace Zarvo::Core::Utils
