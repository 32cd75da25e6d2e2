// Data files: fetched from the page's own location (the host's app:// store,
// or the local server), ".bin" files inflated from raw DEFLATE, installed in
// the core, and announced to listeners so screens redraw.
import type { Core } from '../core/core';
import { inflateStream } from './inflate';
import type { InflateReply } from './inflate_worker';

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

export function inflateRaw(bytes: Uint8Array): Promise<Uint8Array> {
  return inflateStream(new Blob([bytes as BlobPart]).stream());
}

// Starts fetching and inflating a raw-DEFLATE file in a worker, so the page's
// main thread stays free for the core's start. Null when no worker could run
// (none in this environment, or its script refused). The page's first script
// (index.html) does the same for preflop.bin before this module is parsed.
export function inflateInWorker(path: string): Promise<InflateReply | null> {
  let worker: Worker;
  try {
    worker = new Worker(new URL('./inflate_worker.ts', import.meta.url));
  } catch {
    return Promise.resolve(null);
  }
  return new Promise((resolve) => {
    worker.onmessage = (e: MessageEvent<InflateReply>) => {
      worker.terminate();
      resolve(e.data);
    };
    worker.onerror = (e) => {
      e.preventDefault();
      worker.terminate();
      resolve(null);
    };
    worker.postMessage(new URL(path, location.href).href);
  });
}

// The inflated bytes of a raw-DEFLATE file, from the worker's reply (begun
// here unless handed in); without a worker, inflated on the page.
export async function fetchInflated(path: string, started?: Promise<InflateReply | null>): Promise<Uint8Array> {
  const reply = await (started ?? inflateInWorker(path));
  if (!reply) {
    console.warn(`${path}: no inflate worker, inflating on the page`);
    return inflateRaw(await fetchBytes(path));
  }
  if ('bytes' in reply) return new Uint8Array(reply.bytes);
  if ('status' in reply) throw new AssetMissing(path, reply.status);
  throw new Error(`${path}: ${reply.error}`);
}

type Listener = (path: string) => void;

export class AssetLoader {
  private listeners = new Set<Listener>();
  private failedListeners = new Set<Listener>();
  private inFlight = new Map<string, Promise<boolean>>();

  constructor(private readonly core: Core) {}

  onInstalled(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // Told of every file whose fetch failed (after the failure is logged).
  onFailed(listener: Listener): () => void {
    this.failedListeners.add(listener);
    return () => this.failedListeners.delete(listener);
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
          this.install(path, await (path.endsWith('.bin') ? fetchInflated(path) : fetchBytes(path)));
          return true;
        } catch (e) {
          console.warn(`asset ${path}`, e);
          // A solution load waits for its file: it ends as failed, so screens say the file is missing
          // and a game that waits for it plays on without it.
          if (path.startsWith('six/')) this.core.dispatch('six.assetFailed', { path, status: e instanceof AssetMissing ? e.status : String(e) });
          else if (path.startsWith('icm/') || path.startsWith('postflop/')) this.core.dispatch('asset.failed', { path });
          for (const l of this.failedListeners) l(path);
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
