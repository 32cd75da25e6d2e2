// Raw DEFLATE → bytes. The chunks are read one by one and joined once at the
// end: about a quarter faster in Chromium than `new Response(stream).arrayBuffer()`
// on preflop.bin (6.3 → 17 MiB).
export async function inflateStream(deflated: ReadableStream<BufferSource>): Promise<Uint8Array> {
  const reader = deflated.pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks: Uint8Array[] = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    size += value.length;
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const c of chunks) {
    out.set(c, at);
    at += c.length;
  }
  return out;
}
