#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quillotte::platform {

// The element types an inference function's arrays come in.
enum class NDArrayScalarType { int32, int64, float16, float32 };

std::size_t elementSize(NDArrayScalarType type);

// The shape and element type of an array a function takes, gives or keeps.
// A dimension of -1 is dynamic: the caller resolves it before making the array.
struct NDArrayDescriptor {
    std::vector<std::int64_t> shape;
    NDArrayScalarType scalarType = NDArrayScalarType::float32;

    // The same element type with the given concrete dimensions.
    NDArrayDescriptor resolvingDynamicDimensions(std::vector<std::int64_t> dimensions) const;

    friend bool operator==(const NDArrayDescriptor&, const NDArrayDescriptor&) = default;
};

// What a backend keeps of an array outside the array's own elements (a
// window's encoding that stays inside the runtime). Shared by the array's
// copies and released with the last of them.
class NDArrayResidency {
public:
    virtual ~NDArrayResidency() = default;
};

// An n-dimensional array in host memory: contiguous, row-major, zero-filled
// when made. A value type; copies share only the residency. One owner at a
// time may write it.
class NDArray {
public:
    explicit NDArray(const NDArrayDescriptor& descriptor);

    const std::vector<std::int64_t>& shape() const { return shape_; }
    NDArrayScalarType scalarType() const { return scalarType_; }
    // In elements, one per dimension.
    const std::vector<std::int64_t>& strides() const { return strides_; }
    // The product of the dimensions (1 for no dimensions).
    std::size_t count() const { return count_; }

    std::span<std::byte> bytes() { return bytes_; }
    std::span<const std::byte> bytes() const { return bytes_; }

    // The elements as T, whose size must be the element type's (int32_t,
    // int64_t, std::uint16_t for float16 bits, float).
    template <class T>
    std::span<T> elements() {
        return {reinterpret_cast<T*>(bytes_.data()), bytes_.size() / sizeof(T)};
    }
    template <class T>
    std::span<const T> elements() const {
        return {reinterpret_cast<const T*>(bytes_.data()), bytes_.size() / sizeof(T)};
    }

    const std::shared_ptr<NDArrayResidency>& residency() const { return residency_; }
    void setResidency(std::shared_ptr<NDArrayResidency> residency) { residency_ = std::move(residency); }

private:
    std::vector<std::int64_t> shape_;
    std::vector<std::int64_t> strides_;
    NDArrayScalarType scalarType_;
    std::size_t count_ = 1;
    std::vector<std::byte> bytes_;
    std::shared_ptr<NDArrayResidency> residency_;
};

// IEEE half-precision bits from and to float (round to nearest even).
std::uint16_t floatToHalf(float value);
float halfToFloat(std::uint16_t bits);

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::NDArrayScalarType> {
    using E = quillotte::platform::NDArrayScalarType;
    static constexpr std::array entries{
        EnumEntry{E::int32, "int32"},
        EnumEntry{E::int64, "int64"},
        EnumEntry{E::float16, "float16"},
        EnumEntry{E::float32, "float32"},
    };
};
