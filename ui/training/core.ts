// The core as the drill screens of the Training tab reach it. The page's start
// hands it over once; without it the drills are not offered.
import type { Core } from '../core/core';

let core: Core | null = null;

export function registerTrainingCore(c: Core | null): void {
  core = c;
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
