#include "core/embedded.h"

// Each table is pulled in with the assembler's .incbin, so the bytes are the
// file's bytes and the compiler never sees a giant array. VASKEL_DATA_DIR and
// the VASKEL_HAS_* flags come from the build, which knows which files exist.

#if defined(__wasm__)
// The wasm assembler knows neither .pushsection nor .previous; module-level
// assembly is emitted on its own, so leaving the section open is harmless.
#define VASKEL_SECTION(name) ".section .rodata." name ",\"\",@\n"
#define VASKEL_END_SECTION(sym) ".size " sym "_begin, " sym "_end - " sym "_begin\n.size " sym "_end, 1\n"
#else
#define VASKEL_SECTION(name) ".pushsection .rodata." name ",\"a\",@progbits\n"
#define VASKEL_END_SECTION(sym) ".popsection\n"
#endif

#define VASKEL_EMBED(sym, file)                         \
  __asm__(VASKEL_SECTION(#sym)                          \
          ".p2align 4\n"                                \
          ".globl " #sym "_begin\n" #sym "_begin:\n"   \
          ".incbin \"" VASKEL_DATA_DIR "/" file "\"\n" \
          ".globl " #sym "_end\n" #sym "_end:\n"       \
          ".byte 0\n" VASKEL_END_SECTION(#sym));        \
  extern "C" const uint8_t sym##_begin[];               \
  extern "C" const uint8_t sym##_end[];

namespace vaskel {

#if VASKEL_HAS_EQUITY_MATRIX
VASKEL_EMBED(vaskel_equity_matrix, "equity_matrix.bin")
Blob embeddedEquityMatrix() {
  return {vaskel_equity_matrix_begin, static_cast<size_t>(vaskel_equity_matrix_end - vaskel_equity_matrix_begin)};
}
#else
Blob embeddedEquityMatrix() { return {}; }
#endif

}  // namespace vaskel
