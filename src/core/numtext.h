// Number texts as the user sees them: the decimal comma, whatever the system locale.
//
// Reading follows one fixed grammar; a text outside it is a conversion failure,
// thrown as ConvertError with the message the error report shows.
// Writing gives the general, fixed and integer forms the windows display.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace numtext {

// A text that is not a number. what() is the message without the closing full
// stop, e.g. "'abc' is not a valid floating point value".
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A blank is the space alone; a tab or any other character is no blank.
// Real: optional leading blanks, optional '+'/'-', digits, optionally ',' and
// digits, optionally 'E'/'e' with optional sign and digits, optional trailing
// blanks; at least one digit or the comma before the exponent ("3," is 3, ","
// is 0). Correctly rounded to the nearest double. A value beyond the range of a
// double (1E400) fails like a bad text; one below the smallest subnormal reads
// as zero of its sign. Throws ConvertError("'<text>' is not a valid floating point value").
double toReal(std::string_view text);

// Integer: optional leading blanks, optional sign, decimal digits, nothing
// after. A value outside the 32-bit signed range fails. Throws
// ConvertError("'<text>' is not a valid integer value").
std::int32_t toInt(std::string_view text);

// The same without exceptions; false where the throwing form would throw.
bool tryToReal(std::string_view text, double &out);
bool tryToInt(std::string_view text, std::int32_t &out);

// General format, precision p (1..18): rounded to p significant digits, halves
// away from zero on the exact binary value; trailing zeros and a bare comma
// dropped; plain notation for magnitudes 0.0001 <= |v| < 10^p, otherwise
// d[,ddd]E[-]n. Zero is "0"; a value rounding to zero has no minus sign.
// NaN and infinities are written "NAN", "INF", "-INF".
std::string general(double v, int precision);

// Plain real: the general format with precision 15.
std::string plain(double v);

// Fixed, precision p and d decimals: rounded to at most p significant digits
// and at most d decimals (halves away from zero), written with exactly d
// decimals after the comma. With more than p integer digits after rounding the
// general format of precision p is used instead.
std::string fixed(double v, int precision, int decimals);

// Integer: decimal digits, a leading minus sign when negative.
std::string integer(std::int64_t v);

// The nearest 32-bit integer, halves to even; values beyond the range stay at
// its ends, and NaN goes to the lower one.
std::int32_t roundToInt32(double v);

// The text written into an upper bound that is not above its lower bound:
// lower + 1 in the plain form, or, where that text reads back as the lower
// bound itself (a magnitude of 10^15 and more), a text a few units of its last
// digit above. Empty when no text above the lower bound can be written.
std::string raisedBound(double lower);

} // namespace numtext
