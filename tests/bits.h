// Doubles compared bit for bit (QCOMPARE is fuzzy and takes -0 for 0), and
// shown as hexadecimal floats when they differ.
#pragma once

#include <QByteArray>

#include <cstdio>
#include <cstring>

namespace support {

inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline QByteArray hex(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

} // namespace support
