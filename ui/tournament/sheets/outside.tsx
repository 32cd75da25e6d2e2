// The sheets outside a game: opened over whatever screen shows (the lobby,
// the learning path), with the core the page started. `openSheets` is also
// what the browser tests and the page benchmark call.
import { useEffect, useState } from 'preact/hooks';
import type { Core } from '../../core/core';
import { SheetsDialog } from './view';

let core: Core | null = null;
let shown = false;
const listeners = new Set<() => void>();
const notify = () => listeners.forEach((l) => l());

export function registerSheetsCore(c: Core | null): void {
  core = c;
}

export function openSheets(): void {
  if (!core) return;
  shown = true;
  notify();
}

export function closeSheets(): void {
  shown = false;
  notify();
}

(globalThis as { __vaskelSheets?: { open(): void; close(): void } }).__vaskelSheets = { open: openSheets, close: closeSheets };

export function SheetsOutsideGame() {
  const [, setTick] = useState(0);
  useEffect(() => {
    const l = () => setTick((n) => n + 1);
    listeners.add(l);
    const onKey = (e: KeyboardEvent) => shown && e.key === 'Escape' && closeSheets();
    addEventListener('keydown', onKey);
    return () => {
      listeners.delete(l);
      removeEventListener('keydown', onKey);
    };
  }, []);
  if (!shown || !core) return null;
  return <SheetsDialog core={core} game={null} close={closeSheets} />;
}
