/*
 * Lays out zero-filled row-major arrays and converts between float and half-precision bits. The
 * layout fixes count and strides once, when the array is made; the two conversions work on raw
 * bits and keep no state.
 */
#include "Platform/CoreAI/NDArray.h"

#include <bit>
#include <cstring>

namespace quillotte::platform {

std::size_t elementSize(NDArrayScalarType type) {
    switch (type) {
    case NDArrayScalarType::int32: return 4;
    case NDArrayScalarType::int64: return 8;
    case NDArrayScalarType::float16: return 2;
    case NDArrayScalarType::float32: return 4;
    }
    return 4;
}

NDArrayDescriptor NDArrayDescriptor::resolvingDynamicDimensions(std::vector<std::int64_t> dimensions) const {
    return NDArrayDescriptor{std::move(dimensions), scalarType};
}

NDArray::NDArray(const NDArrayDescriptor& descriptor)
    : shape_(descriptor.shape), strides_(descriptor.shape.size(), 1), scalarType_(descriptor.scalarType) {
    // Runs from the last dimension back, so each stride is the product of the dimensions after it:
    // [1, 128, 3000] gives strides [384000, 3000, 1] and a count of 384000. A zero dimension makes
    // the count 0.
    for (std::size_t i = shape_.size(); i-- > 0;) {
        // A dimension still dynamic (or negative) holds nothing.
        const std::int64_t d = shape_[i] < 0 ? 0 : shape_[i];
        strides_[i] = std::int64_t(count_);
        count_ *= std::size_t(d);
    }
    bytes_.assign(count_ * elementSize(scalarType_), std::byte{0});
}

std::uint16_t floatToHalf(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    const std::uint32_t exponent = (bits >> 23) & 0xffu;
    std::uint32_t mantissa = bits & 0x7fffffu;
    if (exponent == 0xff) return std::uint16_t(sign | 0x7c00u | (mantissa ? 0x200u : 0u));
    const int e = int(exponent) - 127 + 15;
    if (e >= 31) return std::uint16_t(sign | 0x7c00u);
    if (e <= 0) {
        // Below half the smallest subnormal, only the sign survives.
        if (e < -10) return std::uint16_t(sign);
        mantissa |= 0x800000u;
        // Subnormal result: 2^-24 has e = -9, so the shift is 23 and the half mantissa becomes 1.
        const int shift = 14 - e;
        std::uint32_t half = mantissa >> shift;
        const std::uint32_t rest = mantissa & ((1u << shift) - 1);
        const std::uint32_t halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (half & 1u))) ++half;
        return std::uint16_t(sign | half);
    }
    std::uint32_t half = (std::uint32_t(e) << 10) | (mantissa >> 13);
    const std::uint32_t rest = mantissa & 0x1fffu;
    // The carry may run into the exponent, as intended: 65520 gives 0x7bff with a tie on an odd
    // value, and rounds up to 0x7c00, infinity.
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) ++half;
    return std::uint16_t(sign | half);
}

float halfToFloat(std::uint16_t h) {
    const std::uint32_t sign = std::uint32_t(h & 0x8000u) << 16;
    std::uint32_t exponent = (h >> 10) & 0x1fu;
    std::uint32_t mantissa = h & 0x3ffu;
    std::uint32_t bits;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign;
        } else {
            exponent = 127 - 15 + 1;
            // Normalises a subnormal: 0x0001 shifts ten times, taking the exponent from 113 to
            // 103, which is 2^-24.
            while (!(mantissa & 0x400u)) {
                mantissa <<= 1;
                --exponent;
            }
            bits = sign | (exponent << 23) | ((mantissa & 0x3ffu) << 13);
        }
    } else if (exponent == 31) {
        bits = sign | 0x7f800000u | (mantissa << 13);
    } else {
        bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
    }
    return std::bit_cast<float>(bits);
}

} // namespace quillotte::platform
