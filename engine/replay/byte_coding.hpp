#pragma once
/// The byte coding our files share: little-endian numbers, varints, floats and texts, written to a growing
/// buffer and read back with bounds checks, so every file reader reports its first fault at its offset.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/bit_cast.hpp"

namespace tarmac::replay {

/// The longest text a file may hold.
inline constexpr std::size_t kTextBytes = 1024;

/// The first fault of a file, at its byte offset.
struct ReadError {
    std::size_t offset = 0;
    std::string what;
};

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void byte(std::uint8_t b) { out_.push_back(b); }
    void bytes(std::span<const std::uint8_t> b) {
        // Byte by byte: GCC 12 at -O3 takes a range insert into a vector that may be empty for an overflow.
        for (std::uint8_t x : b)
            out_.push_back(x);
    }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<std::uint8_t>(v));
    }
    void signedVarint(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f32(float v) {
        const auto bits = bitCast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void text(std::string_view s) {
        varint(s.size());
        bytes({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
    }

private:
    std::vector<std::uint8_t>& out_;
};

/// Reads with bounds checks; the first fault sticks, and every read after it yields zeroes.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, std::size_t base = 0) : bytes_(bytes), base_(base) {}
    bool failed() const { return error_.has_value(); }
    const std::optional<ReadError>& error() const { return error_; }
    std::size_t offset() const { return at_; }
    bool atEnd() const { return at_ == bytes_.size(); }
    void fail(std::string what) {
        if (!error_) error_ = ReadError{base_ + at_, std::move(what)};
    }
    std::uint8_t byte() {
        if (failed()) return 0;
        if (at_ >= bytes_.size()) {
            fail("the file ends too soon");
            return 0;
        }
        return bytes_[at_++];
    }
    std::span<const std::uint8_t> bytes(std::size_t n) {
        if (failed()) return {};
        if (n > bytes_.size() - at_) {
            fail("the file ends too soon");
            return {};
        }
        auto out = bytes_.subspan(at_, n);
        at_ += n;
        return out;
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number longer than ten bytes");
        return 0;
    }
    std::int64_t signedVarint() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    /// A count that must not pass `limit`, named for the error line.
    std::uint32_t count(std::uint64_t limit, std::string_view what) {
        const std::size_t at = at_;
        const std::uint64_t v = varint();
        if (v > limit && !failed()) {
            at_ = at;
            fail(std::string(what) + " " + std::to_string(v) + " is over the limit of " +
                 std::to_string(limit));
        }
        return failed() ? 0 : static_cast<std::uint32_t>(v);
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return v;
    }
    float f32() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return bitCast<float>(bits);
    }
    /// A float within [lo, hi], or a fault.
    float ranged(float lo, float hi, std::string_view what) {
        const std::size_t at = at_;
        const float v = f32();
        if (!failed() && !(v >= lo && v <= hi)) {
            at_ = at;
            fail(std::string(what) + " out of range");
            return 0;
        }
        return v;
    }
    void text(std::string& out, std::string_view what) {
        const auto n = count(kTextBytes, what);
        const auto b = bytes(n);
        out.assign(reinterpret_cast<const char*>(b.data()), b.size());
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t base_;
    std::size_t at_ = 0;
    std::optional<ReadError> error_;
};

}  // namespace tarmac::replay
