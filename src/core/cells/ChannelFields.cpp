/*
 * Compares and copies one channel field, chosen by grid column, by nesting two withField visits.
 */
#include "cells/ChannelFields.h"

#include <type_traits>

namespace q5 {

// A column outside 1 to 12 visits nothing and counts as the same.
bool sameField(const Channel& a, const Channel& b, int column) {
  bool same = true;
  withField(a, column, [&](const auto& field) {
    withField(b, column, [&](const auto& other) {
      if constexpr (std::is_same_v<decltype(field), decltype(other)>) same = field == other;
    });
  });
  return same;
}

void copyField(Channel& to, const Channel& from, int column) {
  withField(to, column, [&](auto& field) {
    withField(from, column, [&](const auto& other) {
      // Decayed because one side is const; without the check, pairs of unlike types would not
      // compile.
      if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::decay_t<decltype(other)>>)
        field = other;
    });
  });
}

}  // namespace q5
