// The five loads of the start; the promise settles when every one has,
// whatever their outcome. preflop.bin, the one large file, may be begun
// earlier (by the page's first script, while the core starts) and handed in.
// A missing file is logged (or, for the deviation and ICM indexes, silently
// replaced by an empty list).
import { fetchBytes, fetchInflated } from './assets';
import type { Libraries } from './libraries';

async function fetchJson(path: string): Promise<unknown> {
  return JSON.parse(new TextDecoder().decode(await fetchBytes(path)));
}

export async function loadStartupData(libs: Libraries, preflop = fetchInflated('preflop.bin')): Promise<void> {
  const loads: Promise<void>[] = [
    preflop
      .then((bytes) => libs.preflopData(bytes))
      .catch((e) => console.error('preflop.bin introuvable : le coach ne jugera que le push/fold', e)),
    fetchJson('six/x/index.json')
      .then((list) => libs.deviationIndex(list))
      .catch(() => libs.deviationIndex([])),
    fetchJson('icm/index.json')
      .then((list) => libs.icmIndex(list))
      .catch(() => libs.icmIndex([])),
    fetchJson('postflop/index.json')
      .then((index) => libs.postflopIndex(index))
      .catch((e) => console.error('postflop/index.json introuvable : pas de postflop résolu', e)),
    fetchJson('six/index.json')
      .then((names) => libs.multiwayIndex(names, 'six/'))
      .catch((e) => console.error('six/index.json introuvable : pas de ranges multiway', e)),
  ];
  await Promise.allSettled(loads);
}
