// Colours and the image's pixels: the program speaks of 0x00BBGGRR colours,
// the canvas's image holds opaque 0xffRRGGBB pixels.
#pragma once

#include <QRgb>
#include <cstdint>

// Colours are 0x00BBGGRR values throughout the program.
using Color = std::uint32_t;

// 0x00BBGGRR -> 0xffRRGGBB; the unused top byte of a colour is ignored.
constexpr QRgb toRgb(Color c) { return 0xff000000u | ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu); }

// 0xffRRGGBB -> 0x00BBGGRR.
constexpr Color fromRgb(QRgb p) { return ((p >> 16) & 0xffu) | (p & 0xff00u) | ((p & 0xffu) << 16); }
