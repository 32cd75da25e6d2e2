// The multi-table view: the ordinary table view of the shown tournament,
// built afresh on every switch, with the tab bar of all tables laid over it.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Prefs } from '../../app/prefs';
import { t } from '../../app/i18n';
import type { EngineTournament } from '../api';
import { TableScreen } from '../view';
import { MultiCtrl } from './ctrl';
import { needsHero, tabStatus } from './rules';
import './multi.css';

function TabBar({ ctrl }: { ctrl: MultiCtrl }) {
  const shown = ctrl.shown;
  return (
    <div class="multi-tabs" role="tablist" aria-label="Tables">
      {ctrl.tables.map((g, i) => {
        const v = g.view;
        const waiting = i !== shown && needsHero(v);
        const cls = `multi-tab${i === shown ? ' shown' : ''}${waiting ? ' waiting' : ''}`;
        return (
          <button key={v.key} role="tab" aria-selected={i === shown} class={cls} data-table-tab={i} data-key={v.key} data-waiting={waiting ? '1' : '0'}
            title={`${v.name} · table ${v.tableNo}${waiting ? t(' · à toi de jouer', ' · your turn') : ''}`} onClick={() => ctrl.show(i)}>
            <b>T{i + 1}</b> {tabStatus(v)}
            {waiting && <span class="wait-dot" role="img" aria-label={t('À toi', 'Your turn')} />}
          </button>
        );
      })}
      <label class="multi-auto" title={t('Aller tout seul sur la table où c’est à toi de jouer', 'Jump to the table where it is your turn')}>
        <input type="checkbox" checked={ctrl.auto} onChange={(e) => ctrl.setAuto((e.target as HTMLInputElement).checked)} /> Auto
      </label>
    </div>
  );
}

export function MultiTableScreen(p: {
  games: EngineTournament[];
  prefs: Prefs;
  setPrefs: (p: Prefs) => void;
  backToLobby: () => void;
  close: (g: EngineTournament) => void;
  redraw: () => void;
}) {
  const latest = useRef(p);
  latest.current = p;
  const [ctrl] = useState(() => new MultiCtrl(() => latest.current.games, p.redraw));
  useEffect(() => {
    ctrl.start();
    // The browser tests read the view through this handle.
    (globalThis as { __vaskelMulti?: MultiCtrl }).__vaskelMulti = ctrl;
    return () => ctrl.stop();
  }, []);
  const game = p.games[ctrl.shown];
  if (!game) return null;
  const quit = () => {
    if (game.view.phase !== 'playing') {
      ctrl.show(0);
      p.close(game);
    } else p.backToLobby();
  };
  return (
    <div class="multi-screen" data-screen="multi" data-shown={ctrl.shown}>
      <TableScreen key={game.view.key} game={game} prefs={p.prefs} setPrefs={p.setPrefs} quit={quit} redraw={p.redraw} overlay={<TabBar ctrl={ctrl} />} />
    </div>
  );
}
