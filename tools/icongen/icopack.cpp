// reveriscape_icopack: packs the icon's PNGs into one Windows .ico, the form
// the executable's icon resource takes. Each picture goes in as its PNG
// bytes, which Windows reads since Vista.
//   reveriscape_icopack OUT.ico IN.png...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
struct Picture {
  std::vector<unsigned char> bytes;
  uint32_t width = 0, height = 0;
};

uint32_t BigEndian32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void Put16(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back(v >> 8 & 0xff);
}
void Put32(std::vector<unsigned char>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// The size from the PNG's header chunk, which comes first in every PNG.
bool ReadPicture(const char* path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  picture.bytes.assign(std::istreambuf_iterator<char>(in), {});
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (picture.bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, picture.bytes.begin()) ||
      std::string(picture.bytes.begin() + 12, picture.bytes.begin() + 16) != "IHDR")
    return false;
  picture.width = BigEndian32(&picture.bytes[16]);
  picture.height = BigEndian32(&picture.bytes[20]);
  return picture.width >= 1 && picture.width <= 256 && picture.height >= 1 && picture.height <= 256;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: reveriscape_icopack OUT.ico IN.png...\n");
    return 2;
  }
  std::vector<Picture> pictures(size_t(argc - 2));
  for (int i = 2; i < argc; ++i) {
    if (!ReadPicture(argv[i], pictures[size_t(i - 2)])) {
      std::fprintf(stderr, "reveriscape_icopack: %s: not a PNG of at most 256 x 256\n", argv[i]);
      return 1;
    }
  }
  std::vector<unsigned char> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, uint32_t(pictures.size()));
  uint32_t offset = uint32_t(6 + 16 * pictures.size());
  for (const Picture& p : pictures) {
    out.push_back(p.width == 256 ? 0 : uint8_t(p.width));  // 0 stands for 256
    out.push_back(p.height == 256 ? 0 : uint8_t(p.height));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // colour planes
    Put16(out, 32);  // bits per pixel
    Put32(out, uint32_t(p.bytes.size()));
    Put32(out, offset);
    offset += uint32_t(p.bytes.size());
  }
  for (const Picture& p : pictures) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  if (!file.flush()) {
    std::fprintf(stderr, "reveriscape_icopack: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
