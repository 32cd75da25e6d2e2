// The rules of playing several tables at once, over the plain table views
// the engine returns: whether a table waits for the hero, which table to
// show, and one step of the view's display loop.
import { oneDecimal, ordinal } from '../../app/format';
import { t } from '../../app/i18n';
import type { TableView } from '../api';

export const JUMP_IDLE_MS = 350; // the shown table has not needed the hero for this long
export const REFRESH_MS = 500;

type Waiting = Pick<TableView, 'freeze' | 'phase' | 'hand' | 'heroSeat'>;

// A coach interruption, or the hero to act in a hand still running.
export function needsHero(v: Waiting): boolean {
  if (v.freeze) return true;
  return v.phase === 'playing' && v.hand !== null && !v.hand.done && v.hand.toAct === v.heroSeat && v.heroSeat >= 0;
}

// The table to show: the given one while it waits, else the lowest that
// waits, else the given one clamped to the list.
export function pickTable(list: Waiting[], i: number): number {
  if (i >= 0 && i < list.length && needsHero(list[i])) return i;
  const k = list.findIndex(needsHero);
  if (k >= 0) return k;
  return Math.max(0, Math.min(i, list.length - 1));
}

export interface LoopState {
  shown: number;
  auto: boolean;
  idleSince: number; // display-clock ms, 0 when not counting
}

// After the hidden tables were ticked: the shown index and the idle count
// for this frame. No jump while the shown table is stopped (paused or
// interrupted), waits for the hero, or is over.
export function loopStep(s: LoopState, list: (Waiting & { paused: boolean })[], now: number): LoopState {
  const shown = list[s.shown];
  if (!s.auto || !shown || shown.paused || shown.freeze) return s;
  if (needsHero(shown) || shown.phase !== 'playing') return { ...s, idleSince: 0 };
  const idleSince = s.idleSince === 0 ? now : s.idleSince;
  if (now - idleSince > JUMP_IDLE_MS) {
    const target = pickTable(list, s.shown);
    if (target !== s.shown) return { ...s, shown: target, idleSince: 0 };
  }
  return { ...s, idleSince };
}

// What a tab says after "T{k}": the place out, the win, or the hero's stack
// in big blinds and his rank.
export function tabStatus(v: TableView): string {
  if (v.phase === 'busted') {
    const place = v.finishPlace ?? 0;
    return t(`éliminé ${ordinal(place)}`, `out ${ordinal(place)}`);
  }
  if (v.phase === 'won') return t('gagné', 'won');
  const seat = v.heroSeat >= 0 ? v.seats[v.heroSeat] : null;
  const bb = v.hand ? v.hand.bb : v.level.bb;
  const stack = seat ? seat.stack : 0;
  return `${oneDecimal(bb > 0 ? stack / bb : 0)} bb · ${ordinal(v.heroPlace)}`;
}
