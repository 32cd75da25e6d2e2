// The table's top bar: back to the menu, the tournament's figures, the felt,
// the pace and the controls. Each figure stands as a caption over its value,
// so the bar keeps its whole width for readable type in both languages.
import { clock, money, oneDecimal, ordinalSuffix, whole } from '../app/format';
import { t } from '../app/i18n';
import type { TableCtrl } from './ctrl';
import { feltGradient, feltOf, nextFelt } from './geometry';
import { GoalPill } from './goal';
import { PACES, tx } from '../app/lobby/content';

function Fig({ label, value, title, cls }: { label: string; value: string; title?: string; cls?: string }) {
  return (
    <span class={`fig ${cls ?? ''}`} title={title}>
      <span class="fig-label">{label}</span>
      <span class="fig-value">{value}</span>
    </span>
  );
}

export function TopBar({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const lv = v.level;
  const place = v.phase === 'playing' ? v.heroPlace : (v.finishPlace ?? v.heroPlace);
  const bubble = v.remaining - v.paidPlaces;
  const showBubble = bubble > 0 && bubble <= Math.max(10, 0.25 * v.paidPlaces);
  const inMoney = v.remaining <= v.paidPlaces && v.remaining >= 1;
  const felt = feltOf(ctrl.feltId());
  const next = nextFelt(felt.id);
  const avgBB = lv.bb > 0 ? v.avgStack / lv.bb : 0;
  return (
    <div class="top">
      <button class="menu-btn" title={t('Retour au menu : le tournoi est sauvegardé, tu pourras le reprendre', 'Back to the menu: the tournament is saved, you can resume it')} onClick={ctrl.quit}>
        {t('← Menu', '← Menu')}
      </button>
      <span class="title" title={`${v.name} · Table ${v.tableNo}`}>
        <svg viewBox="0 0 16 16" width="12" height="12" aria-hidden="true"><path d="M8 1 L15 8 L8 15 L1 8 Z" fill="#D9B26A" /></svg>
        <span class="title-text">
          <span class="title-name">{v.name}</span>
          <span class="fig-label">Table {v.tableNo}</span>
        </span>
      </span>
      <Fig label={t('Niveau', 'Level')} value={String(lv.n)} />
      <Fig label={t('Blindes', 'Blinds')} value={`${whole(lv.sb)} / ${whole(lv.bb)}`} />
      {lv.ante > 0 && <Fig label="Ante" value={whole(lv.ante)} />}
      <Fig label={t('Suivant', 'Next')} value={clock(ctrl.nextLevelMs())} title={t('Temps avant le niveau suivant', 'Time until the next level')} />
      <Fig label={t('Joueurs', 'Players')} value={`${whole(v.remaining)} / ${whole(v.fieldSize)}`} />
      <Fig label={t('Moy.', 'Avg.')} value={`${oneDecimal(avgBB)} bb`} title={t('Tapis moyen', 'Average stack')} />
      <Fig label={t('Ta place', 'Your rank')} value={`${whole(place)}${ordinalSuffix(place)}`} />
      {showBubble && <Fig cls="bubble" label={t('Bulle :', 'Bubble:')} value={t(`${bubble} avant l’argent`, `${bubble} from the money`)} />}
      {v.goal && <GoalPill goal={v.goal} />}
      {inMoney && <Fig cls="paid" label={t('Payé :', 'Paid:')} value={t(`${money(v.payouts[v.remaining - 1] ?? 0)} min.`, `${money(v.payouts[v.remaining - 1] ?? 0)} minimum.`)} />}
      <span class="grow" />
      <button
        class="felt-swatch"
        style={{ background: feltGradient(felt) }}
        aria-label={t('Tapis', 'Felt')}
        title={t(`Tapis ${felt.fr} (cette table) · clic : ${next.fr}`, `Felt ${felt.en} (this table) · click: ${next.en}`)}
        onClick={ctrl.cycleFelt}
      />
      <select
        class="pace"
        aria-label={t('Rythme', 'Pace')}
        title={t(`Rythme : ${v.pace.hint.fr}`, `Pace: ${v.pace.hint.en}`)}
        value={v.pace.id}
        onChange={(e) => ctrl.setPace((e.target as HTMLSelectElement).value)}
      >
        {PACES.map((p) => (
          <option key={p.id} value={p.id}>{tx(p.label)}</option>
        ))}
      </select>
      <button class={v.paused ? 'pressed' : ''} onClick={ctrl.togglePause}>{v.paused ? t('Reprendre', 'Resume') : 'Pause'}</button>
      <button class={ctrl.hud ? 'pressed' : ''} onClick={ctrl.toggleHud}>HUD</button>
      <button
        class={ctrl.dialog === 'maths' ? 'pressed' : ''}
        data-open="maths"
        title={t('Le calcul complet derrière chaque chiffre (cotes, équité, outs, SPR, EV, ICM) · touche M', 'The full calculation behind every number (odds, equity, outs, SPR, EV, ICM) · key M')}
        onClick={() => ctrl.open('maths')}
      >
        Maths
      </button>
      <button data-open="sheets" title={t('Fiches de référence : cotes, push/fold, opens, équités, ICM (touche S)', 'Reference sheets: odds, push/fold, opens, equities, ICM (key S)')} onClick={() => ctrl.open('sheets')}>{t('Fiches', 'Sheets')}</button>
      <button onClick={() => ctrl.open('history')}>{t('Mains', 'Hands')}</button>
      <button onClick={() => ctrl.open('settings')}>{t('Réglages', 'Settings')}</button>
    </div>
  );
}
