#pragma once

#include <string>
#include <string_view>

namespace vosa::test {

// The piece that many times over, as the pages and notes that stress a parser or a layout are made.
inline std::string repeated(std::string_view piece, std::size_t times) {
    std::string all;
    all.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        all += piece;
    return all;
}

} // namespace vosa::test
