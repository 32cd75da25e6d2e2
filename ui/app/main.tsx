// Page start, in order: language; the core and its embedded tables; any
// interrupted profile switch; the five data loads. The root screen is shown
// only once all five have settled.
import { render } from 'preact';
import { registerSheetsCore } from '../tournament/sheets/outside';
import { registerRangesCore } from '../training/ranges/ctrl';
import { registerSimulatorCore } from '../training/simulator/view';
import { loadCore } from '../core/core';
import type { EvalResult } from '../core/types';
import { AssetLoader, fetchBytes, fetchInflated } from './assets';
import type { InflateReply } from './inflate_worker';
import { installClickRule } from './links';
import { initLanguage, t } from './i18n';
import { coreLibraries } from './libraries';
import { decisionLog } from './decision_log';
import { addIcmSpots } from './icm_spots';
import { readPrefs } from './prefs';
import { activeProfile, finishProfileSwitch, nameRecoveredProfiles } from './profiles';
import { ProfileMenuCtrl } from './profile_menu_ctrl';
import { Root } from './root';
import { RootCtrl, type SixStart } from './root_ctrl';
import { loadStartupData } from './startup_data';
import { registerTournaments } from './tournament';
import { engineFactory } from '../tournament/api';
import { ledger } from '../tournament/bankroll/ledger';
import { registerSetupCore } from '../tournament/setup/api';
import { registerTrainingCore } from '../training/core';
import { appendIcmDecisions } from '../training/final_table/api';
import './theme.css';

const wasm = fetchBytes('core.wasm'); // fetched while the language is decided
// Fetched and inflated in a worker while the core starts, begun by the page's
// first script where it ran; its outcome is handled with the other startup
// loads (the empty catch only keeps an early failure from being reported as
// unhandled before then).
const preflop = fetchInflated('preflop.bin', (window as { vaskelPreflop?: Promise<InflateReply | null> }).vaskelPreflop);
preflop.catch(() => {});

async function start(el: HTMLElement): Promise<void> {
  const lang = initLanguage();
  let assets: AssetLoader | null = null;
  const core = await loadCore({ wasmBinary: await wasm, lang, requestAsset: (p) => void assets?.request(p) });
  assets = new AssetLoader(core);
  // A known hand through the engine: proof that core.wasm runs (and a mark for the host's self-test).
  el.dataset.engine = core.call<EvalResult>('eval', { cards: 'As Ks Qs Js Ts' }).hex;
  try {
    await finishProfileSwitch();
  } catch (e) {
    console.error('profils : reprise impossible', e);
  }
  await nameRecoveredProfiles().catch((e) => console.error('profils : noms non retrouvés', e));
  await loadStartupData(coreLibraries(assets), preflop);
  if (core.call<string[]>('commands').includes('pfmaths.next')) registerTrainingCore(core, assets);
  registerSheetsCore(core);
  registerRangesCore(core, assets);
  registerSimulatorCore(core);
  // The tournament engine lives in the core; a build without it offers no game.
  if (core.call<string[]>('commands').includes('tournament.create')) {
    registerTournaments(engineFactory(core));
    registerSetupCore(core);
  }

  const draw = () => render(<Root root={root} menu={menu} />, el);
  const root = new RootCtrl(readPrefs(activeProfile().name), draw, {
    bankroll: {
      hasBuyin: ledger.hasBuyin,
      pay: (key, cfg) => ledger.payBuyin(key, cfg.name, cfg.buyin, cfg.fieldSize),
      settle: (key, t) => void ledger.payPrize(key, t.s.finishPlace ?? 0, t.s.prize ?? 0),
    },
    icmSpots: { add: addIcmSpots },
    icmLog: { append: appendIcmDecisions },
    ...(core.call<string[]>('commands').includes('leaks.append') ? { decisionLog: decisionLog(core) } : {}),
  });
  const menu = new ProfileMenuCtrl(
    draw,
    (name) => root.setPrefs({ ...root.prefs, name }),
    () => location.reload(),
  );
  // The browser tests and the page benchmark open the simulator through this.
  (globalThis as { __vaskelOpenSix?: (s: SixStart) => void }).__vaskelOpenSix = (s) => root.openSix(s);
  addEventListener('pagehide', root.pageHide);
  document.addEventListener('visibilitychange', () => document.visibilityState === 'hidden' && root.pageHide());
  installClickRule();
  draw();
  performance.mark('vaskel:root-shown');
  el.dataset.ready = '1';
}

const el = document.getElementById('root')!;
start(el).catch((e) => {
  console.error('start', e);
  el.textContent = t('Vaskel Poker n’a pas pu démarrer.', "Vaskel Poker couldn't start.");
  el.className = 'error';
});
