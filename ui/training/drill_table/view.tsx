// The drill table: a training hand at a simulated table of up to six seats,
// the question and its answer buttons, the range panel and the correction.
// Screens of the Training tab and the Final-table and Postflop tabs fill it
// with their own question; it owns only the layout, the drawer and the keys.
import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { t } from '../../app/i18n';
import { oneDecimal } from '../../app/format';
import { CardBack, CardFace } from '../../tournament/card_view';
import { feltGradient, feltOf } from '../../tournament/geometry';
import {
  keyAction, readRangeMode, seatSlots, stageFit, typingTarget, writeRangeMode,
  type DrillSeat, type DrillTableProps, type RangeMode,
} from './model';
import '../../tournament/table.css';
import './drill_table.css';

const bb = (x: number) => `${oneDecimal(x)} BB`;

function useWindowFit(): number {
  const [fit, setFit] = useState(() => stageFit(window.innerWidth, window.innerHeight));
  useEffect(() => {
    const on = () => setFit(stageFit(window.innerWidth, window.innerHeight));
    window.addEventListener('resize', on);
    return () => window.removeEventListener('resize', on);
  }, []);
  return fit;
}

function SeatBox({ seat, slot, dealer, heroCards }: { seat: DrillSeat; slot: number; dealer: boolean; heroCards: DrillTableProps['heroCards'] }) {
  const cls = ['dt-seat', `dt-slot${slot}`, seat.hero ? 'hero' : '', seat.folded ? 'folded' : '', seat.winner ? 'winner' : ''].join(' ');
  let cards: ComponentChildren = null;
  if (seat.cards === 'hero') cards = heroCards.map((c, k) => <CardFace key={k} card={c} size={seat.hero ? 'hero' : 'seat'} tilt={k === 0 ? -3 : 3} dim={seat.folded} />);
  else if (seat.cards === 'backs') cards = [<CardBack key={0} size="seat" tilt={-4} />, <CardBack key={1} size="seat" tilt={4} />];
  else if (Array.isArray(seat.cards)) cards = seat.cards.map((c, k) => <CardFace key={k} card={c} size="seat" tilt={k === 0 ? -4 : 4} />);
  return (
    <div class={cls} data-slot={slot}>
      {cards && <div class="dt-hole">{cards}</div>}
      <div class="dt-plate">
        <div class="dt-name">{seat.hero ? t(`Toi · ${seat.position}`, `You · ${seat.position}`) : seat.position}</div>
        <div class="dt-stack">{bb(seat.stack)}</div>
        {seat.tag && <span class="dt-tag">{seat.tag}</span>}
      </div>
      {seat.action && <div class="dt-action">{seat.action}</div>}
      {seat.note && <div class="dt-note">{seat.note}</div>}
      {seat.bet > 0 && <div class="dt-bet">{bb(seat.bet)}</div>}
      {dealer && <div class="dt-dealer" title={t('Bouton', 'Button')}>D</div>}
    </div>
  );
}

export function DrillTable(p: DrillTableProps) {
  const fit = useWindowFit();
  const [drawer, setDrawer] = useState(false);
  const [mode, setMode] = useState<RangeMode>(readRangeMode);
  const toggleMode = (m: RangeMode) => {
    setMode(m);
    writeRangeMode(m);
  };
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (typingTarget(e.target)) return;
      const a = keyAction(e.key, { drawerOpen: drawer, answered: p.answered, buttons: p.buttons.length, hasNext: !!p.next });
      if (!a) return;
      e.preventDefault();
      if (a.kind === 'closeDrawer') setDrawer(false);
      else if (a.kind === 'quit') p.quit();
      else if (a.kind === 'answer') p.onAnswer(a.index);
      else if (a.kind === 'next') p.next?.run();
      else toggleMode(mode === 'apres' ? 'toujours' : 'apres');
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });
  const slots = seatSlots(p.seats.length);
  const hideRange = mode === 'apres' && !p.answered;
  const best = p.best ?? [];
  return (
    <div class="drill-table" role="dialog" aria-label={p.title}>
      <div class="dt-stage" style={{ transform: `translate(-50%, -50%) scale(${fit})` }}>
        <header class="dt-top">
          <button class="dt-menu" title={t('Retour au menu (Échap)', 'Back to the menu (Esc)')} onClick={p.quit}>← Menu</button>
          <span class="dt-title">{p.title}</span>
          {p.settings && (
            <button class="dt-settings-btn" aria-expanded={drawer} onClick={() => setDrawer(!drawer)}>
              {t('Réglages', 'Settings')} {drawer ? '▴' : '▾'}
            </button>
          )}
          <span class="dt-score">{p.score ?? ''}</span>
        </header>
        {p.seats.length === 0 ? (
          <div class="dt-empty">{p.empty ?? t('Chargement…', 'Loading…')}</div>
        ) : (
          <>
            <div class="dt-felt" style={{ background: feltGradient(feltOf(p.felt ?? 'ardoise')) }}>
              <div class="dt-centre">
                {p.board && p.board.length > 0 && (
                  <div class="dt-board">{p.board.map((c, k) => <CardFace key={k} card={c} size="board" />)}</div>
                )}
                {p.pot !== undefined && <div class="dt-pot">{t('Pot', 'Pot')} {bb(p.pot)}</div>}
              </div>
              {p.seats.map((s, i) => <SeatBox key={i} seat={s} slot={slots[i]} dealer={i === p.button} heroCards={p.heroCards} />)}
            </div>
            <section class="dt-act">
              {p.eyebrow && <div class="dt-eyebrow">{p.eyebrow}</div>}
              {p.situation && <div class="dt-situation">{p.situation}</div>}
              {p.question && <div class="dt-question">{p.question}</div>}
              <div class="dt-buttons">
                {p.buttons.map((b, i) => {
                  const chosen = p.answered && p.chosen === i;
                  const isBest = p.answered && best.includes(i);
                  const cls = ['dt-answer', b.kind, chosen ? 'chosen' : '', isBest ? 'best' : ''].join(' ');
                  return (
                    <button key={i} class={cls} disabled={p.answered && !chosen && !isBest} data-answer={i} onClick={() => !p.answered && p.onAnswer(i)}>
                      <span class="dt-key">{i + 1}</span> {b.label}
                    </button>
                  );
                })}
              </div>
              {p.answered && (
                <div class="dt-after">
                  <div class="dt-verdict">{p.verdict}</div>
                  {p.next && (
                    <button class="dt-next primary" onClick={p.next.run}>
                      {p.next.label} <span class="dt-key">{t('Espace', 'Space')}</span>
                    </button>
                  )}
                </div>
              )}
            </section>
            <aside class="dt-side">
              {p.range && (
                <section class="dt-range">
                  <h3>{p.range.title}</h3>
                  <div class="dt-mode" role="group">
                    <button aria-pressed={mode === 'apres'} class={mode === 'apres' ? 'on' : ''} title={t('Conditions réelles : la range n’apparaît qu’une fois ta décision prise (raccourci M)', 'Real conditions: the range only appears once you have decided (shortcut M)')} onClick={() => toggleMode('apres')}>
                      {t('Après ma réponse', 'After I answer')}
                    </button>
                    <button aria-pressed={mode === 'toujours'} class={mode === 'toujours' ? 'on' : ''} title={t('La range est affichée avant ta décision : il suffit de la lire (raccourci M)', 'The range is shown before you decide: just read it (shortcut M)')} onClick={() => toggleMode('toujours')}>
                      {t('Toujours visible', 'Always visible')}
                    </button>
                  </div>
                  {p.range.draw(hideRange)}
                  {hideRange && <p class="dt-hidden-note">{t('Conditions réelles : la range s’affiche après ta réponse.', 'Real conditions: the range appears after you answer.')}</p>}
                  {p.range.footer && <div class="dt-range-footer">{p.range.footer}</div>}
                </section>
              )}
              {p.correction && <section class="dt-correction">{p.correction}</section>}
            </aside>
          </>
        )}
        {p.settings && drawer && (
          <div class="dt-backdrop" onClick={() => setDrawer(false)}>
            <div class="dt-drawer" role="dialog" onClick={(e) => e.stopPropagation()}>
              {p.settings}
              <button class="dt-close" onClick={() => setDrawer(false)}>{t('Fermer', 'Close')}</button>
            </div>
          </div>
        )}
      </div>
    </div>
  );
}

// The card that opens a drill table from a page of the Training tab.
export function LaunchCard({ text, button, onLaunch }: { text: string; button?: string; onLaunch: () => void }) {
  return (
    <section class="block launch-card">
      <span class="eyebrow">{t('Simulation de table', 'Table simulation')}</span>
      <p>
        {text} {t('Échap ou « ← Menu » pour revenir ici.', 'Esc or “← Menu” brings you back here.')}
      </p>
      <button class="primary launch-btn" onClick={onLaunch}>{button ?? t('Lancer la simulation', 'Start the simulation')}</button>
    </section>
  );
}
