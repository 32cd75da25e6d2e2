// Fetches one raw-DEFLATE file and inflates it as its bytes arrive, off the
// page's main thread; the inflated buffer is transferred back, not copied.
// Request: an absolute URL. Reply: { bytes } | { status } (non-success HTTP
// status) | { error } (network or corrupt data).
import { inflateStream } from './inflate';

export type InflateReply = { bytes: ArrayBuffer } | { status: number } | { error: string };

const scope = self as unknown as { onmessage: ((e: MessageEvent<string>) => void) | null; postMessage(m: InflateReply, t?: Transferable[]): void };

scope.onmessage = async (e) => {
  try {
    const response = await fetch(e.data);
    if (!response.ok || !response.body) {
      scope.postMessage({ status: response.status });
      return;
    }
    const { buffer } = await inflateStream(response.body);
    scope.postMessage({ bytes: buffer as ArrayBuffer }, [buffer as ArrayBuffer]);
  } catch (err) {
    scope.postMessage({ error: String(err) });
  }
};
