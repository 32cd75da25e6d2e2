// What the tests of file loading share: shipped data files read as bytes, the
// shipped six library's index, and the library hooks that let a test install
// files the way the page does.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/assets.h"

namespace vaskel {

// Declared here rather than through the library headers, whose tree types
// these tests have no use for.
void setSolutionIndex(std::vector<std::string> names, std::string basePath);
void resetSixLibrary();
void setCoachData(std::vector<uint8_t> bytes);
void resetCoachData();
void setIcmIndex(const std::vector<std::string>& names, const std::string& base);
void resetIcmIndex();
const std::vector<std::string>& icmIndexNames();

inline std::vector<uint8_t> dataFile(const std::string& path) {
  std::ifstream in(dataDirectory() + "/" + path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names of six/index.json: a JSON array of names, every quoted string.
inline std::vector<std::string> shippedSixIndex() {
  std::vector<uint8_t> b = dataFile("six/index.json");
  std::string text(b.begin(), b.end());
  std::vector<std::string> names;
  for (size_t i = text.find('"'); i != std::string::npos; i = text.find('"', i + 1)) {
    size_t j = text.find('"', i + 1);
    names.push_back(text.substr(i + 1, j - i - 1));
    i = j;
  }
  return names;
}

}  // namespace vaskel
