// The hand-history dialog: the kept hands (newest first), and for the
// selected one its timeline, a replayer and the plain text, with copies to
// the system clipboard.
import { useEffect, useMemo, useState } from 'preact/hooks';
import { oneDecimal, signedIfNonZero } from '../../app/format';
import { t } from '../../app/i18n';
import type { EngineTournament } from '../api';
import { CardFace, EmptySlot } from '../card_view';
import { feltGradient, feltOf, positionOf, seatBox, betPoint, buttonPoint } from '../geometry';
import { handBadge, heroNetBB, heroSeatOf, isMistake, positionLabels, type HandRecord, type VerdictView } from '../record';
import { VerdictPill } from '../../coach/view';
import { nextStreetStep, replaySteps, type ReplayStep } from './replay';
import { NO_ACTION_TEXT, timeline } from './timeline';
import './history.css';

export const STATUS_MS = 2500;
type Tab = 'timeline' | 'replayer' | 'text';

function Badge({ r }: { r: HandRecord }) {
  const b = handBadge(r);
  if (!b) return null;
  if (b.kind === 'ok') return <span class="badge ok">✓</span>;
  return <span class={`badge ${b.grade}`}>−{oneDecimal(b.lossBB)}</span>;
}

function Net({ bb }: { bb: number }) {
  return <span class={bb > 0 ? 'net pos' : bb < 0 ? 'net neg' : 'net'}>{signedIfNonZero(bb)} bb</span>;
}

function VerdictNote({ v }: { v: VerdictView }) {
  if (isMistake(v)) {
    return (
      <div class="verdict-note mistake">
        {t('Référence :', 'Reference:')} {v.best} {v.bestFreqs ? `(${v.bestFreqs}).` : ''} {v.reason}
      </div>
    );
  }
  const close = v.close && (v.evLossBB ?? 0) >= 0.05;
  return <div class="verdict-note">{close ? t('Spot serré, pas une vraie erreur. ', 'Close spot, not a real mistake. ') : ''}{v.reason}</div>;
}

// The coach's pill of the verdict ("✓ bien joué", "✗ −0,5 bb", "≈ serré −0,2",
// "hors couverture"), its reason as the tooltip.
function VerdictBadge({ v }: { v: VerdictView }) {
  if (!v.badge) return null;
  return <VerdictPill badge={v.badge} title={v.reason} />;
}

function Timeline({ r, describe }: { r: HandRecord; describe: (seat: number) => string }) {
  const { sections, result } = useMemo(() => timeline(r), [r]);
  const hero = heroSeatOf(r);
  const pos = positionLabels(r);
  const bb = r.bb || 1;
  const sbE = r.events.find((e) => e.kind === 'sb');
  const bbE = r.events.find((e) => e.kind === 'bb');
  const antes = r.events.filter((e) => e.kind === 'ante').reduce((a, e) => a + (e.amount ?? 0), 0);
  const posts = [sbE && `${r.seats[sbE.seat!]?.name} SB ${oneDecimal((sbE.amount ?? 0) / bb)} bb`, bbE && `${r.seats[bbE.seat!]?.name} BB ${oneDecimal((bbE.amount ?? 0) / bb)} bb`].filter(Boolean).join(', ');
  const players = r.seats.filter(Boolean).length;
  const hasVerdict = (r.verdicts ?? []).length > 0;
  return (
    <div class="timeline">
      <div class="tl-head">
        <div class="tl-cards">{hero >= 0 && r.seats[hero]!.hole.map((c) => <CardFace key={c} card={c} size="mini" />)}</div>
        <div class="tl-title">
          <div>{t(`Main #${String(r.id).slice(-5)} · tu es ${pos[hero] ?? '?'} avec ${oneDecimal((r.seats[hero]?.stack ?? 0) / bb)} bb`, `Hand #${String(r.id).slice(-5)} · you are ${pos[hero] ?? '?'} with ${oneDecimal((r.seats[hero]?.stack ?? 0) / bb)} bb`)}</div>
          <div class="muted">
            {t(`Niveau ${r.level} · blindes ${r.sb}/${r.bb}`, `Level ${r.level} · blinds ${r.sb}/${r.bb}`)}
            {r.ante > 0 ? ` · ante ${r.ante}` : ''}
            {t(` · ${players} joueurs · ${posts}`, ` · ${players} players · ${posts}`)}
            {antes > 0 ? `, antes ${oneDecimal(antes / bb)} bb` : ''}
          </div>
        </div>
        <Net bb={heroNetBB(r)} />
      </div>
      {sections.map((s) => (
        <section key={s.street} class="tl-street">
          <header>
            <span class="street-name">{s.title}</span>
            <span class="tl-board">{s.board.map((c, i) => <CardFace key={c} card={c} size="mini" highlight={i === s.highlight} />)}</span>
            {s.potBB !== undefined && <span class="muted">{t(`pot ${oneDecimal(s.potBB)} bb · ${s.players} joueurs`, `pot ${oneDecimal(s.potBB)} bb · ${s.players} players`)}</span>}
          </header>
          {s.rows.length === 0 && <div class="muted tl-none">{NO_ACTION_TEXT()}</div>}
          {s.rows.map((row, i) => (
            <div key={i} class={row.hero ? 'tl-row hero' : 'tl-row'}>
              <span class="tl-pos">{row.position}</span>
              <span class="avatar small">{row.hero ? 'G' : (r.seats[row.seat]?.name ?? '?').slice(0, 2).toUpperCase()}</span>
              <span class="tl-who">{row.who}</span>
              <span class="tl-text">{row.text}</span>
              {row.verdict && <VerdictBadge v={row.verdict} />}
              <span class="tl-pot muted">pot {oneDecimal(row.potBB)} bb</span>
              {row.verdict && <VerdictNote v={row.verdict} />}
            </div>
          ))}
        </section>
      ))}
      <section class="tl-street">
        <header><span class="street-name">{t('Résultat', 'Result')}</span></header>
        {result.shows.map((s) => (
          <div key={`s${s.seat}`} class="tl-row">
            <span class="tl-pos">{s.position}</span>
            <span class="tl-who">{s.who}</span>
            <span class="tl-board">{s.cards.map((c) => <CardFace key={c} card={c} size="mini" />)}</span>
            <span class="tl-text">{r.board.length >= 3 ? describe(s.seat) : ''}</span>
            {s.wins && <span class="badge ok">{t('gagne', 'wins')}</span>}
          </div>
        ))}
        {result.wins.map((w, i) => (
          <div key={`w${i}`} class="tl-row">
            <span class="tl-who">{w.who}</span>
            <span class="tl-text">{t(`remporte ${oneDecimal(w.amountBB)} bb`, `wins ${oneDecimal(w.amountBB)} bb`)}{w.shown ? '' : t(' sans montrer', ' without showing')}</span>
          </div>
        ))}
      </section>
      {!hasVerdict && (
        <p class="muted">
          {t(
            'Aucune de tes décisions n’a été jugée sur cette main (couché sans décision à prendre, ou spot non couvert).',
            'None of your decisions were judged in this hand (folded with no decision to make, or spot not covered).',
          )}
        </p>
      )}
    </div>
  );
}

// What the replayer's table occupies on the 1440 × 900 stage: the seats'
// boxes with the cards above the top ones and the labels under the bottom one.
const MINI_BOX = { left: 110, top: 52, width: 1220, height: 700 };

// The table drawn at 66% when there is room, smaller when the frame is, and
// centred in the frame.
export function miniFit(width: number, height: number): { scale: number; x: number; y: number } {
  const scale = width > 0 && height > 0 ? Math.min(0.66, width / MINI_BOX.width, height / MINI_BOX.height) : 0.66;
  return {
    scale,
    x: (width - MINI_BOX.width * scale) / 2 - MINI_BOX.left * scale,
    y: Math.max(0, (height - MINI_BOX.height * scale) / 2) - MINI_BOX.top * scale,
  };
}

function useFrameSize(): [{ width: number; height: number }, (el: HTMLDivElement | null) => void] {
  const [size, setSize] = useState({ width: 0, height: 0 });
  const [el, setEl] = useState<HTMLDivElement | null>(null);
  useEffect(() => {
    if (!el) return;
    const measure = () => setSize({ width: el.clientWidth, height: el.clientHeight });
    measure();
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    return () => ro.disconnect();
  }, [el]);
  return [size, setEl];
}

// The replayed table; `heroLabel` stands in the hero's seat in place of its
// last action (a replay that asks the player to decide).
export function MiniTable({ r, step, botCards, felt: feltId = null, heroLabel }: { r: HandRecord; step: ReplayStep; botCards: boolean; felt?: string | null; heroLabel?: string }) {
  const hero = heroSeatOf(r);
  const felt = feltOf(feltId);
  const n = r.n;
  const bb = r.bb || 1;
  const potAll = step.pot + step.bets.reduce((a, b) => a + b, 0);
  const [frame, ref] = useFrameSize();
  const fit = miniFit(frame.width, frame.height);
  return (
    <div class="mini-stage" ref={ref}>
      <div class="mini-inner" style={{ transform: `translate(${fit.x}px, ${fit.y}px) scale(${fit.scale})`, '--scale': String(fit.scale) } as never}>
        <div class="rim" />
        <div class="felt" style={{ background: feltGradient(felt) }} />
        <div class="felt-line" />
        <div class="pot"><span class="pot-label">Pot</span> <span class="pot-amount">{oneDecimal(potAll / bb)} bb</span></div>
        <div class="board">{[0, 1, 2, 3, 4].map((i) => (step.board[i] !== undefined ? <CardFace key={i} card={step.board[i]} size="board" /> : <EmptySlot key={i} />))}</div>
        {r.seats.map((s, seat) => {
          if (!s) return null;
          const pos = positionOf(seat, hero, n);
          const box = seatBox(pos, n);
          const faceUp = s.hero || step.shown[seat] || (botCards && !step.folded[seat]);
          const cls = ['seat', s.hero ? 'hero' : 'bot', step.actor === seat ? 'to-act' : '', step.winners.includes(seat) ? 'winner' : ''].join(' ');
          return (
            <div key={seat} class={cls} style={{ left: `${box.x}px`, top: `${box.y}px` }}>
              {!step.folded[seat] || s.hero ? (
                <div class={s.hero ? 'hole hero-hole' : 'hole'}>
                  {faceUp
                    ? s.hole.map((c, i) => <CardFace key={i} card={c} size={s.hero ? 'hero' : 'seat'} tilt={i ? 4 : -4} dim={s.hero && step.folded[seat]} />)
                    : null}
                </div>
              ) : null}
              <div class="seat-box">
                <div class="seat-text">
                  <div class="seat-name">{s.name}</div>
                  <div class="seat-stack">{oneDecimal(step.stacks[seat] / bb)} bb</div>
                </div>
                {s.hero && heroLabel ? <div class="seat-action your-turn">{heroLabel}</div> : step.labels[seat] && <div class="seat-action">{step.labels[seat]}</div>}
              </div>
            </div>
          );
        })}
        {step.bets.map((b, seat) => {
          if (b <= 0) return null;
          const p = betPoint(positionOf(seat, hero, n), n);
          return <div key={seat} class="bet" style={{ left: `${p.x}px`, top: `${p.y}px` }}><span class="chip" />{oneDecimal(b / bb)} bb</div>;
        })}
        {(() => {
          const p = buttonPoint(positionOf(r.button, hero, n), n);
          return <div class="dealer" style={{ left: `${p.x}px`, top: `${p.y}px` }}>D</div>;
        })()}
      </div>
    </div>
  );
}

function Replayer({ r, describe, copy }: { r: HandRecord; describe: (seat: number) => string; copy: () => void }) {
  const steps = useMemo(() => replaySteps(r, describe), [r]);
  const [at, setAt] = useState(0);
  const [botCards, setBotCards] = useState(true);
  useEffect(() => setAt(0), [r]);
  const step = steps[Math.min(at, steps.length - 1)];
  if (!step) return <p class="muted">{t('Sélectionne une main.', 'Select a hand.')}</p>;
  return (
    <div class="replayer">
      <MiniTable r={r} step={step} botCards={botCards} />
      <div class="controls">
        <button onClick={() => setAt(0)} title="⏮" aria-label="⏮">
          <svg viewBox="0 0 16 16" width="12" height="12" aria-hidden="true"><path fill="currentColor" d="M2 2h2v12H2zM14 2v12L5 8z" /></svg>
        </button>
        <button onClick={() => setAt(Math.max(0, at - 1))} title={t('Action précédente', 'Previous action')}>◀</button>
        <button onClick={() => setAt(Math.min(steps.length - 1, at + 1))} title={t('Action suivante', 'Next action')}>▶</button>
        <button onClick={() => setAt(nextStreetStep(steps, at))}>Street ▶▶</button>
        <input type="range" min={0} max={steps.length - 1} value={at} title={t('Position dans la main', 'Position in the hand')} onInput={(e) => setAt(Number((e.target as HTMLInputElement).value))} />
        <label class="toggle"><input type="checkbox" checked={botCards} onChange={(e) => setBotCards((e.target as HTMLInputElement).checked)} /> {t('Cartes des bots', 'Bots’ cards')}</label>
        <button onClick={copy}>{t('Copier la main', 'Copy the hand')}</button>
      </div>
      <div class="replayer-notes">
        <div class="step-desc">{step.desc}</div>
        {(r.verdicts ?? []).map((x, i) => (
          <div key={i} class="verdict-line">
            <VerdictBadge v={x.v} /> <strong>{x.v.label}</strong> {t('Joué :', 'Played:')} {x.v.taken} {t('· Référence :', '· Reference:')} {x.v.best} {x.v.bestFreqs ? `(${x.v.bestFreqs})` : ''} <span class="muted">{x.v.reason}</span>
          </div>
        ))}
      </div>
    </div>
  );
}

export function HistoryDialog({ game, close }: { game: EngineTournament; close: () => void }) {
  const records = useMemo(() => [...game.records()].reverse(), [game]);
  const [sel, setSel] = useState(0);
  const [tab, setTab] = useState<Tab>('timeline');
  const [status, setStatus] = useState('');
  useEffect(() => {
    if (!status) return;
    const id = setTimeout(() => setStatus(''), STATUS_MS);
    return () => clearTimeout(id);
  }, [status]);
  useEffect(() => {
    const key = (e: KeyboardEvent) => e.key === 'Escape' && close();
    addEventListener('keydown', key);
    return () => removeEventListener('keydown', key);
  }, []);
  const r = records[sel] ?? null;
  const describe = (seat: number) => (r ? game.describe([...(r.seats[seat]?.hole ?? []), ...r.board]) : '');
  const clip = async (text: string, ok: string) => {
    try {
      await navigator.clipboard.writeText(text);
      setStatus(ok);
    } catch {
      setStatus(t('Copie refusée par le navigateur', 'Copy blocked by the browser'));
    }
  };
  const copyAll = () => {
    const hh = game.histories();
    void clip(hh.join('\n\n\n'), t(`Fichier complet copié (${hh.length} mains)`, `Full file copied (${hh.length} hands)`));
  };
  const copyHand = () => r && void clip(r.text, t('Main copiée', 'Hand copied'));
  return (
    <div class="backdrop" onClick={(e) => e.target === e.currentTarget && close()}>
      <div class="dialog history-dialog" role="dialog" aria-label={t('Historique des mains', 'Hand history')}>
        <header>
          <h2>
            {t('Historique des mains', 'Hand history')} <span class="muted">{t(`(${records.length} mains)`, `(${records.length} hands)`)}</span>
          </h2>
          <div class="tabs">
            {([['timeline', t('Déroulé', 'Timeline')], ['replayer', 'Replayer'], ['text', t('Texte brut', 'Plain text')]] as const).map(([id, label]) => (
              <button key={id} class={tab === id ? 'pressed' : ''} onClick={() => setTab(id)}>{label}</button>
            ))}
          </div>
          <span class="status" role="status">{status}</span>
          <button onClick={copyAll}>{t('Copier tout le fichier .txt', 'Copy the whole .txt file')}</button>
          <button onClick={close}>{t('Fermer', 'Close')}</button>
        </header>
        <div class="history-body">
          <ul class="hand-list">
            {records.length === 0 && <li class="muted">{t('Aucune main jouée pour l’instant.', 'No hand played yet.')}</li>}
            {records.map((x, i) => {
              const hero = heroSeatOf(x);
              return (
                <li key={x.id} class={i === sel ? 'selected' : ''} onClick={() => setSel(i)} data-hand={x.id}>
                  <span class="cards">{hero >= 0 && x.seats[hero]!.hole.map((c) => <CardFace key={c} card={c} size="mini" />)}</span>
                  <span class="pos">{hero >= 0 ? positionLabels(x)[hero] : '—'}</span>
                  <Net bb={heroNetBB(x)} />
                  <Badge r={x} />
                </li>
              );
            })}
          </ul>
          <div class="hand-pane">
            {!r && records.length > 0 && <p class="muted">{t('Sélectionne une main.', 'Select a hand.')}</p>}
            {r && tab === 'timeline' && <Timeline r={r} describe={describe} />}
            {r && tab === 'replayer' && <Replayer r={r} describe={describe} copy={copyHand} />}
            {r && tab === 'text' && (
              <div class="plain">
                <div class="row">
                  <button onClick={copyHand}>{t('Copier la main', 'Copy the hand')}</button>
                  <span class="muted">{t('Format texte standard, lisible par les trackers.', 'Standard text format, readable by trackers.')}</span>
                </div>
                {r.text ? <pre class="hh-text">{r.text}</pre> : <p class="muted no-text">{t('Le texte de cette main n’est pas disponible.', 'The text of this hand is not available.')}</p>}
              </div>
            )}
          </div>
        </div>
      </div>
    </div>
  );
}
