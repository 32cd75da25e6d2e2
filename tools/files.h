// File helpers shared by the data tools: whole-file reads and atomic writes
// (a temporary beside the target, then a rename, so a stopped run never
// leaves half a file that a resumed run would take as finished).
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace vaskel::tools {

inline std::vector<uint8_t> readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::filesystem::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, p, ec);
  return !ec;
}

inline std::string readText(const std::filesystem::path& p) {
  const std::vector<uint8_t> bytes = readFile(p);
  return std::string(bytes.begin(), bytes.end());
}

inline bool writeText(const std::filesystem::path& p, const std::string& text) {
  return writeFile(p, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace vaskel::tools
