// One seat of the table: box, name, stack, cards, action text, tags, the
// HUD statistics line, and the hero's decision clock.
import { t } from '../app/i18n';
import type { HandSeat, ViewSeat } from './api';
import { CardBack, CardFace } from './card_view';
import { seatBox, type Point } from './geometry';

export interface SeatShow {
  seat: number;
  position: number;
  tableSize: number;
  view: ViewSeat;
  hand: HandSeat | null; // in the current hand
  stackText: string;
  actionText: string;
  thinking: boolean;
  toAct: boolean;
  winner: boolean;
  tag: 'SB' | 'BB' | null;
  faceUp: boolean; // a bot's cards shown after a showdown
  handId: number;
  stats: string | null;
  clock: { share: number; colour: string } | null;
  onHover: (seat: number | null) => void;
  tooltip: string | null;
}

// A bot's initials: its first two letters or digits in capitals, "??" when none;
// the hero's first letter ("G" without a name).
export function initialsOf(name: string, hero: boolean): string {
  if (hero) return (Array.from(name.trim())[0] ?? 'G').toUpperCase();
  const kept = Array.from(name).filter((c) => /[A-Za-z0-9]/.test(c)).join('');
  return kept ? kept.slice(0, 2).toUpperCase() : '??';
}

const AVATARS = ['#2B363E', '#2F3A34', '#3A2F35', '#2E3346', '#3B3428', '#2C3B3C'];
export function avatarOf(id: string): string {
  let h = 0;
  for (let i = 0; i < id.length; i++) h = (h * 31 + id.charCodeAt(i)) >>> 0;
  return AVATARS[h % AVATARS.length];
}

export function SeatView(p: SeatShow) {
  const box: Point = seatBox(p.position, p.tableSize);
  const hero = p.position === 0 && p.view.hero;
  const hs = p.hand;
  const cls = ['seat', hero ? 'hero' : 'bot', p.toAct ? 'to-act' : '', p.winner ? 'winner' : '', hs?.folded ? 'folded' : ''].join(' ');
  let cards = null;
  if (hs && hs.hole.length === 2) {
    if (hero) {
      cards = (
        <div class="hole hero-hole">
          <CardFace key={`${p.handId}a`} card={hs.hole[0]} size="hero" tilt={-3} dim={hs.folded} deal />
          <CardFace key={`${p.handId}b`} card={hs.hole[1]} size="hero" tilt={3} dim={hs.folded} deal />
        </div>
      );
    } else if (!hs.folded) {
      cards = (
        <div class="hole">
          <CardFace card={hs.hole[0]} size="seat" tilt={-4} />
          <CardFace card={hs.hole[1]} size="seat" tilt={4} />
        </div>
      );
    }
  } else if (hs && !hs.folded && !hero) {
    cards = (
      <div class="hole backs">
        <CardBack key={`${p.handId}a`} size="seat" tilt={-6} deal />
        <CardBack key={`${p.handId}b`} size="seat" tilt={6} deal />
      </div>
    );
  }
  return (
    <div
      class={cls}
      data-seat={p.seat}
      data-position={p.position}
      style={{ left: `${box.x}px`, top: `${box.y}px` }}
      title={p.tooltip ?? undefined}
      onMouseEnter={() => p.onHover(p.seat)}
      onMouseLeave={() => p.onHover(null)}
    >
      {cards}
      <div class="seat-box">
        <span class="avatar" style={{ background: hero ? '#1f5f45' : avatarOf(p.view.id) }}>{initialsOf(p.view.name, hero)}</span>
        <div class="seat-text">
          <div class="seat-name">{hero ? p.view.name || t('Héros', 'Hero') : p.view.name}</div>
          <div class="seat-stack">{p.stackText}</div>
          {p.stats && <div class="seat-stats">{p.stats}</div>}
        </div>
        {p.tag && <span class="tag">{p.tag}</span>}
        {p.actionText && <div class={p.thinking ? 'seat-action thinking' : 'seat-action'}>{p.actionText}</div>}
        {p.clock && <div class="clock-bar" style={{ width: `${Math.max(0, Math.min(1, p.clock.share)) * 100}%`, background: p.clock.colour }} />}
      </div>
    </div>
  );
}
