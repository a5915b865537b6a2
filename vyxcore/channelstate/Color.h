#pragma once

#include <cstdint>

namespace VyxCore
{

// Colour of a channel group member. The fourth value travels with the colour (bits 24 to 31 of
// the XML number) but nothing gives it a meaning yet; colours parsed from text leave it 0.
struct Color
{
    std::uint8_t mRed = 0;
    std::uint8_t mGreen = 0;
    std::uint8_t mBlue = 0;
    std::uint8_t mExtra = 0;

    bool operator==(const Color& other) const
    {
        return mRed == other.mRed && mGreen == other.mGreen && mBlue == other.mBlue && mExtra == other.mExtra;
    }
    bool operator!=(const Color& other) const { return !(*this == other); }
};

} // namespace VyxCore
