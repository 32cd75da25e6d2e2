// The five loads of the start, all begun together; the promise settles when
// every one has, whatever their outcome. A missing file is logged (or, for the
// deviation and ICM indexes, silently replaced by an empty list).
import { fetchBytes } from './assets';
import type { Libraries } from './libraries';

async function fetchJson(path: string): Promise<unknown> {
  return JSON.parse(new TextDecoder().decode(await fetchBytes(path)));
}

export async function loadStartupData(libs: Libraries): Promise<void> {
  const loads: Promise<void>[] = [
    fetchBytes('preflop.bin')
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
