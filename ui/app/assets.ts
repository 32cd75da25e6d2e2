// Data files: fetched from the page's own location (the host's app:// store,
// or the local server), ".bin" files inflated from raw DEFLATE, installed in
// the core, and announced to listeners so screens redraw.
import type { Core } from '../core/core';

export class AssetMissing extends Error {
  constructor(
    readonly path: string,
    readonly status: number,
  ) {
    super(`${path}: ${status}`);
  }
}

// The raw bytes of a file, or AssetMissing carrying a non-success status.
export async function fetchBytes(path: string): Promise<Uint8Array> {
  const response = await fetch(path);
  if (!response.ok) throw new AssetMissing(path, response.status);
  return new Uint8Array(await response.arrayBuffer());
}

export async function inflateRaw(bytes: Uint8Array): Promise<Uint8Array> {
  const out = new Blob([bytes as BlobPart]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(out).arrayBuffer());
}

type Listener = (path: string) => void;

export class AssetLoader {
  private listeners = new Set<Listener>();
  private inFlight = new Map<string, Promise<boolean>>();

  constructor(private readonly core: Core) {}

  onInstalled(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  install(path: string, bytes: Uint8Array): void {
    this.core.installAsset(path, bytes);
    for (const l of this.listeners) l(path);
  }

  // One load per file at a time; failures are logged, never shown.
  request(path: string): Promise<boolean> {
    let p = this.inFlight.get(path);
    if (!p) {
      p = (async () => {
        try {
          const bytes = await fetchBytes(path);
          this.install(path, path.endsWith('.bin') ? await inflateRaw(bytes) : bytes);
          return true;
        } catch (e) {
          console.warn(`asset ${path}`, e);
          return false;
        } finally {
          this.inFlight.delete(path);
        }
      })();
      this.inFlight.set(path, p);
    }
    return p;
  }
}
