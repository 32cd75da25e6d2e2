// Packs the page and the served data files into the host's asset store.
//   vaskel-pack-assets --out STORE [--depfile FILE] [--quality 0..11]
//                      [--page DIR] [--data DIR --only NAME,NAME...]
// Every file under --page is served at "/" + its path; under --data only the
// named files and folders are (the rest of data/ is for the core's build).
// The depfile lists every file read and every folder searched, so the build
// packs again when a file changes, appears or disappears. The ".bin" data
// files are raw DEFLATE streams already: they are stored as they are, and
// only the page and the JSON files are Brotli-packed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "asset_store.h"

namespace fs = std::filesystem;
using vaskel::host::StoreFile;

namespace {

std::vector<uint8_t> readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string depEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

struct Collector {
  std::vector<StoreFile> files;
  std::set<std::string> deps;

  // The nearest folder that exists, so a later creation is noticed.
  void watchMissing(fs::path p) {
    while (!p.empty() && !fs::exists(p)) p = p.parent_path();
    if (!p.empty()) deps.insert(fs::absolute(p).string());
  }

  void add(const fs::path& file, const std::string& assetPath, bool data = false) {
    files.push_back({assetPath, readAll(file), data && file.extension() == ".bin"});
    deps.insert(fs::absolute(file).string());
  }

  void addTree(const fs::path& dir, const std::string& prefix, bool data = false) {
    if (!fs::is_directory(dir)) return watchMissing(dir);
    deps.insert(fs::absolute(dir).string());
    std::vector<fs::path> entries;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (e.is_directory()) deps.insert(fs::absolute(e.path()).string());
      else if (e.is_regular_file()) entries.push_back(e.path());
    }
    for (const auto& f : entries) add(f, prefix + fs::relative(f, dir).generic_string(), data);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string out, depfile, page, data, only;
  int quality = 9;
  for (int i = 1; i < argc; ++i) {
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(std::string("missing value after ") + argv[i]);
      return argv[++i];
    };
    std::string a = argv[i];
    try {
      if (a == "--out") out = next();
      else if (a == "--depfile") depfile = next();
      else if (a == "--page") page = next();
      else if (a == "--data") data = next();
      else if (a == "--only") only = next();
      else if (a == "--quality") quality = std::stoi(next());
      else throw std::runtime_error("unknown argument " + a);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vaskel-pack-assets: %s\n", e.what());
      return 2;
    }
  }
  if (out.empty() || quality < 0 || quality > 11) {
    std::fprintf(stderr, "usage: vaskel-pack-assets --out STORE [--depfile FILE] [--quality 0..11] [--page DIR] [--data DIR --only A,B]\n");
    return 2;
  }
  try {
    auto t0 = std::chrono::steady_clock::now();
    Collector c;
    if (!page.empty()) c.addTree(page, "/");
    if (!data.empty()) {
      c.deps.insert(fs::absolute(data).string());
      std::stringstream names(only);
      for (std::string name; std::getline(names, name, ',');) {
        if (name.empty()) continue;
        fs::path p = fs::path(data) / name;
        if (fs::is_directory(p)) c.addTree(p, "/" + name + "/", true);
        else if (fs::is_regular_file(p)) c.add(p, "/" + name, true);
        else c.watchMissing(p);
      }
    }
    vaskel::host::PackStats stats;
    std::vector<uint8_t> store = vaskel::host::packStore(c.files, quality, &stats);
    std::string tmp = out + ".tmp";
    {
      std::ofstream o(tmp, std::ios::binary);
      o.write(reinterpret_cast<const char*>(store.data()), static_cast<std::streamsize>(store.size()));
      if (!o) throw std::runtime_error("cannot write " + tmp);
    }
    fs::rename(tmp, out);
    if (!depfile.empty()) {
      std::ofstream d(depfile);
      d << depEscape(out) << ":";
      for (const auto& dep : c.deps) d << " \\\n  " << depEscape(dep);
      d << "\n";
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("asset store: %zu entries, %zu distinct contents (%zu kept as they are), %.1f KiB raw (%.1f KiB distinct) -> %.1f KiB packed (%.1f%%), %.2fs\n",
                stats.entries, stats.blobs, stats.plainBlobs, stats.rawBytes / 1024.0, stats.uniqueBytes / 1024.0,
                stats.storeBytes / 1024.0, stats.rawBytes ? 100.0 * stats.storeBytes / stats.rawBytes : 0.0, secs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vaskel-pack-assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
