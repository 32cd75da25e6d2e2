// Where the five startup loads hand their data. Each strategy library lives in
// the core and reads its index and files as installed assets; a library's own
// area may replace its entry here with a richer hand-over.
import type { AssetLoader } from './assets';

export interface Libraries {
  preflopData(bytes: Uint8Array): void; // preflop.bin, inflated
  deviationIndex(list: unknown): void; // six/x/index.json, [] when absent
  icmIndex(list: unknown): void; // icm/index.json, [] when absent
  postflopIndex(index: unknown): void;
  multiwayIndex(names: unknown, folder: string): void; // six/index.json with "six/"
}

const json = (v: unknown) => new TextEncoder().encode(JSON.stringify(v));

export function coreLibraries(assets: AssetLoader): Libraries {
  return {
    preflopData: (bytes) => assets.install('preflop.bin', bytes),
    deviationIndex: (list) => assets.install('six/x/index.json', json(list)),
    icmIndex: (list) => assets.install('icm/index.json', json(list)),
    postflopIndex: (index) => assets.install('postflop/index.json', json(index)),
    multiwayIndex: (names, folder) => assets.install(`${folder}index.json`, json(names)),
  };
}
