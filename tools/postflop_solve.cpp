// Solves one flop of the BTN-vs-BB spot with the postflop solver and reports
// iterations, exploitability, time and memory; optionally writes the flop file.
//
//   vaskel-postflop-solve --flop AsJs6s (--ranges FILE | --measurement-ranges)
//       [--target PCT] [--max-iters N] [--check-every N] [--threads N]
//       [--no-iso] [--compact-sums] [--min-line-reach P] [--min-reach R] [--out FILE.bin]
//       [--library DIR]
//
// --compact-sums keeps the strategy sums as 16-bit codes (a third less
// memory for the solver's arrays).
//
// --library DIR adds the flop to a library under DIR (DIR/postflop/index.json
// and its file), for trying the library's commands with other ranges
// (VASKEL_DATA_DIR=DIR); never point it at the shipped data.
//
// FILE holds {"oop": R, "ip": R}, each R being 1326 weights by combo index,
// 169 weights by hand class, or a range text. --measurement-ranges uses the
// plausible ranges derived from the core's playability order (not the spot's).
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/deflate.h"
#include "strategy/postflop/postflop_build.h"
#include "strategy/postflop/postflop_file.h"
#include "strategy/postflop/postflop_json.h"
#include "strategy/postflop/postflop_suits.h"
#include "core/worker_pool.h"

using namespace vaskel;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vaskel-postflop-solve --flop CARDS (--ranges FILE | --measurement-ranges) [--target PCT]\n"
               "       [--max-iters N] [--check-every N] [--threads N] [--no-iso] [--compact-sums] [--min-line-reach P]\n"
               "       [--min-reach R]"
               " [--out FILE.bin] [--library DIR]\n");
  return 2;
}

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string flopText, rangesFile, out, library;
  bool measurement = false;
  FlopSolveOptions opt;
  for (int i = 1; i < argc; ++i) {
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* a = argv[i];
    const char* v = nullptr;
    if (!std::strcmp(a, "--flop") && (v = next())) flopText = v;
    else if (!std::strcmp(a, "--ranges") && (v = next())) rangesFile = v;
    else if (!std::strcmp(a, "--measurement-ranges")) measurement = true;
    else if (!std::strcmp(a, "--target") && (v = next())) opt.targetPct = std::atof(v);
    else if (!std::strcmp(a, "--max-iters") && (v = next())) opt.maxIterations = std::atoi(v);
    else if (!std::strcmp(a, "--check-every") && (v = next())) opt.checkEvery = std::max(1, std::atoi(v));
    else if (!std::strcmp(a, "--threads") && (v = next())) opt.threads = std::atoi(v);
    else if (!std::strcmp(a, "--no-iso")) opt.suitIsomorphism = false;
    else if (!std::strcmp(a, "--compact-sums")) opt.compactSums = true;
    else if (!std::strcmp(a, "--min-line-reach") && (v = next())) opt.minLineReach = std::atof(v);
    else if (!std::strcmp(a, "--min-reach") && (v = next())) opt.minReach = std::atof(v);
    else if (!std::strcmp(a, "--out") && (v = next())) out = v;
    else if (!std::strcmp(a, "--library") && (v = next())) library = v;
    else return usage();
  }
  if (flopText.empty() || (rangesFile.empty() == !measurement)) return usage();
  auto flopCards = parseCards(flopText);
  if (!flopCards || flopCards->size() != 3) {
    std::fprintf(stderr, "flop: three cards expected\n");
    return 2;
  }
  CanonicalFlop canon = canonicalFlop({(*flopCards)[0], (*flopCards)[1], (*flopCards)[2]});

  std::array<std::vector<float>, 2> w;
  if (measurement) {
    w = measurementFlopRanges();
  } else {
    std::ifstream in(rangesFile);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", rangesFile.c_str());
      return 1;
    }
    auto parsed = flopRangesFromText(text.str());
    if (!parsed) {
      std::fprintf(stderr, "%s: %s\n", rangesFile.c_str(), parsed.error().text.en.c_str());
      return 1;
    }
    w = std::move(*parsed);
  }
  // Ranges are given in the live suits; the solve runs on the stored board.
  std::array<std::vector<float>, 2> mapped{std::vector<float>(kComboCount), std::vector<float>(kComboCount)};
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < kComboCount; ++k) {
      const auto [a, b] = comboCardsOf(k);
      mapped[p][comboIndex(mapCard(a, canon.perm), mapCard(b, canon.perm))] = w[p][k];
    }

  const PostflopSpot& spot = *findPostflopSpot("6_20_1_btn_bb");
  opt.progress = [](int iters, double pct, double s) {
    std::fprintf(stderr, "\r%s: %d iterations, exploitability %.3f%% of the pot, %.1f s   ", "solve", iters, pct, s);
    std::fflush(stderr);
  };
  auto solved = solveFlop(spot, canon.cards, mapped, opt);
  std::fprintf(stderr, "\n");
  if (!solved) {
    std::fprintf(stderr, "%s\n", solved.error().text.en.c_str());
    return 1;
  }
  const FlopSolution& s = solved->solution;
  auto bytes = writeFlopFile(s);
  if (!bytes) {
    std::fprintf(stderr, "%s\n", bytes.error().text.en.c_str());
    return 1;
  }
  auto packed = deflateRaw(bytes->data(), bytes->size(), 9);
  if (!packed) {
    std::fprintf(stderr, "%s\n", packed.error().text.en.c_str());
    return 1;
  }
  if (!out.empty()) {
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(packed->data()), static_cast<std::streamsize>(packed->size()));
    if (!f) {
      std::fprintf(stderr, "cannot write %s\n", out.c_str());
      return 1;
    }
  }
  if (!library.empty()) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(library) / "postflop";
    fs::create_directories(root / spot.id);
    PostflopIndex index;
    if (std::ifstream in(root / "index.json"); in) {
      std::stringstream text;
      text << in.rdbuf();
      if (auto old = postflopIndexFromJson(text.str())) index = std::move(*old);
    }
    index.spots.clear();
    PostflopSpotEntry e;
    e.id = spot.id;
    e.pot = spot.pot;
    e.stack = spot.stack;
    e.w = mapped;
    index.spots.push_back(e);
    std::erase_if(index.flops, [&](const PostflopFlopEntry& f) { return f.flop == s.meta.flop; });
    index.flops.push_back(s.meta);
    std::ofstream(root / spot.id / (s.meta.flop + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(packed->data()), static_cast<std::streamsize>(packed->size()));
    std::ofstream(root / "index.json") << postflopIndexToJson(index).dump();
  }
  std::printf("flop %s (%s)  hands %zu/%zu  boards %d/%d/%d  threads %d\n", s.meta.flop.c_str(), s.meta.cls.c_str(),
              s.hands[0].size(), s.hands[1].size(), solved->boards[0], solved->boards[1], solved->boards[2],
              opt.threads > 0 ? opt.threads : WorkerPool::hardwareThreads());
  std::printf("iterations %ld  exploitability %.3f%% of the pot  valueOOP %.4f BB  solve %.1f s\n", s.meta.iters,
              s.meta.exploit, s.meta.valueOOP, solved->seconds);
  std::printf("memory: solver arrays %.0f MB, peak RSS %.0f MB\n", solved->solverBytes / 1048576.0, peakMegabytes());
  std::printf("file: %d nodes, %zu bytes inflated, %zu bytes deflated\n", s.meta.nodes, bytes->size(), packed->size());
  return 0;
}
