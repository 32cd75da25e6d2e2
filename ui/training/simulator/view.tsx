// The six-max simulator screen on the 1440 × 900 stage of the table view:
// top bar, the table, the range panel, settings, the action panel, the
// statistics, the criteria drawer and the report.
import { useEffect, useState } from 'preact/hooks';
import { useStageScale } from '../../tournament/view';
import { t } from '../../app/i18n';
import { oneDecimal, pct, twoDecimals } from '../../app/format';
import type { Prefs } from '../../app/prefs';
import type { SixStart } from '../../app/root_ctrl';
import type { Core } from '../../core/core';
import { RangeGrid } from '../../shared/range_grid/range_grid';
import { KIND_LABEL } from '../ranges/model';
import { actionLabel, type GridAction } from '../../shared/range_grid/actions';
import { CardBack, CardFace } from '../../tournament/card_view';
import { CENTRE, STAGE_H, STAGE_W, betPoint, feltGradient, feltOf, roomGradient, roomOf, seatBox } from '../../tournament/geometry';
import {
  EXAM_LENS, GRID_MODES, KINDS, MODES, POSITIONS, SimCtrl, TIMERS, TOLS, ZERO_TARGET, actionOfCode,
  type Badge, type GridMode, type LogRecord, type Mode, type QAction, type Question, type ReportScope, type Tally, type TolId,
} from './ctrl';
import '../../tournament/table.css';
import './simulator.css';

let core: Core | null = null;
export function registerSimulatorCore(c: Core | null): void {
  core = c;
}
export const simulatorCore = () => core;

const MODE_TEXT: Record<Mode, [string, string, string, string]> = {
  spots: ['Spots ciblés', 'Targeted spots', 'Tu choisis les positions et les types de spots. Les mains ratées reviennent jusqu’à ce que tu les maîtrises.',
    "You choose the positions and spot types. Missed hands come back until you've mastered them."],
  table: ['Table continue', 'Live table', 'Comme à une vraie table : le bouton tourne, de vraies cartes, et la main continue après ton action.',
    'Like a real table: the button moves, real cards, and the hand plays on after your action.'],
  examen: ['Examen', 'Exam', 'Une série de décisions à une table continue, grille cachée, au chrono, correction seulement à la fin.',
    'A series of decisions at a live table, grid hidden, on the clock, feedback only at the end.'],
  zero: ['Zéro faute', 'Zero mistakes', '50 décisions justes d’affilée à une table continue : une seule faute remet le compteur à zéro.',
    '50 correct decisions in a row at a live table: a single mistake resets the counter to zero.'],
};
const GRID_TEXT: Record<GridMode, [string, string]> = {
  visible: ['Visible', 'Visible'], partielle: ['Partielle', 'Partial'], cachee: ['Cachée', 'Hidden'], progressive: ['Progressive', 'Progressive'],
};
const TOL_TEXT: Record<TolId, [string, string, number, number]> = {
  stricte: ['Stricte', 'Strict', 20, 0.02], normale: ['Normale', 'Normal', 10, 0.05], souple: ['Souple', 'Lenient', 5, 0.15],
};
const KIND_TEXT: Record<string, [string, string]> = KIND_LABEL;
const KIND_SHORT: Record<string, [string, string]> = {
  open: ['Open', 'Open'], vsOpen: ['vs open', 'vs open'], callers: ['Open+call', 'Open+call'], vs3bet: ['vs 3-bet', 'vs 3-bet'],
  vs4bet: ['vs 4-bet', 'vs 4-bet'], vsJam: ['vs tapis', 'vs shove'], limp: ['Limp SB', 'SB limp'],
};
const SEVERITY: Record<string, [string, string, string]> = {
  parfait: ['Parfait', 'Perfect', '#9FD3A8'], correct: ['Correct (stratégie mixte)', 'Correct (mixed strategy)', '#9FD3A8'],
  imprecision: ['Imprécision', 'Inaccuracy', '#EBCB8E'], erreur: ['Erreur', 'Mistake', '#F0B26E'], 'grosse erreur': ['Grosse erreur', 'Big mistake', '#E6A0A0'],
};
const tx = (p: readonly [string, string, ...unknown[]]) => t(p[0], p[1]);

const gridAction = (a: { action: GridAction['kind']; size: number }, raiseLevel = 1): GridAction => ({
  kind: a.action, size: a.action === 'fold' || a.action === 'check' ? undefined : a.size, raiseLevel,
});
// The table's raise level at this node: raises before it, plus one.
const levelOf = (q: Question) => 1 + q.steps.filter((s) => s.action === 'raise' || s.action === 'allin').length;
const labelOf = (q: Question, a: QAction) => actionLabel(gridAction(a, levelOf(q)));

const formatName = (n: number) => (n === 2 ? t('Tête-à-tête', 'Heads-up') : t(`${n} joueurs`, `${n}-handed`));
const spotName = (r: { n: number; S: number; A: number; label: string }) =>
  `${r.n === 2 ? 'HU' : t(`${r.n}j`, `${r.n}-max`)} · ${oneDecimal(r.S)} BB${r.A === 0 ? t(' sans ante', ' no ante') : ''} · ${r.label}`;
export function badgeName(b: Badge): string {
  const who = b.n === 2 ? 'HU' : t(`${b.n} joueurs`, `${b.n}-handed`);
  const depth = b.S === 'mix' ? t('toutes profondeurs', 'all depths') : `${oneDecimal(b.S)} BB`;
  return `${who} ${depth}${b.A === 0 ? t(' sans ante', ' no ante') : ''} (${tx(TOL_TEXT[b.tol])})`;
}

export function criteriaSummary(c: SimCtrl): string {
  const k = c.crit;
  const parts = [
    formatName(k.formats[0]),
    k.stacks.length === 1 ? `${oneDecimal(k.stacks[0])} BB` : t('toutes profondeurs', 'all depths'),
    k.antes.length === 1 ? (k.antes[0] ? 'BB ante' : t('sans ante', 'no ante')) : t('ante ou non', 'ante or not'),
  ];
  if (c.cfg.mode === 'spots' && !c.looping()) {
    parts.push(k.positions.length === 0 || k.positions.length >= POSITIONS.length ? t('toutes positions', 'all positions') : k.positions.join(', '));
    parts.push(k.kinds.length >= KINDS.length ? t('tous les spots', 'all spots') : t(`${k.kinds.length} types de spots`, `${k.kinds.length} spot types`));
  }
  return parts.join(' · ');
}

export function SimulatorScreen({ core, start, prefs, quit }: { core: Core; start: SixStart; prefs: Prefs; quit: () => void }) {
  const [, setTick] = useState(0);
  const [ctrl] = useState(() => new SimCtrl(core, start, () => setTick((n) => n + 1), quit));
  const scale = useStageScale();
  useEffect(() => {
    ctrl.start();
    (globalThis as { __vaskelSim?: SimCtrl }).__vaskelSim = ctrl; // read by the browser tests and the benchmark
    addEventListener('keydown', ctrl.onKey);
    return () => {
      removeEventListener('keydown', ctrl.onKey);
      ctrl.stop();
    };
  }, []);
  return (
    <div class="table-screen sim-screen" data-screen="six" data-deciding={ctrl.deciding() ? '1' : '0'} data-answered={ctrl.grade ? '1' : '0'}
      style={{ background: roomGradient(roomOf(prefs.room)) }}>
      <div class="stage" style={{ width: `${STAGE_W}px`, height: `${STAGE_H}px`, transform: `translate(-50%, -50%) scale(${scale})`, '--scale': String(scale) } as never}>
        <SimTopBar ctrl={ctrl} />
        <TableView ctrl={ctrl} felt={prefs.felt ?? 'ardoise'} />
        <RangePanel ctrl={ctrl} />
        <SettingsPanel ctrl={ctrl} />
        <DecisionPanel ctrl={ctrl} />
        <StatsPanel ctrl={ctrl} />
        {ctrl.drawer && <CriteriaDrawer ctrl={ctrl} />}
        {ctrl.report && <ReportView ctrl={ctrl} scope={ctrl.report} />}
      </div>
    </div>
  );
}

function SimTopBar({ ctrl }: { ctrl: SimCtrl }) {
  const m = ctrl.cfg.mode;
  return (
    <header class="sim-top">
      <button onClick={() => { ctrl.stop(); ctrl.quit(); }} title={t('Retour au menu (Échap)', 'Back to the menu (Esc)')}>{t('← Menu', '← Menu')}</button>
      <span class="brand">{t('Ranges préflop', 'Preflop ranges')}</span>
      <select aria-label={t('Mode', 'Mode')} title={t(MODE_TEXT[m][2], MODE_TEXT[m][3])} value={m}
        onChange={(e) => ctrl.setCfg({ mode: (e.target as HTMLSelectElement).value as Mode })}>
        {MODES.map((id) => <option key={id} value={id}>{tx(MODE_TEXT[id])}</option>)}
      </select>
      <button onClick={() => ctrl.toggleDrawer(true)}>{t('Critères', 'Criteria')}</button>
      <span class="sim-summary">{criteriaSummary(ctrl)}</span>
      {ctrl.looping() && (
        <span class="sim-loop">
          {t('Boucle :', 'Loop:')} {ctrl.q?.label ?? ''}
          <button onClick={ctrl.leaveLoop}>{t('Quitter la boucle', 'Leave the loop')}</button>
        </span>
      )}
      <button class="sim-report-btn" onClick={() => ctrl.openReport('session')}>{t('Bilan', 'Report')}</button>
    </header>
  );
}

function actionText(a: { action: string; size: number }): string {
  switch (a.action) {
    case 'fold': return t('Couché', 'Folded');
    case 'check': return 'Check';
    case 'limp': return 'Limp';
    case 'call': return `Call ${oneDecimal(a.size)}`;
    case 'allin': return t('Tapis', 'All-in');
    default: return t(`Relance ${oneDecimal(a.size)}`, `Raise to ${oneDecimal(a.size)}`);
  }
}

function TableView({ ctrl, felt }: { ctrl: SimCtrl; felt: string }) {
  const q = ctrl.q;
  const n = q?.n ?? ctrl.crit.formats[0];
  const live = q?.live;
  const steps = live ? live.steps : q?.steps ?? [];
  const bets = live ? live.bets : q?.bets ?? [];
  const folded = new Set(steps.filter((s) => s.action === 'fold').map((s) => s.seat));
  const lastAction = new Map<number, { action: string; size: number }>();
  for (const s of steps) lastAction.set(s.seat, s);
  const over = !!live?.over;
  const shown = new Set<number>(over ? live!.shown : ctrl.grade && !live ? Array.from({ length: n }, (_, i) => i) : []);
  const winners = new Set(over ? live!.winners : []);
  const clock = ctrl.secondsLeft();
  const stacks = q?.stacks ?? (live?.stacks ?? []);
  // The n players sit on the last n of six seats; the hero at the bottom.
  const heroTable = q ? 6 - n + q.hero : 5;
  const position = (seat: number) => (((6 - n + seat - heroTable) % 6) + 6) % 6;
  const pot = live ? live.pot : q?.pot ?? 0;
  let body = null;
  if (!q) {
    const text = ctrl.loading ? t('Chargement des solutions…', 'Loading solutions…')
      : ctrl.examDone ? t('Examen terminé.', 'Exam finished.') : ctrl.error ?? '';
    body = <div class="sim-table-note" data-note>{text}</div>;
  }
  return (
    <div class="sim-table" style={{ width: `${STAGE_W}px`, height: `${STAGE_H}px` }}>
      <div class="rim" />
      <div class="felt" style={{ background: feltGradient(feltOf(felt)) }} />
      <div class="felt-line" />
      {body}
      {q && pot > 0 && (
        <div class="pot" data-pot={pot}><span class="pot-label">Pot</span> <span class="pot-amount">{`${oneDecimal(pot)} bb`}</span></div>
      )}
      {over && live!.board.length > 0 && (
        <div class="board">{live!.board.map((c) => <CardFace key={c} card={c} size="board" />)}</div>
      )}
      {q && Array.from({ length: n }, (_, seat) => {
        const pos = position(seat);
        const box = seatBox(pos, 6);
        const hero = seat === q.hero;
        const act = lastAction.get(seat);
        const tag = seat === n - 2 && n > 2 ? 'SB' : seat === n - 1 ? 'BB' : n === 2 && seat === 0 ? 'SB' : null;
        const isFolded = folded.has(seat) || (live?.folded[seat] ?? false);
        const hand = q.hands[seat];
        const faceUp = hero || shown.has(seat);
        const bet = bets[seat] ?? 0;
        const bp = betPoint(pos, 6);
        return (
          <>
            <div key={`s${seat}`} class={`seat ${hero ? 'hero' : 'bot'}${winners.has(seat) ? ' winner' : ''}${isFolded ? ' folded' : ''}`}
              data-seat={seat} style={{ left: `${box.x}px`, top: `${box.y}px` }}>
              {hand && (!isFolded || hero) && (
                <div class={`hole${hero ? ' hero-hole' : faceUp ? '' : ' backs'}`}>
                  {faceUp
                    ? [<CardFace key="a" card={hand[0]} size={hero ? 'hero' : 'seat'} tilt={-3} dim={isFolded} />,
                      <CardFace key="b" card={hand[1]} size={hero ? 'hero' : 'seat'} tilt={3} dim={isFolded} />]
                    : [<CardBack key="a" size="seat" tilt={-6} />, <CardBack key="b" size="seat" tilt={6} />]}
                </div>
              )}
              <div class="seat-box">
                <div class="seat-text">
                  <div class="seat-name">{hero ? t('Toi', 'You') : positionName(n, seat)}</div>
                  <div class="seat-stack">{`${oneDecimal(Math.max(0, (stacks[seat] ?? q.S) - bet))} bb`}</div>
                </div>
                {tag && <span class="tag">{tag}</span>}
                {hero && clock !== null ? <div class="seat-action" data-clock>{`${clock} s`}</div>
                  : act && <div class="seat-action">{actionText(act)}</div>}
              </div>
            </div>
            {bet > 0 && !isFolded && (
              <div key={`b${seat}`} class="bet" style={{ left: `${bp.x}px`, top: `${bp.y}px` }}><span class="chip" />{oneDecimal(bet)}</div>
            )}
          </>
        );
      })}
      <div class="sim-centre" style={{ left: `${CENTRE.x - 1}px`, top: `${CENTRE.y}px` }} />
    </div>
  );
}

const POS_NAMES: Record<number, string[]> = {
  2: ['SB', 'BB'], 3: ['BTN', 'SB', 'BB'], 4: ['CO', 'BTN', 'SB', 'BB'], 5: ['HJ', 'CO', 'BTN', 'SB', 'BB'], 6: ['UTG', 'HJ', 'CO', 'BTN', 'SB', 'BB'],
};
const positionName = (n: number, seat: number) => POS_NAMES[n]?.[seat] ?? `J${seat + 1}`;

function RangePanel({ ctrl }: { ctrl: SimCtrl }) {
  const q = ctrl.q;
  const exam = ctrl.cfg.mode === 'examen';
  if (!q || !q.actions || q.actions.length === 0) {
    return (
      <section class="sim-panel sim-range">
        <div class="panel-title">{t('Ta range ici', 'Your range here')}</div>
        <p class="muted">{q?.live?.over ? t('Main terminée.', 'Hand over.') : t('En attente d’une décision.', 'Waiting for a decision.')}</p>
      </section>
    );
  }
  const shown = ctrl.gridShown();
  const level = levelOf(q);
  const actions = q.actions.map((a) => gridAction(a, level));
  const freqs = Array.from({ length: 169 }, (_, c) => q.actions.map((a) => a.grid[c]));
  const ev = Array.from({ length: 169 }, (_, c) => q.actions.map((a) => a.gridEv[c]));
  const hidden = shown === 'hidden' || !ctrl.gridVisible;
  const masked = shown === 'partial' ? familyMask(q.cls) : null;
  let note = '';
  if (exam) note = t('Examen : la grille reste cachée jusqu’au bilan.', 'Exam: the grid stays hidden until the report.');
  else if (shown === 'hidden') note = t('Grille cachée : elle apparaît après ta réponse.', 'Grid hidden: it appears after you answer.');
  else if (shown === 'partial') note = t('La famille de ta main est cachée : elle apparaît après ta réponse.', "Your hand's family is hidden: it appears after you answer.");
  if (ctrl.cfg.grid === 'progressive' && !exam) {
    const k = ctrl.spotStreak();
    note += t(` Spot réussi ${k} fois d’affilée.`, ` Spot answered correctly ${k} times in a row.`);
  }
  return (
    <section class="sim-panel sim-range" data-grid={hidden ? 'hidden' : shown}>
      <div class="sim-range-head">
        <span class="panel-title">{t(`Ta range ici · ${q.heroPos}`, `Your range here · ${q.heroPos}`)}</span>
        {!exam && (
          <button onClick={() => { ctrl.gridVisible = !ctrl.gridVisible; ctrl.redraw(); }}>
            {ctrl.gridVisible ? t('Masquer', 'Hide') : t('Afficher', 'Show')}
          </button>
        )}
      </div>
      <RangeGrid actions={actions} freqs={freqs} ev={ev} hero={q.cls} hidden={hidden} masked={masked}
        reach={q.heroActed ? q.heroReach ?? null : null} reachFloor={0.005} cellSize={27} ariaLabel={t('Grille de la solution', 'Solution grid')} />
      {note && <p class="muted sim-note">{note.trim()}</p>}
      <p class="muted sim-note">{t(`Solveur multiway, exploitabilité ${oneDecimal(q.exploit)} mbb/main.`, `Multiway solver, exploitability ${oneDecimal(q.exploit)} mbb/hand.`)}</p>
    </section>
  );
}

// The partial grid hides the hero's family: all pairs for a pair, else the
// classes with the same high card and suitedness (grid layout: row = high card).
function familyMask(cls: number): boolean[] {
  const r = Math.floor(cls / 13), c = cls % 13;
  return Array.from({ length: 169 }, (_, i) => {
    const ri = Math.floor(i / 13), ci = i % 13;
    if (r === c) return ri === ci;
    if (c > r) return ri === r && ci > ri; // suited: same row, right of the diagonal
    return ci === c && ri > ci; // offsuit: same column, below the diagonal
  });
}

function Seg<T extends string | number | boolean>({ label, value, options, set, disabled, title }: {
  label: string; value: T; options: [T, string][]; set: (v: T) => void; disabled?: boolean; title?: string;
}) {
  return (
    <div class="sim-seg" title={title}>
      <span class="sim-seg-label">{label}</span>
      <div class="sim-seg-buttons" role="group" aria-label={label}>
        {options.map(([v, text]) => (
          <button key={String(v)} class={v === value ? 'on' : ''} aria-pressed={v === value} disabled={disabled} onClick={() => set(v)}>{text}</button>
        ))}
      </div>
    </div>
  );
}

function SettingsPanel({ ctrl }: { ctrl: SimCtrl }) {
  const c = ctrl.cfg;
  const exam = c.mode === 'examen';
  const tol = TOL_TEXT[c.tol];
  const items = Object.keys((ctrl.srs as { items?: object }).items ?? {}).length;
  return (
    <section class="sim-panel sim-settings">
      <div class="panel-title">{t('Réglages', 'Settings')}</div>
      <Seg label={t('Grille', 'Grid')} value={c.grid} disabled={exam} options={GRID_MODES.map((g) => [g, tx(GRID_TEXT[g])])} set={(grid) => ctrl.setCfg({ grid })} />
      <Seg label={t('Chrono', 'Timer')} value={c.timer} options={TIMERS.map((s) => [s, s === 0 ? t('Non', 'Off') : `${s} s`])} set={(timer) => ctrl.setCfg({ timer })}
        title={c.timer ? t(`${c.timer} secondes pour décider ; ensuite tu checkes ou tu te couches.`, `${c.timer} seconds to decide; after that you check or fold.`) : t('Pas de limite de temps.', 'No time limit.')} />
      <Seg label={t('Tolérance', 'Tolerance')} value={c.tol} options={TOLS.map((id) => [id, tx(TOL_TEXT[id])])} set={(v) => ctrl.setCfg({ tol: v })}
        title={t(`Juste si le solveur joue l’action au moins ${tol[2]} % du temps ou si elle perd moins de ${twoDecimals(tol[3])} BB.`,
          `Correct if the solver plays the action at least ${tol[2]}% of the time or if it loses less than ${twoDecimals(tol[3])} BB.`)} />
      <label class="sim-check"><input type="checkbox" checked={c.rng} onChange={() => ctrl.setCfg({ rng: !c.rng })} />{t('Tirage mains mixtes', 'Randomize mixed hands')}</label>
      {c.mode === 'spots' && (
        <div class="sim-row">
          <label class="sim-check" title={t('Les mains ratées reviennent après 3, 8, 20, 50 puis 120 décisions tant que tu les rejoues juste.', 'Missed hands come back after 3, 8, 20, 50, then 120 decisions as long as you keep playing them right.')}>
            <input type="checkbox" checked={c.srs} onChange={() => ctrl.setCfg({ srs: !c.srs })} />{t('Révisions', 'Reviews')}
          </label>
          <label class="sim-check"><input type="checkbox" checked={ctrl.crit.focus === 'hard'} onChange={() => ctrl.setCrit({ focus: ctrl.crit.focus === 'hard' ? 'natural' : 'hard' })} />{t('Mains difficiles', 'Hard hands')}</label>
        </div>
      )}
      {exam && <Seg label={t('Longueur', 'Length')} value={c.examLen} options={EXAM_LENS.map((k) => [k, t(`${k} décisions`, `${k} decisions`)])} set={(examLen) => ctrl.setCfg({ examLen })} />}
      {c.mode === 'spots' && c.srs && (
        <div class="sim-row muted">
          {items > 0 ? t(`${items} main(s) à revoir, dont ${ctrl.due.length} maintenant.`, `${items} hand(s) to review, ${ctrl.due.length} due now.`) : t('Aucune main à revoir.', 'No hands to review.')}
          {ctrl.due.length > 0 && <button onClick={ctrl.reviewAll}>{t('Tout revoir', 'Review all')}</button>}
        </div>
      )}
    </section>
  );
}

function DecisionPanel({ ctrl }: { ctrl: SimCtrl }) {
  const q = ctrl.q;
  const g = ctrl.grade;
  const exam = ctrl.cfg.mode === 'examen';
  if (!q) return <section class="sim-panel sim-actions" />;
  const live = q.live;
  if (live?.over && !g) {
    return (
      <section class="sim-panel sim-actions">
        <p class="sim-end" data-end>{live.end}</p>
        <button class="primary" onClick={ctrl.nextHand}>{t('Main suivante', 'Next hand')} <kbd>{t('Espace', 'Space')}</kbd></button>
      </section>
    );
  }
  const best = g ? Math.max(...q.actions.map((a) => a.ev)) : 0;
  const sev = g ? SEVERITY[g.severity] : null;
  return (
    <section class="sim-panel sim-actions">
      <div class="sim-spot">
        {ctrl.review && <span class="sim-tag">{t('Révision', 'Review')}</span>}
        <strong>{q.label}</strong>
        <span class="muted">
          {t(`${oneDecimal(q.S)} BB effectifs · `, `${oneDecimal(q.S)} BB effective · `)}{q.A ? 'BB ante' : t('sans ante', 'no ante')}
          {q.toCall > 0 ? t(` · à payer ${oneDecimal(q.toCall)} bb`, ` · ${oneDecimal(q.toCall)} bb to call`) : ''}
        </span>
        {ctrl.roll > 0 && <span class="sim-roll">{`🎲 ${ctrl.roll}`}</span>}
      </div>
      <div class="sim-buttons">
        {q.actions.map((a, i) => {
          const kind = a.action === 'raise' || a.action === 'allin' ? 'raise' : a.action === 'fold' ? 'fold' : 'call';
          const marked = g && !exam && (i === g.chosen || a.ev >= best - 1e-9);
          return (
            <button key={i} class={`sim-act ${kind}${marked ? ' marked' : ''}${g && i === g.chosen ? ' chosen' : ''}`} disabled={!ctrl.deciding()}
              onClick={() => ctrl.answer(i)} data-action={i}>
              <kbd>{i + 1}</kbd> {labelOf(q, a)}
            </button>
          );
        })}
      </div>
      {g && !exam && sev && (
        <div class="sim-verdict" data-verdict={g.severity} data-correct={g.correct ? '1' : '0'}>
          <span style={{ color: g.timeout ? '#E6A0A0' : sev[2] }}>
            {g.timeout ? t('Temps écoulé', "Time's up") : t(sev[0], sev[1])}
            {!g.correct ? ` · −${twoDecimals(Math.max(0.1, g.loss))} BB` : ''}
          </span>
          <p class="sim-detail">{detail(ctrl, q)}</p>
          <div class="sim-row">
            {ctrl.cfg.mode === 'spots' && !ctrl.looping() && (
              <button onClick={ctrl.loop} title={t('Rejouer ce spot en boucle avec d’autres mains', 'Replay this spot in a loop with other hands')}>{t('Boucle', 'Loop')}</button>
            )}
            {live && !live.over ? (
              <button class="primary" onClick={ctrl.continue}>{t('Continuer', 'Continue')} <kbd>{t('Espace', 'Space')}</kbd></button>
            ) : (
              <button class="primary" onClick={ctrl.nextHand}>{t('Main suivante', 'Next hand')} <kbd>{t('Espace', 'Space')}</kbd></button>
            )}
          </div>
        </div>
      )}
    </section>
  );
}

function detail(ctrl: SimCtrl, q: Question): string {
  const g = ctrl.grade!;
  const parts = q.actions.map((a) => `${labelOf(q, a)} ${pct(a.freq)} (EV ${a.ev >= 0 ? '+' : '−'}${twoDecimals(Math.abs(a.ev))})`);
  let text = `${q.clsName} : ${parts.join(' · ')}`;
  if (ctrl.roll > 0) {
    text += g.rngAction !== undefined
      ? t(` · dé ${ctrl.roll} → ${labelOf(q, q.actions[g.rngAction])}`, ` · roll ${ctrl.roll} → ${labelOf(q, q.actions[g.rngAction])}`)
      : t(' · main non mixte : le dé ne compte pas', " · not a mixed hand: the roll doesn't count");
  }
  return t(text, text.replace(' : ', ': '));
}

function StatsPanel({ ctrl }: { ctrl: SimCtrl }) {
  const c = ctrl.cfg;
  if (c.mode === 'examen') {
    return (
      <section class="sim-panel sim-stats">
        <div class="panel-title">{t('Examen', 'Exam')}</div>
        <p class="sim-big">{t(`${ctrl.examCount} / ${c.examLen} décisions`, `${ctrl.examCount} / ${c.examLen} decisions`)}</p>
        <p class="muted">{t(`Grille cachée, ${c.timer || 12} s par décision, correction à la fin.`, `Grid hidden, ${c.timer || 12} s per decision, feedback at the end.`)}</p>
        {ctrl.examDone && <button onClick={ctrl.restartExam}>{t('Recommencer', 'Start over')}</button>}
      </section>
    );
  }
  if (c.mode === 'zero') {
    const tol = tx(TOL_TEXT[c.tol]);
    return (
      <section class="sim-panel sim-stats" data-zero={ctrl.zero.count}>
        <div class="panel-title">{t(`Zéro faute · tolérance ${tol}`, `Zero mistakes · tolerance ${tol}`)}</div>
        <p class="sim-big" data-zero-count>{t(`${ctrl.zero.count} / ${ZERO_TARGET} · record ${ctrl.zero.best}`, `${ctrl.zero.count} / ${ZERO_TARGET} · record ${ctrl.zero.best}`)}</p>
        <div class="sim-bar"><div style={{ width: `${(100 * ctrl.zero.count) / ZERO_TARGET}%` }} /></div>
        {ctrl.badgeEarned && <p class="sim-badge" data-badge>{t(`Badge obtenu : ${badgeName(ctrl.badgeEarned)} !`, `Badge earned: ${badgeName(ctrl.badgeEarned)}!`)}</p>}
        <p class="muted" data-badges>{t('Badges : ', 'Badges: ')}{ctrl.badges.length ? ctrl.badges.map(badgeName).join(', ') : t('aucun pour l’instant', 'none yet')}</p>
      </section>
    );
  }
  const session = ctrl.records('session');
  const hist = ctrl.log;
  const share = (r: LogRecord[]) => (r.length ? r.filter((x) => x.ok).length / r.length : 0);
  const lost = session.reduce((a, r) => a + r.loss, 0);
  const q = ctrl.q;
  const tol = tx(TOL_TEXT[c.tol]);
  return (
    <section class="sim-panel sim-stats">
      <div class="panel-title">{t('Ta série', 'Your streak')}</div>
      <p class="sim-big">{ctrl.streak()} <span class="muted">{t('décisions justes d’affilée', 'correct decisions in a row')}</span></p>
      <p>{t(`Session : ${pct(share(session))} sur ${session.length} · EV perdue ${twoDecimals(lost)} BB`, `Session: ${pct(share(session))} of ${session.length} · EV lost ${twoDecimals(lost)} BB`)}</p>
      <p>{t(`Historique : ${pct(share(hist))} sur ${hist.length}`, `History: ${pct(share(hist))} of ${hist.length}`)}</p>
      {q && q.kind && <p class="muted">{t(`Spot : ${tx(KIND_TEXT[q.kind] ?? [q.kind, q.kind])} · tolérance ${tol}.`, `Spot: ${tx(KIND_TEXT[q.kind] ?? [q.kind, q.kind])} · tolerance ${tol}.`)}</p>}
    </section>
  );
}

function CriteriaDrawer({ ctrl }: { ctrl: SimCtrl }) {
  const k = ctrl.crit;
  const idx = ctrl.core.call<{ plain: { n: number; S: number; A: number }[]; configs: { id: string; cfg: { n: number; S: number; multi: boolean } }[] }>('six.index', {});
  const formats = Array.from(new Set(idx.plain.map((p) => p.n))).sort((a, b) => b - a);
  const depths = Array.from(new Set(idx.plain.filter((p) => p.n === k.formats[0]).map((p) => p.S))).sort((a, b) => a - b);
  const anteKey = k.antes.length === 1 ? String(k.antes[0]) : 'both';
  const toggle = (list: string[], x: string, all: readonly string[]) => {
    const base = list.length === 0 ? [...all] : list;
    const next = base.includes(x) ? base.filter((y) => y !== x) : [...base, x];
    return next.length === 0 ? base : next; // a toggle never empties its list
  };
  const targeted = ctrl.cfg.mode === 'spots' && !ctrl.looping();
  return (
    <aside class="sim-drawer" role="dialog" aria-label={t('Critères', 'Criteria')}>
      <div class="sim-range-head">
        <span class="panel-title">{t('Critères', 'Criteria')}</span>
        <button onClick={() => ctrl.toggleDrawer(false)}>{t('Fermer', 'Close')}</button>
      </div>
      <Seg label="Format" value={k.formats[0]} options={formats.map((n) => [n, n === 2 ? t('Tête-à-tête', 'Heads-up') : n === 6 ? '6-max' : t(`${n} joueurs`, `${n}-handed`)])}
        set={(n) => ctrl.setCrit({ formats: [n], stacks: [] })} />
      <div class="sim-seg">
        <span class="sim-seg-label">{t('Profondeur', 'Depth')}</span>
        <div class="sim-seg-buttons wrap" role="group">
          <button class={k.stacks.length === 0 ? 'on' : ''} onClick={() => ctrl.setCrit({ stacks: [] })}>{t('Toutes', 'All')}</button>
          {depths.map((S) => <button key={S} class={k.stacks.length === 1 && k.stacks[0] === S ? 'on' : ''} onClick={() => ctrl.setCrit({ stacks: [S] })}>{oneDecimal(S)}</button>)}
        </div>
      </div>
      <Seg label="Ante" value={anteKey} options={[['1', 'BB ante'], ['0', t('Sans ante', 'No ante')], ['both', t('Ante ou non', 'Ante or not')]]}
        set={(v) => ctrl.setCrit({ antes: v === 'both' ? [1, 0] : [Number(v)] })} />
      {k.cfgId ? (
        <div class="sim-seg"><span class="sim-seg-label">{t('Tailles', 'Sizes')}</span>
          <button onClick={() => { const c = { ...ctrl.crit }; delete c.cfgId; ctrl.crit = c; ctrl.setCrit({}); }}>{t('Tapis inégaux ✕', 'Unequal stacks ✕')}</button></div>
      ) : (
        <Seg label={t('Tailles', 'Sizes')} value={k.multi} options={[[false, t('Une taille', 'One size')], [true, t('Deux tailles', 'Two sizes')]]} set={(multi) => ctrl.setCrit({ multi })} />
      )}
      {targeted ? (
        <>
          <div class="sim-seg"><span class="sim-seg-label">Positions</span>
            <div class="sim-seg-buttons wrap" role="group">
              {POSITIONS.map((p) => {
                const on = k.positions.length === 0 || k.positions.includes(p);
                return <button key={p} class={on ? 'on' : ''} aria-pressed={on} onClick={() => ctrl.setCrit({ positions: toggle(k.positions, p, POSITIONS) })}>{p}</button>;
              })}
            </div></div>
          <div class="sim-seg"><span class="sim-seg-label">Spots</span>
            <div class="sim-seg-buttons wrap" role="group">
              {KINDS.map((id) => {
                const on = k.kinds.includes(id);
                return <button key={id} class={on ? 'on' : ''} aria-pressed={on} onClick={() => ctrl.setCrit({ kinds: toggle(k.kinds, id, KINDS) })}>{tx(KIND_SHORT[id])}</button>;
              })}
            </div></div>
        </>
      ) : (
        <p class="muted">{ctrl.looping() ? t('En boucle sur un spot : quitte la boucle pour choisir les positions et les spots.', 'Looping on one spot: leave the loop to choose positions and spots.')
          : t('À une table continue, toutes les positions et tous les spots viennent dans l’ordre du jeu.', 'At a live table every position and spot comes up as the hands play.')}</p>
      )}
    </aside>
  );
}

function TallyTable({ title, rows, name }: { title: string; rows: Tally[]; name: (k: Tally['key']) => string }) {
  return (
    <table class="sim-tally">
      <thead><tr><th>{title}</th><th>{t('Décisions', 'Decisions')}</th><th>{t('Justes', 'Correct')}</th><th>{t('EV perdue', 'EV lost')}</th></tr></thead>
      <tbody>
        {rows.map((r) => {
          const share = r.n ? r.ok / r.n : 0;
          return (
            <tr key={String(r.key)}>
              <td>{name(r.key)}</td><td>{r.n}</td>
              <td class={share >= 1 ? 'good' : share < 0.85 ? 'warn' : ''}>{pct(share)}</td><td>{twoDecimals(r.loss)}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

function ReportView({ ctrl, scope }: { ctrl: SimCtrl; scope: ReportScope }) {
  const r = ctrl.reportOf(scope);
  const tabs: [ReportScope, string][] = [['session', 'Session'], ['history', t('Historique', 'History')]];
  if (ctrl.cfg.mode === 'examen' || scope === 'exam') tabs.unshift(['exam', t('Examen', 'Exam')]);
  const share = r.n ? r.ok / r.n : 0;
  const per100 = r.n ? (100 * r.loss) / r.n : 0;
  return (
    <div class="sim-report" role="dialog" aria-label={t('Bilan', 'Report')}>
      <div class="sim-range-head">
        <span class="panel-title">{t('Bilan', 'Report')}</span>
        <div class="sim-seg-buttons" role="group">
          {tabs.map(([id, label]) => <button key={id} class={id === scope ? 'on' : ''} onClick={() => ctrl.openReport(id)}>{label}</button>)}
        </div>
        <button onClick={() => ctrl.openReport(null)}>{t('Fermer', 'Close')}</button>
      </div>
      {r.n === 0 ? <p>{t('Aucune décision pour l’instant.', 'No decisions yet.')}</p> : (
        <>
          <p class="sim-headline" data-headline>
            {t(`${pct(share)} de décisions justes sur ${r.n} · EV perdue ${twoDecimals(r.loss)} BB (${twoDecimals(per100)} BB pour 100 décisions)`,
              `${pct(share)} correct decisions out of ${r.n} · EV lost ${twoDecimals(r.loss)} BB (${twoDecimals(per100)} BB per 100 decisions)`)}
            {r.ok === r.n ? t(' · zéro faute', ' · zero mistakes') : ''}
          </p>
          <div class="sim-report-body">
            <div class="sim-report-col">
              <TallyTable title={t('Par position', 'By position')} rows={r.byPosition} name={String} />
              <TallyTable title={t('Par type de spot', 'By spot type')} rows={r.byKind} name={(k) => tx(KIND_TEXT[String(k)] ?? [String(k), String(k)])} />
              <TallyTable title={t('Par profondeur', 'By depth')} rows={r.byDepth} name={(k) => `${oneDecimal(Number(k))} BB`} />
              {r.byFormat.length > 1 && <TallyTable title={t('Par format', 'By format')} rows={r.byFormat} name={(k) => (k === 2 ? t('Tête-à-tête', 'Heads-up') : t(`${k} joueurs`, `${k} players`))} />}
            </div>
            <div class="sim-report-col">
              <div class="sim-range-head">
                <span class="panel-title">{t('Pires erreurs', 'Worst mistakes')}</span>
                {r.worst.length > 0 && <button onClick={() => ctrl.replay(r.worst)}>{t(`Rejouer les ${r.worst.length}`, `Replay the ${r.worst.length}`)}</button>}
              </div>
              <table class="sim-tally sim-worst">
                <thead><tr><th>Spot</th><th>{t('Main', 'Hand')}</th><th>{t('Tu as joué', 'You played')}</th><th>{t('Le solveur', 'The solver')}</th><th>{t('EV perdue', 'EV lost')}</th><th /></tr></thead>
                <tbody>
                  {r.worst.map((w) => (
                    <tr key={w.handKey}>
                      <td class="sim-spotcell" title={spotName(w)}>{spotName(w)}</td><td>{w.cls}</td>
                      <td>{w.timeout ? t('temps écoulé', "time's up") : actionLabel(actionOfCode(w.chosen))}</td>
                      <td>{actionLabel(actionOfCode(w.best))}</td><td>{twoDecimals(w.loss)}</td>
                      <td><button onClick={() => ctrl.replay([w])}>{t('Rejouer', 'Replay')}</button></td>
                    </tr>
                  ))}
                </tbody>
              </table>
              <div class="panel-title">{t('Spots à retravailler', 'Spots to work on')}</div>
              <ul class="sim-spots">
                {r.spots.map((s) => (
                  <li key={String(s.key)} title={spotName(s.spot)}>
                    <span class="sim-spotcell">{spotName(s.spot)}</span>
                    <span>{t(`${pct(s.ok / s.n)} sur ${s.n}`, `${pct(s.ok / s.n)} of ${s.n}`)} · {t(`${twoDecimals(s.loss)} BB perdus`, `${twoDecimals(s.loss)} BB lost`)}</span>
                  </li>
                ))}
              </ul>
            </div>
          </div>
        </>
      )}
    </div>
  );
}
