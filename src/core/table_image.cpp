/*
 * Writes and reads raw table files: header words first, then cells as bytes. Reading must follow
 * that order on one stream, since readTableCells continues where readTableHead stopped.
 */
#include "core/table_image.h"

#include <cstdio>

namespace vaskel {

Status saveTableImage(const std::string& path, const std::vector<uint32_t>& head, const void* cells, size_t bytes) {
  const std::string tmp = path + ".tmp";
  {
    // The inner scope closes the stream, and so flushes it, before the rename.
    std::ofstream out(tmp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size() * sizeof(uint32_t)));
    out.write(static_cast<const char*>(cells), static_cast<std::streamsize>(bytes));
    if (!out) return makeError("écriture impossible : " + path, "cannot write " + path);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return makeError("écriture impossible : " + path, "cannot write " + path);
  return okStatus();
}

bool readTableHead(std::ifstream& in, std::vector<uint32_t>& head) {
  // The caller sizes head beforehand; its size decides how much is read.
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size() * sizeof(uint32_t)));
  return static_cast<bool>(in);
}

bool readTableCells(std::ifstream& in, void* cells, size_t bytes) {
  in.read(static_cast<char*>(cells), static_cast<std::streamsize>(bytes));
  // Peeking past the cells turns down a file that is too long.
  return in && in.peek() == EOF;
}

}  // namespace vaskel
