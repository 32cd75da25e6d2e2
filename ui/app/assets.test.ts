import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Core } from '../core/core';
import { AssetLoader } from './assets';

describe('AssetLoader', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('tells the core of every library file it could not fetch, so that no load waits for good', async () => {
    vi.stubGlobal('fetch', async () => new Response(null, { status: 404 }));
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const told: [string, unknown][] = [];
    const core = { dispatch: (cmd: string, args: unknown) => told.push([cmd, args]), installAsset: () => {} } as unknown as Core;
    const loader = new AssetLoader(core);
    const failed: string[] = [];
    loader.onFailed((p) => failed.push(p));
    for (const path of ['six/6_20_1.bin', 'icm/6_20_eq_icm.bin', 'postflop/6_20_1_btn_bb/AsJs6s.bin', 'lessons/x.json'])
      expect(await loader.request(path)).toBe(false);
    expect(told).toEqual([
      ['six.assetFailed', { path: 'six/6_20_1.bin', status: 404 }],
      ['asset.failed', { path: 'icm/6_20_eq_icm.bin' }],
      ['asset.failed', { path: 'postflop/6_20_1_btn_bb/AsJs6s.bin' }],
    ]);
    expect(failed).toHaveLength(4);
  });
});
