// The core as the drill screens of the Training tab reach it. The page's start
// hands it over once; without it the drills are not offered.
import type { Core } from '../core/core';

let core: Core | null = null;
type AssetListen = (listener: (path: string) => void) => () => void;
let listenAssets: AssetListen | null = null;

// `onInstalled` tells a screen when a data file it waits for has arrived.
export function registerTrainingCore(c: Core | null, onInstalled: AssetListen | null = null): void {
  core = c;
  listenAssets = onInstalled;
}

export function onTrainingAsset(listener: (path: string) => void): () => void {
  return listenAssets ? listenAssets(listener) : () => {};
}

export const trainingAvailable = () => core !== null;

export function trainingCall<T>(cmd: string, args: unknown): T {
  if (!core) throw new Error('core unavailable');
  return core.call<T>(cmd, args);
}

// The generator's four words, kept by a screen between questions.
export interface RngState {
  a: number;
  b: number;
  c: number;
  d: number;
}
