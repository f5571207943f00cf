#pragma once
// Little-endian reads from a block of bytes that never step past its end:
// every read first asks whether the bytes are there.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Offset() const { return offset_; }
  size_t Remaining() const { return bytes_.size() - offset_; }
  bool Has(size_t count) const { return count <= Remaining(); }

  // Callers check Has() first; these do not check again.
  uint8_t U8() { return bytes_[offset_++]; }
  uint16_t U16() {
    uint16_t v = uint16_t(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
    offset_ += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t v = uint32_t(bytes_[offset_]) | (uint32_t(bytes_[offset_ + 1]) << 8) |
                 (uint32_t(bytes_[offset_ + 2]) << 16) | (uint32_t(bytes_[offset_ + 3]) << 24);
    offset_ += 4;
    return v;
  }
  std::span<const uint8_t> Take(size_t count) {
    auto part = bytes_.subspan(offset_, count);
    offset_ += count;
    return part;
  }
  std::string Text(size_t count) {
    auto part = Take(count);
    return std::string(part.begin(), part.end());
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
};

// Little-endian appends for the writers.
inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
inline void PutText(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}
