// The native host's bridge, when the page runs inside the desktop window; the
// page's own facilities otherwise. The host answers every call with a promise.

interface HostHandler {
  postMessage(message: unknown): Promise<unknown>;
}

function bridge(): HostHandler | null {
  const w = globalThis as { webkit?: { messageHandlers?: Record<string, HostHandler | undefined> } };
  return w.webkit?.messageHandlers?.vaskel ?? null;
}

export function inHost(): boolean {
  return bridge() !== null;
}

// One asynchronous call to the host; rejects with the host's error text.
export async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const b = bridge();
  if (!b) throw new Error('no host bridge');
  const reply = (await b.postMessage({ cmd, args })) as { ok: boolean; result?: T; error?: string };
  if (!reply || !reply.ok) throw new Error(reply?.error ?? 'host call failed');
  return reply.result as T;
}

export function openUrl(url: string): void {
  if (inHost()) {
    invoke('plugin:opener|open_url', { url }).catch((e) => console.error('open_url', e));
  } else {
    window.open(url, '_blank', 'noopener,noreferrer');
  }
}

export interface HttpResponse {
  status: number;
  statusText: string;
  headers: [string, string][];
  body: Uint8Array;
}

// An HTTP request through the host's client (limited to its allow-list), or
// the page's own fetch outside the host.
// `maxBytes` caps the body: a longer one is dropped and the call rejects.
export async function httpFetch(
  url: string, init: { method?: string; headers?: [string, string][]; body?: string; maxBytes?: number } = {},
): Promise<HttpResponse> {
  const max = init.maxBytes ?? Infinity;
  const tooLarge = () => new Error(`response larger than ${max} bytes`);
  if (!inHost()) {
    const r = await fetch(url, { method: init.method ?? 'GET', headers: init.headers, body: init.body });
    const chunks: Uint8Array[] = [];
    let size = 0;
    if (r.body) {
      const reader = r.body.getReader();
      for (;;) {
        const { value, done } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > max) {
          await reader.cancel();
          throw tooLarge();
        }
        chunks.push(value);
      }
    }
    return { status: r.status, statusText: r.statusText, headers: [...r.headers.entries()], body: joinChunks(chunks) };
  }
  const rid = await invoke<number>('plugin:http|fetch', {
    clientConfig: { method: init.method ?? 'GET', url, headers: init.headers ?? [], data: init.body ?? null },
  });
  const head = await invoke<{ status: number; statusText: string; headers: [string, string][] }>('plugin:http|fetch_send', { rid });
  const chunks: Uint8Array[] = [];
  let size = 0;
  for (;;) {
    const part = await invoke<{ data: string; done: boolean }>('plugin:http|fetch_read_body', { rid });
    if (part.data) {
      const chunk = Uint8Array.from(atob(part.data), (c) => c.charCodeAt(0));
      size += chunk.length;
      chunks.push(chunk);
    }
    if (size > max) {
      if (!part.done) await invoke('plugin:http|fetch_cancel_body', { rid }).catch(() => {});
      throw tooLarge();
    }
    if (part.done) break;
  }
  return { ...head, body: joinChunks(chunks) };
}

function joinChunks(chunks: Uint8Array[]): Uint8Array {
  const body = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
  let at = 0;
  for (const c of chunks) body.set(c, (at += c.length) - c.length);
  return body;
}
