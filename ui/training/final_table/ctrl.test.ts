import { describe, expect, it } from 'vitest';
import type { CorrectionData, ExploreArgs, ExploreResult, FinalTableApi } from './api';
import { EXPLORE_DEFAULTS, FinalTableCtrl } from './ctrl';

// A library that answers the explorer as the core would for the settings
// asked: a profile whose seat is beyond the table reads as "eq"; spots 0 and
// 4; files that arrive when the test says so.
function fakeApi() {
  const calls: ExploreArgs[] = [];
  const corrections: string[] = [];
  const state = { loaded: false, arrive: (_path: string) => {} };
  const api: Partial<FinalTableApi> = {
    library: () => ({ has: true, players: [3, 4, 5, 6], depths: [10, 15, 20, 30] }),
    explore: (args) => {
      calls.push({ ...args });
      const seat = Number(args.profile.slice(1));
      const profile = args.profile !== 'eq' && seat >= args.players ? 'eq' : args.profile;
      const spots = [0, 4].map((node) => ({ node, reach: 0.5, path: `node ${node}` }));
      const spot = spots.find((s) => s.node === args.node) ?? spots[0];
      return {
        has: true, players: args.players, D: args.D, profile, cfgId: `${args.players}_${args.D}_${profile}`, configText: '', seats: [],
        status: state.loaded ? 'ready' : 'loading', spots: state.loaded ? spots : [], cls: args.cls, className: '',
        spot: state.loaded ? { ...spot, key: '', actor: 0, seat: 'UTG', level: 0, actions: [], reach: [], icmStrat: [], chipStrat: [], playIcm: 0, playChip: 0 } : null,
      } satisfies ExploreResult;
    },
    correction: (cfgId, node, cls) => {
      corrections.push(`${cfgId}|${node}|${cls}`);
      return { loading: true } as CorrectionData;
    },
    draw: () => ({ has: true, question: null }),
    onAsset: (installed) => {
      state.arrive = installed;
      return () => {};
    },
  };
  return { api: api as FinalTableApi, calls, corrections, state };
}

describe('the final-table explorer controller', () => {
  it('opens on Explore with its defaults, and shows the solution when its files arrive', () => {
    const f = fakeApi();
    const ctrl = new FinalTableCtrl(f.api, () => {});
    expect(ctrl.view).toBe('explore');
    expect(ctrl.exploreGrid).toBe('premium');
    expect(f.calls[0]).toEqual(EXPLORE_DEFAULTS);
    expect(ctrl.explored?.status).toBe('loading');
    f.state.loaded = true;
    f.state.arrive('icm/6_20_eq_i.bin');
    expect(ctrl.explored?.status).toBe('ready');
  });

  it('resets the spot when the configuration changes, and drops a profile whose seat left the table', () => {
    const f = fakeApi();
    f.state.loaded = true;
    const ctrl = new FinalTableCtrl(f.api, () => {});
    ctrl.setSpot(4);
    expect(ctrl.explored?.spot?.node).toBe(4);
    ctrl.setExplore({ profile: 'g3' });
    expect(ctrl.exploreArgs.node).toBe(-1);
    expect(ctrl.explored?.spot?.node).toBe(0);
    ctrl.setExplore({ players: 3 });
    expect(ctrl.exploreArgs.profile).toBe('eq');
    ctrl.setExplore({ players: 6 });
    expect(ctrl.explored?.cfgId).toBe('6_20_eq'); // the dropped profile stays dropped
  });

  it('asks for the correction again only when the class or the spot changes, or while it loads', () => {
    const f = fakeApi();
    f.state.loaded = true;
    const ctrl = new FinalTableCtrl(f.api, () => {});
    ctrl.exploreCorrection();
    ctrl.exploreCorrection();
    expect(f.corrections).toEqual(['6_20_eq|0|0', '6_20_eq|0|0']); // still loading: asked again
    f.api.correction = (cfgId, node, cls) => {
      f.corrections.push(`${cfgId}|${node}|${cls}`);
      return { loading: false } as CorrectionData;
    };
    ctrl.exploreCorrection();
    ctrl.exploreCorrection();
    ctrl.selectClass(168);
    ctrl.exploreCorrection();
    ctrl.setSpot(4);
    ctrl.exploreCorrection();
    expect(f.corrections.slice(2)).toEqual(['6_20_eq|0|0', '6_20_eq|0|168', '6_20_eq|4|168']);
  });
});
