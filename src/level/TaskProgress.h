#pragma once
// The measure the counting farm tasks share: a field holds 176 crops or cells, and the
// progress a player sees is the share done in whole percent.

#include <string>

namespace fg::task {

/// Crops or cells in one field.
inline constexpr float kFieldObjects = 176;

/// count / 176 x 100 in single precision, rounded to a whole number with halves to the even
/// neighbour (22 crops give 12, 66 give 38).
int percent(float count);

/// The progress label: the percentage, `separator` and "% Done !" ("" gives "12% Done !",
/// " " gives "12 % Done !").
std::string label(float count, const char* separator);

}  // namespace fg::task
