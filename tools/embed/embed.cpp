// Writes a C++ source that holds the bytes of one file, so pictures, the
// font and other data become part of the game binary.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: embed SYMBOL INPUT OUTPUT.cpp\n";
    return 2;
  }
  const std::string symbol = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "embed: cannot read " << argv[2] << "\n";
    return 1;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::FILE* out = std::fopen(argv[3], "w");
  if (!out) {
    std::cerr << "embed: cannot write " << argv[3] << "\n";
    return 1;
  }
  std::fprintf(out, "// Generated from %s; do not edit.\n", argv[2]);
  std::fprintf(out, "extern const unsigned char %s[];\nextern const unsigned long %s_size;\n",
               symbol.c_str(), symbol.c_str());
  std::fprintf(out, "alignas(16) const unsigned char %s[] = {", symbol.c_str());
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n" : "", bytes[i]);
  }
  if (bytes.empty()) std::fprintf(out, "0");
  std::fprintf(out, "\n};\nconst unsigned long %s_size = %zu;\n", symbol.c_str(), bytes.size());
  return std::fclose(out) == 0 ? 0 : 1;
}
