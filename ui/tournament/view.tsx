// The table screen: the 1440 × 900 stage scaled to the window, with the
// table, seats, board, pot, bets, the dealer button, the top bar, the action
// panel, the chat, the HUD and the overlays.
import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { oneDecimal } from '../app/format';
import { t } from '../app/i18n';
import type { Prefs } from '../app/prefs';
import type { EngineTournament, HandView, TableView } from './api';
import { amount, pctOne, stackUnits } from './amounts';
import { CardFace, EmptySlot } from './card_view';
import { TableCtrl, collected, potOf } from './ctrl';
import { STAGE_H, STAGE_W, anchorOf, betPoint, buttonPoint, feltGradient, feltOf, positionOf, roomGradient, roomOf, stageScale, CENTRE } from './geometry';
import { ReviewDialog, SummaryPanel } from '../coach/view';
import { HistoryDialog } from './history/view';
import { Overlays } from './overlays';
import { ActionPanel } from './panel';
import { SeatView } from './seat_view';
import { TableSettingsDialog } from './settings_view';
import { TopBar } from './topbar';
import { MathsDialog } from './maths/view';
import { HuRangePanel, SixRangePanel } from './ranges/view';
import { SheetsDialog } from './sheets/view';
import './table.css';

function stackText(ctrl: TableCtrl, x: number): string {
  return amount(ctrl.view, x, stackUnits(ctrl.prefs.units, ctrl.view.settings.hud.stackBB));
}

function actionText(ctrl: TableCtrl, h: HandView | null, seat: number): { text: string; thinking: boolean } {
  const v = ctrl.view;
  if (!h || !h.seats[seat]) return { text: '', thinking: false };
  const s = h.seats[seat]!;
  if (s.folded) return { text: t('Couché', 'Folded'), thinking: false };
  if (h.done) {
    const won = collected(h, seat);
    if (won > 0) return { text: s.id === 'hero' ? t(`Gagne ${amount(v, won, ctrl.prefs.units)}`, `Wins ${amount(v, won, ctrl.prefs.units)}`) : t('Gagne', 'Wins'), thinking: false };
  }
  if (s.allIn) return { text: t('Tapis', 'All-in'), thinking: false };
  if (!h.done && h.toAct === seat && s.id !== 'hero') return { text: '…', thinking: true };
  for (let i = h.events.length - 1; i >= 0; i--) {
    const e = h.events[i];
    if (e.kind === 'street') break;
    if (e.kind === 'action' && e.seat === seat) {
      const a = e.action;
      return { text: a === 'check' ? 'Check' : a === 'call' ? 'Call' : a === 'bet' ? t('Mise', 'Bet') : a === 'raise' ? t('Relance', 'Raise') : '', thinking: false };
    }
  }
  return { text: '', thinking: false };
}

function statsLine(ctrl: TableCtrl, seat: number): string | null {
  const v = ctrl.view;
  const s = v.seats[seat];
  if (!ctrl.hud || !v.settings.hud.stats || !s || s.hero) return null;
  const o = s.stats;
  if (!o || o.hands === 0) return t('nouveau · 0 m.', 'new · 0 hands');
  const r = (x: number, n: number) => (n > 0 ? Math.round((100 * x) / n) : 0);
  return `VPIP ${r(o.vpip, o.hands)} PFR ${r(o.pfr, o.hands)} 3B ${r(o.tb, o.tbOpp)} · ${o.hands} m.`;
}

function effectiveBB(v: TableView, seat: number): number | null {
  const h = v.hand;
  if (!h || v.heroSeat < 0) return null;
  const me = h.seats[v.heroSeat];
  const bot = h.seats[seat];
  if (!me || !bot || h.bb <= 0) return null;
  return Math.min(bot.stack + bot.bet, me.stack + me.bet) / h.bb;
}

function Table({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const playing = v.phase === 'playing';
  const seats = playing ? v.seats : ctrl.lastSeats;
  // After the end the finished hand still shows over the last playing layout.
  const h = v.hand ?? ctrl.lastHand;
  const size = seats.length || 9;
  const heroSeat = playing ? v.heroSeat : seats.findIndex((s) => s?.hero);
  const felt = feltOf(ctrl.feltId());
  const clock = ctrl.heroClock();
  const board = h?.board ?? [];
  const potAmount = h ? (h.done ? h.pots.reduce((a, p) => a + p.amount, 0) : potOf(h)) : 0;
  const winners = new Set(ctrl.wins.map((w) => w.seat));
  const hovered = ctrl.hovered;
  const effHover = ctrl.hud && v.settings.hud.eff && hovered !== null && hovered !== heroSeat ? effectiveBB(v, hovered) : null;
  return (
    <>
      <div class="rim" />
      <div class="felt" style={{ background: feltGradient(felt) }} />
      <div class="felt-line" />
      <div class="brand-mark">Vaskel Poker</div>
      {h && potAmount > 0 && (
        <div class="pot" data-pot={potAmount}>
          <span class="pot-label">Pot</span> <span class="pot-amount">{amount(v, potAmount, ctrl.prefs.units)}</span>
        </div>
      )}
      <div class="board">
        {[0, 1, 2, 3, 4].map((i) => (board[i] !== undefined ? <CardFace key={`${h?.handId}:${board[i]}`} card={board[i]} size="board" deal /> : <EmptySlot key={`e${i}`} />))}
      </div>
      <HudLine ctrl={ctrl} />
      <HeroBox ctrl={ctrl} />
      {effHover !== null && (
        <div class="eff-box">{t(`Tapis effectif avec toi : ${oneDecimal(effHover)} BB`, `Effective stack with you: ${oneDecimal(effHover)} BB`)}</div>
      )}
      {seats.map((s, seat) => {
        const pos = positionOf(seat, heroSeat, size);
        if (!s) {
          if (pos === 0) return null;
          return <EmptySeat key={`empty${seat}`} position={pos} size={size} />;
        }
        const hs = h?.seats[seat] ?? null;
        const a = actionText(ctrl, h, seat);
        const isHero = s.hero && pos === 0;
        const eff = ctrl.hud && v.settings.hud.eff && !s.hero && heroSeat >= 0 ? effectiveBB(v, seat) : null;
        return (
          <SeatView
            key={`seat${seat}`}
            seat={seat}
            position={pos}
            tableSize={size}
            view={s}
            hand={hs}
            stackText={stackText(ctrl, hs ? hs.stack : s.stack)}
            actionText={isHero && clock ? (clock.windowMs > 0 ? `${Math.ceil(clock.windowMs / 1000)} s` : t(`banque ${Math.ceil(clock.bankMs / 1000)} s`, `time bank ${Math.ceil(clock.bankMs / 1000)} s`)) : a.text}
            thinking={a.thinking}
            toAct={!!h && !h.done && h.toAct === seat}
            winner={winners.has(seat)}
            tag={h && !h.done ? (h.sbSeat === seat ? 'SB' : h.bbSeat === seat ? 'BB' : null) : null}
            faceUp={false}
            handId={h?.handId ?? 0}
            stats={statsLine(ctrl, seat)}
            clock={isHero && clock ? (clock.windowMs > 0 ? { share: clock.windowMs / 15000, colour: '#D9B26A' } : { share: clock.bankMs / 30000, colour: '#E39A48' }) : null}
            onHover={(x) => {
              ctrl.hovered = x;
            }}
            tooltip={eff !== null ? t(`Tapis effectif avec toi : ${oneDecimal(eff)} BB`, `Effective stack with you: ${oneDecimal(eff)} BB`) : null}
          />
        );
      })}
      {h && !h.done &&
        h.seats.map((s, seat) => {
          if (!s || s.bet <= 0) return null;
          const p = betPoint(positionOf(seat, heroSeat, size), size);
          return (
            <div key={`bet${seat}:${h.street}`} class="bet" data-bet-seat={seat} style={{ left: `${p.x}px`, top: `${p.y}px` }}>
              <span class="chip" />
              {amount(v, s.bet, ctrl.prefs.units)}
            </div>
          );
        })}
      {h && (() => {
        const p = buttonPoint(positionOf(h.button, heroSeat, size), size);
        return <div class="dealer" style={{ left: `${p.x}px`, top: `${p.y}px` }}>D</div>;
      })()}
      {ctrl.sweep.map((b) => {
        const p = betPoint(positionOf(b.seat, heroSeat, size), size);
        return (
          <span key={b.key} class="sweep-chip" style={{ left: `${p.x}px`, top: `${p.y}px`, '--dx': `${CENTRE.x - p.x}px`, '--dy': `${CENTRE.y - 86 - p.y}px` } as never} />
        );
      })}
      {ctrl.wins.map((w) => (
        <WinEffect key={w.key} ctrl={ctrl} seat={w.seat} amountChips={w.amount} big={w.big} position={positionOf(w.seat, heroSeat, size)} size={size} />
      ))}
    </>
  );
}

function EmptySeat({ position, size }: { position: number; size: number }) {
  const a = anchorOf(position, size);
  return (
    <div class="seat empty" style={{ left: `${a.x - 78}px`, top: `${a.y - 28}px` }}>
      <div class="seat-box">{t('Siège libre', 'Empty seat')}</div>
    </div>
  );
}

function WinEffect({ ctrl, seat, amountChips, big, position, size }: { ctrl: TableCtrl; seat: number; amountChips: number; big: boolean; position: number; size: number }) {
  const a = anchorOf(position, size);
  const dx = a.x - CENTRE.x;
  const dy = a.y - (CENTRE.y - 40);
  const n = big ? 12 : 7;
  const v = ctrl.view;
  const hero = v.hand?.seats[seat]?.id === 'hero';
  const start = v.hand?.seats[seat]?.startStack ?? 0;
  const end = v.hand?.seats[seat]?.stack ?? 0;
  const shown = hero && end - start > 0 ? end - start : amountChips;
  return (
    <>
      {Array.from({ length: n }, (_, i) => (
        <span key={i} class="fly-chip" style={{ left: `${CENTRE.x}px`, top: `${CENTRE.y - 40}px`, '--dx': `${dx}px`, '--dy': `${dy}px`, animationDelay: `${i * 45}ms` } as never} />
      ))}
      <span class="float-gain" style={{ left: `${a.x}px`, top: `${a.y - (position === 0 ? 110 : 80)}px` }}>+{amount(v, shown, ctrl.prefs.units)}</span>
      {big && hero && (
        <>
          <span class="gold-ring" style={{ left: `${a.x}px`, top: `${a.y}px` }} />
          {Array.from({ length: 18 }, (_, i) => (
            <span key={`s${i}`} class="spark" style={{ left: `${a.x}px`, top: `${a.y}px`, '--angle': `${i * 20}deg` } as never} />
          ))}
        </>
      )}
    </>
  );
}

function HudLine({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const h = v.hand;
  if (!ctrl.hud || !h || h.done || v.heroSeat < 0 || !h.seats[v.heroSeat]) return null;
  const me = h.seats[v.heroSeat]!;
  const parts: string[] = [];
  const opponents = h.seats.map((s, i) => ({ s, i })).filter((x) => x.s && !x.s.folded && x.i !== v.heroSeat);
  const spr = ctrl.figures?.spr;
  if (v.settings.hud.spr && spr !== null && spr !== undefined && !me.folded) parts.push(`SPR ${oneDecimal(spr)}`);
  if (v.settings.hud.eff && !me.folded && opponents.length >= 1 && opponents.length <= 3) {
    parts.push(t('Tapis effectifs :', 'Effective stacks:') + ' ' + opponents.map((x) => `${x.s!.name} ${oneDecimal(Math.min(x.s!.stack + x.s!.bet, me.stack + me.bet) / h.bb)} bb`).join(' · '));
  }
  if (h.deadAntes > 0) parts.push(`${t('dont antes', 'incl. antes')} ${oneDecimal(h.deadAntes / h.bb)} bb`);
  if (parts.length === 0) return null;
  return <div class="hud-line">{parts.join('  ·  ')}</div>;
}

// Right of the hero: his outs and his equity against the estimated ranges.
function HeroBox({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const f = ctrl.figures;
  if (!ctrl.hud || !f || !v.hand || v.hand.done) return null;
  const me = v.hand.seats[v.heroSeat];
  if (!me || me.folded) return null;
  const outs = v.settings.hud.outs && f.outs ? `${f.outs.outs} outs · ${t(f.outs.labelText.fr, f.outs.labelText.en)}` : null;
  const eq = v.settings.hud.equity && f.equity !== null ? f.equity : null;
  if (!outs && eq === null) return null;
  return (
    <div class="hero-hud" data-hud="hero">
      {outs && <div class="hud-outs">{outs}</div>}
      {eq !== null && (
        <div class="hud-eq">
          {t('Équité', 'Equity')} <strong>{pctOne(eq)}</strong>
          {f.equitySource && <div class="muted">{f.equitySource}</div>}
        </div>
      )}
    </div>
  );
}

function Chat({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const lines = v.chat.filter((c) => c.who === 'Croupier' || v.settings.chat).slice(-6);
  return (
    <div class="chat">
      <div class="panel-title">Chat</div>
      <div class="chat-lines">
        <div>
          {lines.map((c, i) => (
            <div key={i} class={c.who === 'Croupier' ? 'chat-line dealer-line' : 'chat-line'}>
              {c.who === 'Croupier' ? c.text : t(`${c.who} : ${c.text}`, `${c.who}: ${c.text}`)}
            </div>
          ))}
          {v.lastMove && v.hand && v.hand.events.length < 8 && <div class="chat-line gold">{v.lastMove}</div>}
          {ctrl.canAct() && (
            <div class="chat-line gold">{t(`Croupier : ${v.heroName}, à toi de jouer`, `Dealer: ${v.heroName}, your turn to act`)}</div>
          )}
        </div>
      </div>
    </div>
  );
}

// The six-max panel while the hero decides preflop; without the six library,
// the heads-up panel while exactly two players are dealt in.
function RangePanel({ ctrl }: { ctrl: TableCtrl }) {
  const p = ctrl.panels;
  const v = ctrl.view;
  if (v.phase !== 'playing' || !v.hand) return null;
  if (p.library) return p.six ? <SixRangePanel panels={p} /> : null;
  const h = v.hand;
  const heroSide = v.heroSeat === h.sbSeat ? 'sb' : v.heroSeat === h.bbSeat ? 'bb' : null;
  return <HuRangePanel panels={p} heroSide={heroSide} />;
}

// The stage's uniform scale for the window, kept on resize.
export function useStageScale(): number {
  const [scale, setScale] = useState(() => stageScale(innerWidth, innerHeight));
  useEffect(() => {
    const on = () => setScale(stageScale(innerWidth, innerHeight));
    addEventListener('resize', on);
    return () => removeEventListener('resize', on);
  }, []);
  return scale;
}

// `overlay` is laid on the stage above the table (the multi-table view's tab bar).
export function TableScreen({ game, prefs, setPrefs, quit, redraw, overlay }: {
  game: EngineTournament; prefs: Prefs; setPrefs: (p: Prefs) => void; quit: () => void; redraw: () => void; overlay?: ComponentChildren;
}) {
  const [ctrl] = useState(() => new TableCtrl(game, prefs, setPrefs, quit, redraw));
  ctrl.prefs = prefs;
  const scale = useStageScale();
  useEffect(() => {
    ctrl.start();
    // The browser tests and the table benchmark read the screen through this handle.
    (globalThis as { __vaskelTable?: TableCtrl }).__vaskelTable = ctrl;
    return () => ctrl.stop();
  }, []);
  const room = roomOf(prefs.room);
  const v = ctrl.view;
  return (
    <div class={ctrl.dialog ? 'table-screen covered' : 'table-screen'} data-screen="table" data-phase={v.phase} data-hero-turn={ctrl.canAct() ? '1' : '0'} style={{ background: roomGradient(room) }}>
      <div class={v.paused && !v.freeze ? 'stage paused' : 'stage'} style={{ width: `${STAGE_W}px`, height: `${STAGE_H}px`, transform: `translate(-50%, -50%) scale(${scale})`, '--scale': String(scale) } as never}>
        <TopBar ctrl={ctrl} />
        <div class={ctrl.panels.library ? 'table-layer small' : 'table-layer'} style={{ '--scale': String(ctrl.panels.library ? scale * 0.84 : scale) } as never}>
          <Table ctrl={ctrl} />
        </div>
        <RangePanel ctrl={ctrl} />
        <Chat ctrl={ctrl} />
        <ActionPanel ctrl={ctrl} />
        <SummaryPanel ctrl={ctrl} />
        <Overlays ctrl={ctrl} />
        {overlay}
      </div>
      {ctrl.dialog === 'history' && <HistoryDialog game={game} close={() => ctrl.open(null)} />}
      {ctrl.dialog === 'settings' && <TableSettingsDialog ctrl={ctrl} />}
      {ctrl.dialog === 'bilan' && <ReviewDialog ctrl={ctrl} />}
      {ctrl.dialog === 'maths' && <MathsDialog load={() => game.maths(true)} close={() => ctrl.open(null)} />}
      {ctrl.dialog === 'sheets' && <SheetsDialog core={game.core} game={game} close={() => ctrl.open(null)} />}
    </div>
  );
}

