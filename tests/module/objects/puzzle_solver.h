// Breadth-first search over a puzzle's plain rules: the fewest presses from a start to a solved state.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <vector>

// The presses (0..presses-1) of a shortest solution from `start`, or none when no solution exists. `key` maps
// a state to an ordered value that tells states apart.
template <class State, class Key>
std::optional<std::vector<int>> shortestSolution(const State& start, int presses, Key key) {
    using K = decltype(key(start));
    std::map<K, std::pair<K, int>> cameFrom;  // state -> (previous state, press)
    std::deque<State> queue{start};
    cameFrom.emplace(key(start), std::pair<K, int>{key(start), -1});
    while (!queue.empty()) {
        const State s = queue.front();
        queue.pop_front();
        if (s.solved()) {
            std::vector<int> path;
            for (K k = key(s); cameFrom.at(k).second >= 0; k = cameFrom.at(k).first)
                path.push_back(cameFrom.at(k).second);
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (int p = 0; p < presses; ++p) {
            State next = s;
            next.press(p);
            if (cameFrom.emplace(key(next), std::pair<K, int>{key(s), p}).second) queue.push_back(next);
        }
    }
    return std::nullopt;
}

// The presses of a shortest solution; empty, and a test failure, when there is none.
template <class State, class Key>
std::vector<int> solutionOf(const State& start, int presses, Key key) {
    auto path = shortestSolution(start, presses, key);
    if (!path) ADD_FAILURE() << "the puzzle cannot be solved from here";
    return path.value_or(std::vector<int>{});
}

inline auto lightsKey = [](const auto& s) { return s.level; };
inline auto gridKey = [](const auto& s) { return s.lit; };
inline auto boardKey = [](const auto& s) { return s.board; };
