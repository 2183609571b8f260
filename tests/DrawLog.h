#pragma once
// Reads the draws of one state-file frame written with --draws.

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

namespace orvanta::test {

// Source left, top, right, bottom, then target left, top, right, bottom.
using Draw = std::array<int, 8>;

// The draws from one picture ("images/menu.bmp", or "text" for system-font text), in order.
inline std::vector<Draw> DrawsOf(const nlohmann::json& frame, const std::string& picture) {
    std::vector<Draw> draws;
    for (const auto& d : frame.at("draws")) {
        if (d[0] != picture) continue;
        Draw r;
        for (std::size_t i = 0; i < r.size(); ++i) r[i] = d[i + 1].get<int>();
        draws.push_back(r);
    }
    return draws;
}

inline std::vector<std::string> SoundsOf(const nlohmann::json& frame) {
    return frame.at("sounds").get<std::vector<std::string>>();
}

}  // namespace orvanta::test
