// Packed profile data: a JSON object of stored texts, UTF-8, raw DEFLATE
// (no zlib or gzip header) at level 6 (the platform's default level), then
// standard base64. unpackProfileData is the exact inverse and rejects anything
// that is not such a pack.

async function through(bytes: Uint8Array, stream: CompressionStream | DecompressionStream): Promise<Uint8Array> {
  const out = new Blob([bytes as BlobPart]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(out).arrayBuffer());
}

export function toBase64(bytes: Uint8Array): string {
  let binary = '';
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  return btoa(binary);
}

export function fromBase64(text: string): Uint8Array {
  const binary = atob(text); // throws on text that is not base64
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export async function packProfileData(data: Record<string, string>): Promise<string> {
  const json = new TextEncoder().encode(JSON.stringify(data));
  return toBase64(await through(json, new CompressionStream('deflate-raw')));
}

export async function unpackProfileData(packed: string): Promise<Record<string, string>> {
  const raw = await through(fromBase64(packed), new DecompressionStream('deflate-raw'));
  const value: unknown = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(raw));
  if (typeof value !== 'object' || value === null || Array.isArray(value)) throw new Error('pack is not an object');
  const out: Record<string, string> = {};
  for (const [k, v] of Object.entries(value)) {
    if (typeof v !== 'string') throw new Error(`pack member ${k} is not text`);
    out[k] = v;
  }
  return out;
}
