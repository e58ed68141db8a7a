#pragma once
// The sound range of a number read from data, written once beside where it
// is read. A value outside takes the nearest bound; a value no bound fits
// (not a number, or text that reads as none) takes the fallback, which is
// the kind's default 0, or the bound nearest it, unless the reader names
// another. Where a bound would change what the value means (a count whose
// -1 means "without end"), every value outside takes the fallback. The
// reader warns with the problem, naming where the value was.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include <fmt/format.h>

namespace engine {

enum class Outside { nearestBound, fallback };

template <typename T>
struct ValueRange {
  constexpr ValueRange(T least, T most) : least(least), most(most), fallback(std::clamp(T{}, least, most)) {}
  constexpr ValueRange(T least, T most, T fallback, Outside outside = Outside::nearestBound)
      : least(least), most(most), fallback(fallback), outside(outside) {}

  // The value held, and what was wrong with it (empty when it stands).
  struct Held {
    T value;
    std::string problem;
  };

  // `read` is none for a value that is no number of the field's kind. Taken
  // as a double, so that an integer past the field's own type is still held.
  Held Hold(std::optional<double> read) const {
    if (!read || std::isnan(*read)) return {fallback, fmt::format("is no number of its kind; using {}", fallback)};
    // Compared as the field holds it, so that a bound written as its warning
    // names it ("0.1" for a float bound) reads as that bound.
    const double held = std::is_floating_point_v<T> && std::abs(*read) <= std::numeric_limits<T>::max()
                            ? static_cast<double>(static_cast<T>(*read))
                            : *read;
    if (outside == Outside::fallback && (held < static_cast<double>(least) || held > static_cast<double>(most)))
      return {fallback, fmt::format("is outside {} to {}; using {}", least, most, fallback)};
    if (held < static_cast<double>(least))
      return {least, fmt::format("is below the least sound value {}; using it", least)};
    if (held > static_cast<double>(most))
      return {most, fmt::format("is above the most sound value {}; using it", most)};
    return {static_cast<T>(held), {}};
  }

  T least;
  T most;
  T fallback;
  Outside outside = Outside::nearestBound;
};

}  // namespace engine
