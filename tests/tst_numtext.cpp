/*
 * Table-driven checks of converting text to numbers and back, with a comma as the decimal
 * separator. Each pair of slots works the same way: the data slot fills a table, and its partner
 * fetches one row at a time, calls numtext and compares exact bits or exact text. The reading
 * tests run the throwing and the non-throwing form on the same input, so the two cannot drift
 * apart. Several writing tests also read their own output back, which ties writer and reader
 * together. The test object holds no state, so the tests do not depend on each other's order.
 */
#include "core/numtext.h"

#include "bits.h"

#include <QtTest/QtTest>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Borrows the array's buffer without copying, so the array must outlive the view. In the tests it
// is a fetched local that lives to the end of the slot.
std::string_view view(const QByteArray &b) { return {b.constData(), static_cast<std::size_t>(b.size())}; }

// Makes a copy. Results are compared as QByteArray so that both sides of QCOMPARE have the same
// type.
QByteArray bytes(const std::string &s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// Doubles must match bit for bit: QCOMPARE is fuzzy and treats -0 as 0.
using support::sameBits;

// Each argument is evaluated once, into a local. QVERIFY2 returns from the enclosing function on
// failure, so use this directly in a test slot: inside a helper it would leave only the helper.
// Seventeen digits in the message keep neighbouring doubles distinguishable.
#define COMPARE_BITS(actual, expected)                                                         \
    do {                                                                                       \
        const double a_ = (actual), e_ = (expected);                                           \
        QVERIFY2(sameBits(a_, e_), qPrintable(QStringLiteral("got %1, expected %2")            \
                                                  .arg(a_, 0, 'g', 17).arg(e_, 0, 'g', 17)));  \
    } while (0)

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Exactly halfway between 1 and the next double; only the digits far beyond
// the 17th decide which way it reads.
const std::string kHalfAboveOne = "1,00000000000000011102230246251565404236316680908203125";

// The length is that of the whole result, not the number of characters added: padded("1", 400,
// '0') is a 1 and 399 zeros, that is 10^399. A string longer than the length would be cut.
std::string padded(std::string s, std::size_t length, char fill)
{
    s.resize(length, fill);
    return s;
}

} // namespace

// Qt Test finds the slots through the meta-object and pairs a test with its table by name alone, X
// with X_data. Rename both together, or the test runs without its rows and its QFETCH fails.
class TestNumText : public QObject {
    Q_OBJECT

private slots:
    void readReal_data();
    void readReal();
    void readRealFails_data();
    void readRealFails();
    void readInt_data();
    void readInt();
    void readIntFails_data();
    void readIntFails();

    void general_data();
    void general();
    void fixed_data();
    void fixed();
    void integer_data();
    void integer();

    void roundToInt32_data();
    void roundToInt32();
    void raisedBound_data();
    void raisedBound();

    void roundTripAllDigits();
};

namespace {
// The space is the only blank: a tab or another control character before or
// after the number fails both readings, as any other character does.
void addNotBlankRows()
{
    // Rows go into the table of the test now being set up, so the caller must first have declared
    // exactly one QByteArray column.
    QTest::newRow("leading tab") << QByteArray("\t1");
    QTest::newRow("trailing tab") << QByteArray("1\t");
    QTest::newRow("minus, trailing tab") << QByteArray("-6\t");
    QTest::newRow("tabs around") << QByteArray("\t35\t");
    // Both readings accept leading blanks, so here the tab alone has to cause the failure, even
    // after blanks have been skipped.
    QTest::newRow("tab after blanks") << QByteArray("  \t1");
    QTest::newRow("tab before blanks") << QByteArray("1\t  ");
    QTest::newRow("tab only") << QByteArray("\t");
    QTest::newRow("line feed") << QByteArray("1\n");
    QTest::newRow("carriage return") << QByteArray("\r1");
    QTest::newRow("vertical tab") << QByteArray("\v1");
    QTest::newRow("form feed") << QByteArray("1\f");
    // The literal is split because a hex escape takes in all hex digits that follow: written
    // together, \xA01 would be one oversized escape instead of the byte A0 and the digit 1.
    QTest::newRow("no-break space") << QByteArray("\xC2\xA0" "1");
}
} // namespace

void TestNumText::readReal_data()
{
    // The order of the columns is the order in which each row streams its values, and the names
    // must match those in QFETCH.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("comma") << QByteArray("3,5") << 3.5;
    QTest::newRow("blanks around") << QByteArray("  3,5 ") << 3.5;
    QTest::newRow("plus") << QByteArray("+3") << 3.0;
    QTest::newRow("minus") << QByteArray("-0,5") << -0.5;
    // Digits may be missing on either side of the comma, or on both: a lone comma reads as zero.
    // With no comma and no digits, as in "E5" or "-", reading fails.
    QTest::newRow("bare comma after digits") << QByteArray("3,") << 3.0;
    QTest::newRow("lone comma") << QByteArray(",") << 0.0;
    // The sign survives on a zero. An ordinary == would accept 0.0 here, which is why the results
    // are compared by bits.
    QTest::newRow("minus lone comma") << QByteArray("-,") << -0.0;
    QTest::newRow("minus zero") << QByteArray("-0") << -0.0;
    QTest::newRow("e lower") << QByteArray("1e3") << 1000.0;
    QTest::newRow("E negative") << QByteArray("1E-5") << 1e-5;
    QTest::newRow("E plus") << QByteArray("2,5E+2") << 250.0;
    QTest::newRow("no integer digits") << QByteArray(",5e1") << 5.0;
    QTest::newRow("comma then exponent") << QByteArray(",E5") << 0.0;
    QTest::newRow("leading zeros") << QByteArray("007,50") << 7.5;
    QTest::newRow("0,1 nearest") << QByteArray("0,1") << 0.1;
    QTest::newRow("many digits") << QByteArray("2,0272727272727") << 2.0272727272727;

    // Correct rounding where a double's precision runs out.
    QTest::newRow("halfway ties to even") << bytes(kHalfAboveOne) << 1.0;
    // The text is 1 + 2^-53, an exact tie that goes to the even neighbour, 1. A nonzero digit at
    // the very end puts it above the tie, so the next double is right. A reader that drops digits
    // after some limit would still answer 1.
    QTest::newRow("halfway, nonzero 4000th digit")
        << bytes(padded(kHalfAboveOne, 3999, '0') + "1") << std::nextafter(1.0, 2.0);
    QTest::newRow("4000 leading zeros") << bytes(padded("", 3999, '0') + "7") << 7.0;
    // The digits alone are 10^3999, far beyond a double, and the exponent brings them back to 1.
    // Range can therefore be judged only after digits and exponent are combined.
    QTest::newRow("4000 digits scaled back")
        << bytes(padded("1", 4000, '0') + "E-3999") << 1.0;
    QTest::newRow("max double") << QByteArray("1,7976931348623157E308") << DBL_MAX;
    // The limit is half a step above DBL_MAX, about 1,79769313486231581E308. This text lies just
    // under it and rounds down to DBL_MAX; the same text ending in 9 lies above it and is among
    // the failing rows.
    QTest::newRow("just below overflow rounds to max") << QByteArray("1,7976931348623158E308") << DBL_MAX;

    // Subnormals and underflow.
    QTest::newRow("subnormal") << QByteArray("1E-320") << 1e-320;
    QTest::newRow("smallest subnormal")
        << QByteArray("4,9406564584124654E-324") << std::numeric_limits<double>::denorm_min();
    // Half the smallest subnormal is about 2,47032822920623272E-324. Ending in 8 the text is above
    // that half and rounds up; ending in 7 it is below and gives zero.
    QTest::newRow("above half smallest") << QByteArray("2,4703282292062328E-324")
                                         << std::numeric_limits<double>::denorm_min();
    QTest::newRow("below half smallest") << QByteArray("2,4703282292062327E-324") << 0.0;
    // Too small is not an error: the result is a zero with the sign of the text. Too large is an
    // error, as the failing rows show.
    QTest::newRow("underflow") << QByteArray("1E-400") << 0.0;
    QTest::newRow("underflow keeps sign") << QByteArray("-1E-400") << -0.0;
    QTest::newRow("huge negative exponent") << QByteArray("1E-99999999999") << 0.0;
    // Forty nines do not fit a 64-bit integer. An exponent counter that wrapped round could end up
    // anywhere, even positive, so it has to stop growing at some bound.
    QTest::newRow("exponent past 64 bits") << bytes("1E-" + padded("", 40, '9')) << 0.0;
    // With zero digits the exponent has no effect, so a huge one must not be reported as overflow.
    QTest::newRow("zero with huge exponent") << QByteArray("0E99999999999") << 0.0;
    // After 5000 zeros the digits 25 stand for 2,5E-5001, and E5001 makes that 2,5. Neither the
    // zeros nor the exponent may be judged out of range alone.
    QTest::newRow("exponent cancels long fraction")
        << bytes("0," + padded("", 5000, '0') + "25E5001") << 2.5;
}

void TestNumText::readReal()
{
    QFETCH(QByteArray, text);
    QFETCH(double, expected);

    COMPARE_BITS(numtext::toReal(view(text)), expected);
    // 42 is not expected by any row, so a call that returned true without storing a result would
    // be noticed.
    double out = 42;
    QVERIFY(numtext::tryToReal(view(text), out));
    COMPARE_BITS(out, expected);
}

void TestNumText::readRealFails_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("blanks only") << QByteArray("   ");
    QTest::newRow("lone minus") << QByteArray("-");
    QTest::newRow("lone plus") << QByteArray("+");
    QTest::newRow("full stop") << QByteArray("1.5");
    QTest::newRow("no exponent digits") << QByteArray("1E");
    QTest::newRow("exponent sign only") << QByteArray("1E-");
    QTest::newRow("exponent only") << QByteArray("E5");
    QTest::newRow("double sign") << QByteArray("--1");
    QTest::newRow("second comma") << QByteArray("3,5,");
    QTest::newRow("letters") << QByteArray("abc");
    QTest::newRow("blank inside") << QByteArray("1 2");
    QTest::newRow("blank after sign") << QByteArray("- 1");
    QTest::newRow("trailing junk") << QByteArray("1,5x");
    QTest::newRow("fractional exponent") << QByteArray("1E2,5");
    QTest::newRow("cyrillic") << QByteArray("три");
    // The letter here is the Cyrillic one, which looks like a Latin E but is a different
    // character, so it starts no exponent.
    QTest::newRow("cyrillic E") << QByteArray("1Е5");
    QTest::newRow("inf word") << QByteArray("INF");
    QTest::newRow("out of range") << QByteArray("1E400");
    QTest::newRow("negative out of range") << QByteArray("-1E400");
    QTest::newRow("rounds to infinity") << QByteArray("1,7976931348623159E308");
    QTest::newRow("huge exponent") << QByteArray("1E99999999999");
    // The small leading factor does not rescue an enormous exponent. As with the negative one
    // above, the counter must not wrap into a plausible value.
    QTest::newRow("exponent past 64 bits") << bytes("0,001E" + padded("", 40, '9'));
    // This is 10^399 written out without an exponent, so the range check must cover the digit
    // count as well.
    QTest::newRow("long digits overflow") << bytes(padded("1", 400, '0'));
    QTest::newRow("comma, tab") << QByteArray("3,5\t");
    addNotBlankRows();
}

void TestNumText::readRealFails()
{
    QFETCH(QByteArray, text);

    double out = 42;
    QVERIFY(!numtext::tryToReal(view(text), out));
    // A failed read leaves the output untouched, so a caller can preload a default.
    QCOMPARE(out, 42.0);
    try {
        numtext::toReal(view(text));
        // Reached only when toReal returned normally.
        QFAIL("no ConvertError thrown");
    } catch (const numtext::ConvertError &e) {
        // The message quotes the input unchanged, including blanks and control characters.
        QCOMPARE(QByteArray(e.what()), "'" + text + "' is not a valid floating point value");
    }
}

void TestNumText::readInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain") << QByteArray("100") << 100;
    // Blanks are accepted in front of an integer but not behind it, whereas a real may have them
    // on both sides. The failing rows hold the other half of this rule.
    QTest::newRow("leading blank, minus") << QByteArray(" -1") << -1;
    QTest::newRow("plus") << QByteArray("+7") << 7;
    // The number of digits says nothing about range: 40 leading zeros are harmless, while ten
    // digits can already be too many.
    QTest::newRow("leading zeros") << bytes(padded("", 40, '0') + "12") << 12;
    QTest::newRow("max") << QByteArray("2147483647") << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int expression.
    QTest::newRow("min") << QByteArray("-2147483648") << int(-2147483647 - 1);
}

void TestNumText::readInt()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);

    QCOMPARE(numtext::toInt(view(text)), expected);
    std::int32_t out = 42;
    QVERIFY(numtext::tryToInt(view(text), out));
    QCOMPARE(out, expected);
}

void TestNumText::readIntFails_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("lone minus") << QByteArray("-");
    QTest::newRow("comma") << QByteArray("1,0");
    QTest::newRow("trailing blank") << QByteArray("1 ");
    QTest::newRow("blank after sign") << QByteArray("+ 1");
    QTest::newRow("exponent") << QByteArray("1E3");
    QTest::newRow("far out of range") << QByteArray("99999999999");
    // One past each limit. The negative range reaches one further than the positive, so a check on
    // the magnitude alone would get one end wrong.
    QTest::newRow("just above max") << QByteArray("2147483648");
    QTest::newRow("just below min") << QByteArray("-2147483649");
    QTest::newRow("letters") << QByteArray("abc");
    addNotBlankRows();
}

void TestNumText::readIntFails()
{
    QFETCH(QByteArray, text);

    std::int32_t out = 42;
    QVERIFY(!numtext::tryToInt(view(text), out));
    QCOMPARE(out, 42);
    try {
        numtext::toInt(view(text));
        QFAIL("no ConvertError thrown");
    } catch (const numtext::ConvertError &e) {
        QCOMPARE(QByteArray(e.what()), "'" + text + "' is not a valid integer value");
    }
}

void TestNumText::general_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QByteArray>("expected");

    // The precision counts significant digits, and trailing zeros of the fraction are dropped.
    // Plain notation holds from 0,0001 up to as many integer digits as the precision; outside that
    // the E form is used, without a plus or padding in the exponent.
    QTest::newRow("5: rounds") << 2.0272727272727 << 5 << QByteArray("2,0273");
    QTest::newRow("5: 0,0001 stays plain") << 0.0001 << 5 << QByteArray("0,0001");
    QTest::newRow("5: 0,00001 goes E") << 0.00001 << 5 << QByteArray("1E-5");
    QTest::newRow("5: negative small") << -0.00001 << 5 << QByteArray("-1E-5");
    QTest::newRow("5: small plain") << 0.00012345678 << 5 << QByteArray("0,00012346");
    QTest::newRow("5: integer") << 3.0 << 5 << QByteArray("3");
    QTest::newRow("5: p integer digits") << 12345.0 << 5 << QByteArray("12345");
    QTest::newRow("5: million") << 1e6 << 5 << QByteArray("1E6");
    QTest::newRow("5: beyond p digits") << 123456.0 << 5 << QByteArray("1,2346E5");
    // The notation is chosen after rounding: 99999.5 becomes 100000, which has six integer digits
    // for a precision of 5, so it turns into 1E5. The next row crosses the lower limit in the same
    // way and stays plain.
    QTest::newRow("5: rounding adds a digit") << 99999.5 << 5 << QByteArray("1E5");
    QTest::newRow("5: rounding reaches 0,0001") << 0.000099999999 << 5 << QByteArray("0,0001");
    // Subnormals are coarse: the double nearest to 1E-320 is 2024 times the smallest one, about
    // 9,99989E-321, and that is what gets written.
    QTest::newRow("5: subnormal") << 1e-320 << 5 << QByteArray("9,9999E-321");
    QTest::newRow("5: smallest subnormal") << std::numeric_limits<double>::denorm_min() << 5
                                           << QByteArray("4,9407E-324");
    QTest::newRow("5: max") << DBL_MAX << 5 << QByteArray("1,7977E308");
    QTest::newRow("5: lowest") << -DBL_MAX << 5 << QByteArray("-1,7977E308");

    // Halves go away from zero, judged on the exact binary value.
    QTest::newRow("2: exact tie up") << 0.125 << 2 << QByteArray("0,13");
    QTest::newRow("2: exact tie, negative") << -0.125 << 2 << QByteArray("-0,13");
    QTest::newRow("1: 2,5 tie") << 2.5 << 1 << QByteArray("3");
    // 0.125 is exact in binary and so a true tie, but the double nearest to 0.285 lies slightly
    // below it. Rounding a shortened decimal form first would wrongly give 0,29.
    QTest::newRow("2: 0,285 below tie") << 0.285 << 2 << QByteArray("0,28");
    QTest::newRow("1: 0,015 below tie") << 0.015 << 1 << QByteArray("0,01");
    QTest::newRow("1: 9,5 carries into E") << 9.5 << 1 << QByteArray("1E1");
    // The stored 0.1 is 0,10000000000000000555..., and the 18th digit comes from there. Digits
    // past the 17th must be computed, not filled with zeros.
    QTest::newRow("18: digits past 17") << 0.1 << 18 << QByteArray("0,100000000000000006");

    QTest::newRow("15: 3,5+0,1") << 3.5 + 0.1 << 15 << QByteArray("3,6");
    QTest::newRow("15: 3,4") << 3.4 << 15 << QByteArray("3,4");
    QTest::newRow("15: 0,1") << 0.1 << 15 << QByteArray("0,1");
    QTest::newRow("15: 0,1+0,2") << 0.1 + 0.2 << 15 << QByteArray("0,3");
    QTest::newRow("15: third") << 1.0 / 3 << 15 << QByteArray("0,333333333333333");
    QTest::newRow("15: 15 digits") << 999999999999999.0 << 15 << QByteArray("999999999999999");
    QTest::newRow("15: 1E15") << 1e15 << 15 << QByteArray("1E15");
    // The sum has 16 digits and the last is lost at 15. Adding 10 instead changes the 15th digit,
    // which the next row shows.
    QTest::newRow("15: 1E15+1") << 1e15 + 1 << 15 << QByteArray("1E15");
    QTest::newRow("15: 1E15+10") << 1e15 + 10 << 15 << QByteArray("1,00000000000001E15");
    QTest::newRow("15: cancelled to zero") << 0.1 - 0.1 << 15 << QByteArray("0");
    QTest::newRow("15: minus zero") << -0.0 << 15 << QByteArray("0");
    QTest::newRow("15: 2^-54") << std::ldexp(1.0, -54) << 15 << QByteArray("5,55111512312578E-17");
    QTest::newRow("15: negative") << -2.75 << 15 << QByteArray("-2,75");

    QTest::newRow("nan") << kNaN << 15 << QByteArray("NAN");
    QTest::newRow("inf") << kInf << 15 << QByteArray("INF");
    QTest::newRow("-inf") << -kInf << 15 << QByteArray("-INF");
}

void TestNumText::general()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QByteArray, expected);

    const std::string text = numtext::general(value, precision);
    QCOMPARE(bytes(text), expected);
    // plain must give the same text as general with 15 digits, so the rows of that precision check
    // both.
    if (precision == 15)
        QCOMPARE(bytes(numtext::plain(value)), expected);

    // Up to 15 digits every decimal survives a trip through a double, so the
    // text read back must be written the same. Next to the largest double the
    // rounded text lies beyond it and cannot be read.
    if (std::isfinite(value) && precision <= 15 && std::fabs(value) < 1e308)
        QCOMPARE(bytes(numtext::general(numtext::toReal(text), precision)), expected);
}

void TestNumText::fixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("expected");

    // Two limits act in turn: the value is first rounded to the precision in significant digits,
    // then written with exactly the given number of decimals. If the rounded value has more
    // integer digits than the precision, the general form is used instead.
    QTest::newRow("5/2 zero") << 0.0 << 5 << 2 << QByteArray("0,00");
    QTest::newRow("5/2 minus zero") << -0.0 << 5 << 2 << QByteArray("0,00");
    QTest::newRow("5/2 exact tie up") << 0.125 << 5 << 2 << QByteArray("0,13");
    QTest::newRow("5/2 below tie") << 0.285 << 5 << 2 << QByteArray("0,28");
    QTest::newRow("5/2 0,015 below tie") << 0.015 << 5 << 2 << QByteArray("0,01");
    // The nearest double to 0.005 is slightly larger in magnitude, so this goes to 0,01 although
    // 0.015 above goes down.
    QTest::newRow("5/2 -0,005 above tie") << -0.005 << 5 << 2 << QByteArray("-0,01");
    QTest::newRow("5/2 negative") << -1.0 << 5 << 2 << QByteArray("-1,00");
    QTest::newRow("5/2 cut") << 0.3712 << 5 << 2 << QByteArray("0,37");
    // The minus is decided after rounding, so a result of all zeros never shows one.
    QTest::newRow("5/2 rounds to zero, no minus") << -0.001 << 5 << 2 << QByteArray("0,00");
    QTest::newRow("5/2 -0,004 no minus") << -0.004 << 5 << 2 << QByteArray("0,00");
    QTest::newRow("5/2 subnormal") << 1e-320 << 5 << 2 << QByteArray("0,00");
    QTest::newRow("5/2 p integer digits") << 12345.6 << 5 << 2 << QByteArray("12346,00");
    QTest::newRow("5/2 to general") << 123456.7 << 5 << 2 << QByteArray("1,2346E5");
    // Five digits round this to 100000, one integer digit too many, so the general form takes
    // over. Testing the unrounded value, with its five integer digits, would miss it.
    QTest::newRow("5/2 carry to general") << 99999.99 << 5 << 2 << QByteArray("1E5");
    QTest::newRow("5/2 huge") << -1e300 << 5 << 2 << QByteArray("-1E300");
    // Three significant digits leave 12,3; the second decimal is a filler zero, not the 4 or 5 of
    // the value.
    QTest::newRow("3/2 precision cuts decimals") << 12.345 << 3 << 2 << QByteArray("12,30");
    QTest::newRow("2/4 small") << 0.0001 << 2 << 4 << QByteArray("0,0001");
    QTest::newRow("2/4 precision") << 0.1234 << 2 << 4 << QByteArray("0,1200");
    QTest::newRow("2/4 too many digits") << 100.0 << 2 << 4 << QByteArray("1E2");
    QTest::newRow("2/4 rounds to too many") << 99.5 << 2 << 4 << QByteArray("1E2");
    QTest::newRow("2/4 zeros appended") << 0.1 << 2 << 4 << QByteArray("0,1000");
    // Rounding to two digits carries 9.96 to 10. That is two integer digits, still within the
    // precision, so the fixed form stays and four zeros follow.
    QTest::newRow("2/4 carry across comma") << 9.96 << 2 << 4 << QByteArray("10,0000");
    QTest::newRow("5/3 integer") << 2.0 << 5 << 3 << QByteArray("2,000");
    QTest::newRow("5/3") << 4.2 << 5 << 3 << QByteArray("4,200");
    QTest::newRow("5/3 above tie") << 0.0005 << 5 << 3 << QByteArray("0,001");
    QTest::newRow("5/3 under half a unit") << 0.0004 << 5 << 3 << QByteArray("0,000");
    // No decimals: no comma either.
    QTest::newRow("5/0 tie") << 2.5 << 5 << 0 << QByteArray("3");
    QTest::newRow("5/0 below one") << -0.4 << 5 << 0 << QByteArray("0");
    QTest::newRow("nan") << kNaN << 5 << 2 << QByteArray("NAN");
    QTest::newRow("-inf") << -kInf << 5 << 2 << QByteArray("-INF");
}

void TestNumText::fixed()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(int, decimals);
    QFETCH(QByteArray, expected);

    QCOMPARE(bytes(numtext::fixed(value, precision, decimals)), expected);
}

void TestNumText::integer_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("negative") << qint64(-5) << QByteArray("-5");
    QTest::newRow("zero") << qint64(0) << QByteArray("0");
    QTest::newRow("positive") << qint64(620) << QByteArray("620");
    QTest::newRow("int32 min") << qint64(-2147483648LL) << QByteArray("-2147483648");
    // The magnitude of this value does not fit a qint64, so a writer that negates first and then
    // prints would overflow.
    QTest::newRow("int64 min") << std::numeric_limits<qint64>::min() << QByteArray("-9223372036854775808");
    QTest::newRow("int64 max") << std::numeric_limits<qint64>::max() << QByteArray("9223372036854775807");
}

void TestNumText::integer()
{
    QFETCH(qint64, value);
    QFETCH(QByteArray, expected);

    const std::string text = numtext::integer(value);
    QCOMPARE(bytes(text), expected);
    // Only values in the 32-bit range can be read back, since toInt rejects the rest.
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        QCOMPARE(qint64(numtext::toInt(text)), value);
}

void TestNumText::roundToInt32_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    // Ties go to the even neighbour here, unlike in the text functions: 2.5 gives 2, while fixed
    // with no decimals writes it as 3.
    QTest::newRow("half to even, down") << 2.5 << 2;
    QTest::newRow("half to even, up") << 1.5 << 2;
    QTest::newRow("negative half") << -1.5 << -2;
    QTest::newRow("below a half") << 2147483646.4 << 2147483646;
    QTest::newRow("max") << 2147483647.4 << 2147483647;
    // The tie would round to 2147483648, which no int32 holds, so the result is held at the
    // maximum. Values beyond either end, infinities included, stop at that end.
    QTest::newRow("half above max") << 2147483647.5 << 2147483647;
    QTest::newRow("far above") << 1e10 << 2147483647;
    QTest::newRow("min") << -2147483648.4 << int(-2147483648LL);
    // The tie goes to the even neighbour, which is the minimum itself.
    QTest::newRow("half below min") << -2147483648.5 << int(-2147483648LL);
    QTest::newRow("far below") << -1e10 << int(-2147483648LL);
    QTest::newRow("infinity") << kInf << 2147483647;
    QTest::newRow("minus infinity") << -kInf << int(-2147483648LL);
    // NaN compares false with both limits, so comparisons against them do not settle it; the
    // expected result is the minimum.
    QTest::newRow("NaN") << kNaN << int(-2147483648LL);
}

void TestNumText::roundToInt32()
{
    QFETCH(double, value);
    QFETCH(int, expected);

    QCOMPARE(numtext::roundToInt32(value), expected);
}

void TestNumText::raisedBound_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<QByteArray>("expected");

    // The result is text that reads back strictly above the given bound, normally the bound plus
    // one.
    QTest::newRow("-1") << -1.0 << QByteArray("0");
    QTest::newRow("fraction") << 2.5 << QByteArray("3,5");
    QTest::newRow("negative fraction") << -0.5 << QByteArray("0,5");
    QTest::newRow("just below 10^15") << 999999999999999.0 << QByteArray("1E15");
    // From 10^15 on, lower + 1 reads back as lower itself.
    QTest::newRow("10^15") << 1e15 << QByteArray("1,0000000000001E15");
    QTest::newRow("-10^15") << -1e15 << QByteArray("-999999999999999");
    // Adding 1 to 1E20 leaves the double unchanged, so the step is one unit in the 14th
    // significant digit instead, here 10^7. The next row takes the same step from below: -10^20 +
    // 10^7 is -9,999999999999E19.
    QTest::newRow("10^20") << 1e20 << QByteArray("1,0000000000001E20");
    QTest::newRow("-10^20") << -1e20 << QByteArray("-9,999999999999E19");
    QTest::newRow("lowest double") << -DBL_MAX << QByteArray("-1,79769313486222E308");
    // No finite double lies above this one, and an empty text says so.
    QTest::newRow("largest double: none") << DBL_MAX << QByteArray();
}

void TestNumText::raisedBound()
{
    QFETCH(double, lower);
    QFETCH(QByteArray, expected);

    const std::string text = numtext::raisedBound(lower);
    QCOMPARE(bytes(text), expected);
    // This is the actual promise of the function, checked through the reader. Empty text is left
    // out because toReal would throw on it.
    if (!text.empty())
        QVERIFY(numtext::toReal(text) > lower);
}

// Seventeen significant digits identify every double, so writing and reading
// back must give the very same bits across the whole range.
void TestNumText::roundTripAllDigits()
{
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failure can
    // be repeated.
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        // Random bits, rather than random values, spread the samples over all exponents and both
        // signs, including very small numbers. Patterns that form an infinity or NaN are skipped
        // below.
        const std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        const std::string text = numtext::general(v, 17);
        double back = 0;
        QVERIFY2(numtext::tryToReal(text, back), text.c_str());
        // Negative zero is written without its sign and so comes back as plain zero; it is the one
        // finite value whose bits change.
        QVERIFY2(sameBits(back, v == 0 ? 0.0 : v), text.c_str());

        // Fifteen digits: the text itself is what survives.
        if (std::fabs(v) >= 1e308)
            continue;
        const std::string short15 = numtext::plain(v);
        QCOMPARE(numtext::plain(numtext::toReal(short15)), short15);
    }
}

// Starts the tests without creating an application object, as these slots need no event loop. The
// moc file included after it is required because the Q_OBJECT class is defined in this source
// file.
QTEST_APPLESS_MAIN(TestNumText)
#include "tst_numtext.moc"
