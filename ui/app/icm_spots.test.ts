import { beforeEach, describe, expect, it } from 'vitest';
import { addIcmSpots } from './icm_spots';
import { CAP, KEY, useStores } from './storage';
import { MemoryStore } from './test_store';

let local: MemoryStore;
beforeEach(() => {
  local = new MemoryStore();
  useStores(local, new MemoryStore());
});
const stored = () => JSON.parse(local.getItem(KEY.icmSpots)!) as Record<string, unknown>[];

describe('the ICM call spots kept for the drills', () => {
  it('puts the newest first, one per tournament and hand, within the cap', () => {
    local.setItem(KEY.icmSpots, JSON.stringify([{ handId: 3, tkey: 'a', took: 'fold' }, 'junk', { handId: 9, tkey: 'b' }]));
    addIcmSpots([{ handId: 3, took: 'call' }, { handId: 4, took: 'fold' }], 'Sunday', 'a', 100);
    expect(stored().map((s) => [s.tkey, s.handId, s.took ?? null])).toEqual([
      ['a', 4, 'fold'],
      ['a', 3, 'call'], // the fresh record replaces the earlier one of the same hand
      ['b', 9, null],
    ]);
    expect(stored()[0]).toMatchObject({ tournament: 'Sunday', date: 100 });

    addIcmSpots(Array.from({ length: CAP.icmSpots + 5 }, (_, i) => ({ handId: 100 + i })), 'Big', 'c', 200);
    expect(stored()).toHaveLength(CAP.icmSpots);
    expect(stored()[0].handId).toBe(100 + CAP.icmSpots + 4);
  });
});
