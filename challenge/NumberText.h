#pragma once

#include <string>
#include <string_view>

// Numbers as the challenge server carries them: the game's default number
// text on the way out, forgiving reads on the way in (a field that is not a
// number counts as 0, it does not fail the load).
namespace Controller::NumberText {

// A whole number in int range, with optional sign and surrounding spaces;
// anything else ("", "x", "1.5", "99999999999") gives 0.
int ParseIntOrZero(std::string_view text);

// A decimal number with optional sign, fraction and exponent, and
// surrounding spaces, rounded to single precision; anything else gives 0.
float ParseSingleOrZero(std::string_view text);

// The shortest text that reads back to the same float, in the general
// form: fixed notation ("63.52", "0.0001", "-0") while the decimal exponent
// is from -4 to 8, otherwise "1.5E+09", "1E-05"; "NaN", "Infinity",
// "-Infinity".
std::string FormatSingle(float value);

}  // namespace Controller::NumberText
