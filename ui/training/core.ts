// The core as the drill screens of the Training tab reach it. The page's start
// hands it over once; without it the drills are not offered.
import type { Core, RawTexts } from '../core/core';

let core: Core | null = null;
type AssetListener = (path: string) => void;
export interface AssetEvents {
  onInstalled(listener: AssetListener): () => void;
  onFailed(listener: AssetListener): () => void;
}
let assetEvents: AssetEvents | null = null;

// `assets` tells a screen when a data file it waits for has arrived or failed.
export function registerTrainingCore(c: Core | null, assets: AssetEvents | null = null): void {
  core = c;
  assetEvents = assets;
}

export function onTrainingAsset(installed: AssetListener, failed: AssetListener): () => void {
  if (!assetEvents) return () => {};
  const a = assetEvents.onInstalled(installed), b = assetEvents.onFailed(failed);
  return () => {
    a();
    b();
  };
}

export const trainingAvailable = () => core !== null;

export function trainingCall<T>(cmd: string, args: unknown, texts?: RawTexts): T {
  if (!core) throw new Error('core unavailable');
  return core.call<T>(cmd, args, texts);
}

// The generator's four words, kept by a screen between questions.
export interface RngState {
  a: number;
  b: number;
  c: number;
  d: number;
}
