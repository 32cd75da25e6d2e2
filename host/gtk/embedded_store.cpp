#include "embedded_store.h"

// The store file is pulled in with the assembler's .incbin, so the executable
// holds its bytes as they are and the compiler never sees a byte array.
// VASKEL_STORE_FILE comes from the build.
__asm__(".section .rodata.vaskel_store,\"a\",@progbits\n"
        ".p2align 4\n"
        ".globl vaskel_store_begin\nvaskel_store_begin:\n"
        ".incbin \"" VASKEL_STORE_FILE "\"\n"
        ".globl vaskel_store_end\nvaskel_store_end:\n"
        ".byte 0\n"
        ".previous\n");
extern "C" const uint8_t vaskel_store_begin[];
extern "C" const uint8_t vaskel_store_end[];

namespace vaskel::host {

const uint8_t* embeddedStoreData() { return vaskel_store_begin; }
size_t embeddedStoreSize() { return static_cast<size_t>(vaskel_store_end - vaskel_store_begin); }

}  // namespace vaskel::host
