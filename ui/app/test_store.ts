// A Web Storage for tests that can be full or fail on a chosen write, and
// that records its state after every write (to replay a stop at any point).

export interface MemoryStoreOptions {
  capacity?: number; // total characters of keys and values, like a browser quota
  failFromWrite?: number; // the Nth write (1-based) and all later ones throw
  failOnlyWrite?: number; // only the Nth write throws
}

export class MemoryStore implements Storage {
  private items = new Map<string, string>();
  writes = 0;
  readonly history: Map<string, string>[] = [];

  constructor(
    init: Record<string, string> = {},
    public options: MemoryStoreOptions = {},
  ) {
    for (const [k, v] of Object.entries(init)) this.items.set(k, v);
  }

  get length(): number {
    return this.items.size;
  }
  key(i: number): string | null {
    return [...this.items.keys()][i] ?? null;
  }
  getItem(key: string): string | null {
    return this.items.has(key) ? this.items.get(key)! : null;
  }
  setItem(key: string, value: string): void {
    this.countWrite();
    const next = new Map(this.items).set(key, String(value));
    const { capacity } = this.options;
    if (capacity !== undefined && size(next) > capacity) throw new DOMException('full', 'QuotaExceededError');
    this.items = next;
    this.history.push(new Map(this.items));
  }
  removeItem(key: string): void {
    this.countWrite();
    this.items.delete(key);
    this.history.push(new Map(this.items));
  }
  clear(): void {
    this.items.clear();
  }
  snapshot(): Record<string, string> {
    return Object.fromEntries(this.items);
  }
  private countWrite(): void {
    this.writes++;
    const { failFromWrite, failOnlyWrite } = this.options;
    if ((failFromWrite !== undefined && this.writes >= failFromWrite) || this.writes === failOnlyWrite)
      throw new DOMException('refused', 'QuotaExceededError');
  }
}

function size(items: Map<string, string>): number {
  let n = 0;
  for (const [k, v] of items) n += k.length + v.length;
  return n;
}

// A store whose every access throws, as some engines do when storage is off.
export class BrokenStore implements Storage {
  get length(): number {
    throw new DOMException('denied', 'SecurityError');
  }
  key(): string | null {
    throw new DOMException('denied', 'SecurityError');
  }
  getItem(): string | null {
    throw new DOMException('denied', 'SecurityError');
  }
  setItem(): void {
    throw new DOMException('denied', 'SecurityError');
  }
  removeItem(): void {
    throw new DOMException('denied', 'SecurityError');
  }
  clear(): void {}
}
